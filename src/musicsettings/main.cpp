// tunewick: chooses the game's background music, no music or the files of one folder.

#include "musicsettings/options_form.h"
#include "musicsettings/volumes.h"
#include "platform/settings_store.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tarvel::SettingsStore store(tunewick::settingsApplication);
    tunewick::FrmOptions frmOptions(store, tunewick::mountedVolumes());
    frmOptions.exec();
    return 0;
}
