// tarvel: the program start. The display mode comes first (the stored default, or the
// display-mode dialog), then the main form runs the whole game and the process ends.

#include "frontend/dialog/sdl_mode_source.h"
#include "frontend/dialog/select_mode.h"
#include "frontend/main_form.h"
#include "frontend/start_options.h"

#include <clocale>
#include <optional>

int main(int argc, char** argv) {
    // The frame-rate text shows the user's decimal separator; nothing else reads numbers
    // through the locale.
    std::setlocale(LC_NUMERIC, "");

    tarvel::StartOptions options;
    options.programName = argc > 0 ? argv[0] : "tarvel";
    options.commandLine = tarvel::joinCommandLine(argc, argv);
    options.windowed = tarvel::windowedFromEnvironment();
    if (const auto folder = tarvel::userLevelFolder(); !folder.empty()) {
        options.moreLevelFolders.push_back(folder);
    }

    std::optional<tarvel::DisplayMode> mode;
    {
        // The dialog and its hold on the display are gone before the main form starts.
        tarvel::SettingsStore store("Tarvel");
        tarvel::SdlModeSource modes;
        mode =
            tarvel::runSelectMode(options.programName.c_str(), options.commandLine, store, modes);
    }
    if (!mode) {
        // The dialog was closed without starting.
        return 0;
    }

    tarvel::SdlPlatform platform;
    tarvel::MainForm form(platform, *mode, options);
    form.Form_Load();
    return 0;
}
