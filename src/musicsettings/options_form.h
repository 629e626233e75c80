#pragma once
// frmOptions, tunewick's one window: no music, or the music files of one folder. OK stores the
// choice under "MusicPath" for the game's next start; closing the window stores nothing.

#include <QDialog>
#include <QStringList>

#include <array>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

#include "platform/stored_settings.h"

namespace tunewick {

class FolderList;

class FrmOptions : public QDialog {
    Q_OBJECT

  public:
    // settings: where the choice is stored; the game reads the same entry. volumes: what the
    // drive list offers (mount points, see mountedVolumes()). Loads the stored choice at once.
    FrmOptions(tarvel::MusicSettings settings, const QStringList& volumes,
               QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The two option buttons on the music frame.
    void addMusicOptions();
    // The classic style for the window and every control, then captions widened to fit.
    void applyFormStyle();
    void Form_Load();
    // index: 1 for "no music", 2 for "this folder".
    void optMusic_Click(int index);
    void Drive1_Change();
    void cmdOK_Click();

    QRadioButton* optMusic(int index) const { return optMusic_[index - 1]; }
    // Shows the volume that holds the folder list's path, without raising Drive1_Change.
    void showVolumeOfPath();

    tarvel::MusicSettings settings_;
    QStringList volumes_;
    QGroupBox* frabgMusic;
    std::array<QRadioButton*, 2> optMusic_;
    QGroupBox* fraMusic;
    FolderList* Dir1;
    QComboBox* Drive1;
    QPushButton* cmdOK;
};

} // namespace tunewick
