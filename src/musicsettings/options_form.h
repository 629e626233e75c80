#pragma once
// frmOptions, tunewick's one window: no music, or the music files of one folder. OK stores the
// choice under "MusicPath" for the game's next start; closing the window stores nothing.

#include <QDialog>
#include <QStringList>

#include <array>
#include <string_view>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace tarvel {
class SettingsStore;
}

namespace tunewick {

class FolderList;

// Where the choice is stored; the game reads the same entry.
inline constexpr std::string_view settingsApplication = "WEXA2003";
inline constexpr std::string_view settingsSection = "Settings";
inline constexpr std::string_view musicPathKey = "MusicPath";

class FrmOptions : public QDialog {
    Q_OBJECT

  public:
    // store: the store of settingsApplication. volumes: what the drive list offers (mount
    // points, see mountedVolumes()). Loads the stored choice at once.
    FrmOptions(tarvel::SettingsStore& store, const QStringList& volumes, QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Form_Load();
    // index: 1 for "no music", 2 for "this folder".
    void optMusic_Click(int index);
    void Drive1_Change();
    void cmdOK_Click();

    QRadioButton* optMusic(int index) const { return optMusic_[index - 1]; }
    // Shows the volume that holds the folder list's path, without raising Drive1_Change.
    void showVolumeOfPath();

    tarvel::SettingsStore& store_;
    QStringList volumes_;
    QGroupBox* frabgMusic;
    std::array<QRadioButton*, 2> optMusic_;
    QGroupBox* fraMusic;
    FolderList* Dir1;
    QComboBox* Drive1;
    QPushButton* cmdOK;
};

} // namespace tunewick
