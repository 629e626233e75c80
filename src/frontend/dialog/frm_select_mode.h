#pragma once
// frmSelectMode, the display-mode dialog: the modes of the primary display deeper than 8 bits,
// a button that enumerates them afresh and one that starts the game in the selected mode. It
// keeps the list of allowed modes in the store ("mode" + the enumeration number) for the
// options screen.

#include "common/display_mode.h"
#include "frontend/dialog/dialog_pad.h"
#include "platform/stored_settings.h"

#include <QDialog>

#include <string>

class QListWidget;
class QPushButton;

namespace tarvel {

class ModeSource;

class FrmSelectMode : public QDialog {
    Q_OBJECT

  public:
    // commandLine: the program's arguments as one text.
    FrmSelectMode(DisplayModeSettings settings, ModeSource& modes, std::string commandLine,
                  QWidget* parent = nullptr);
    ~FrmSelectMode() override;

    // Either starts at once in the stored default (started() is emitted, nothing is shown) or
    // shows the dialog with the stored or a fresh list.
    void Form_Load();
    // Releases the mode source. Also done on close and on destruction.
    void Form_Unload();

    // Applies a display-mode text: hides the dialog and emits started(). A text that cannot be
    // applied changes nothing and gives false.
    bool starttarvel(const std::string& screenmode);

    // What the pad asked for (dialog_pad.h): the selection moved by one entry (when none is
    // selected, the list's current entry selected), the start button or the refresh pressed, or the
    // dialog closed.
    void padAction(DialogPadAction action);

  signals:
    void started(tarvel::DisplayMode mode);
    // The window was closed without starting the game.
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void cmdRefresh_Click();
    void cmdStart_Click();
    void lstModes_Click();
    void fillFromStore();

    DisplayModeSettings settings_;
    ModeSource& modes_;
    std::string commandLine_;
    bool loaded_ = false;
    bool refreshing_ = false;
    bool unloadAfterRefresh_ = false;
    bool started_ = false;
    QListWidget* lstModes;
    QPushButton* cmdRefresh;
    QPushButton* cmdStart;
};

} // namespace tarvel
