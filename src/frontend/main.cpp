// tarvel: the program start. The display mode comes first (the stored default, or the
// display-mode dialog), then the main form runs the whole game and the process ends.

#include "frontend/main_form.h"
#include "frontend/start_options.h"

#include <SDL.h>

#include <clocale>

int main(int argc, char** argv) {
    // The frame-rate text shows the user's decimal separator; nothing else reads numbers
    // through the locale.
    std::setlocale(LC_NUMERIC, "");

    tarvel::SdlPlatform platform;

    int desktopBits = 0;
    SDL_DisplayMode desktop;
    if (platform.started() && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        desktopBits = static_cast<int>(SDL_BITSPERPIXEL(desktop.format));
    }
    const tarvel::DisplayMode mode =
        tarvel::startDisplayMode(tarvel::SettingsStore("Tarvel"), desktopBits);

    tarvel::StartOptions options;
    options.programName = argc > 0 ? argv[0] : "tarvel";
    options.commandLine = tarvel::joinCommandLine(argc, argv);
    options.windowed = tarvel::windowedFromEnvironment();
    if (const auto folder = tarvel::userLevelFolder(); !folder.empty()) {
        options.moreLevelFolders.push_back(folder);
    }

    tarvel::MainForm form(platform, mode, options);
    form.Form_Load();
    return 0;
}
