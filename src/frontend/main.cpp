// tarvel: the program start. The display mode comes first (the stored default, or the
// display-mode dialog), then the main form runs the whole game and the process ends.

#include "frontend/dialog/sdl_mode_source.h"
#include "frontend/dialog/select_mode.h"
#include "frontend/main_form.h"
#include "frontend/start_options.h"
#include "platform/quit_signal.h"
#include "platform/sdl/sdl_video.h"

#include <clocale>
#include <cstdio>
#include <optional>

int main(int argc, char** argv) {
    // The frame-rate text shows the user's decimal separator; nothing else reads numbers
    // through the locale.
    std::setlocale(LC_NUMERIC, "");

    tarvel::StartOptions options;
    options.programName = argc > 0 ? argv[0] : "tarvel";
    options.commandLine = tarvel::joinCommandLine(argc, argv);
    options.windowed = tarvel::windowedFromEnvironment();
    const auto folder = tarvel::userLevelFolder();
    if (const auto text = tarvel::informationText(options.commandLine, TARVEL_VERSION, folder)) {
        std::fputs(text->c_str(), stdout);
        return 0;
    }
    if (!folder.empty()) {
        options.moreLevelFolders.push_back(folder);
    }

    // From the dialog's mode list to the end: without a display nothing else starts (the dialog
    // would abort in Qt, the game would run where nobody sees it).
    tarvel::SdlVideo video;
    if (!video.started()) {
        std::fprintf(stderr, "tarvel: no display: %s\n", video.error().c_str());
        tarvel::showMessage(tarvel::kNoDisplayMessage);
        return 1;
    }

    std::optional<tarvel::DisplayMode> mode;
    {
        // The dialog's own objects are gone before the main form starts; the video stays.
        const tarvel::DisplayModeSettings settings;
        tarvel::SdlModeSource modes;
        mode = tarvel::runSelectMode(options.programName.c_str(), options.commandLine, settings,
                                     modes);
    }
    if (!mode || tarvel::quitsignal::raised()) {
        // The dialog was closed without starting, or the program was asked to quit.
        return 0;
    }
    // The dialog's toolkit put in its own handler for a broken X connection.
    tarvel::endOnLostDisplay();

    tarvel::SdlPlatform platform;
    tarvel::MainForm form(platform, *mode, options);
    form.Form_Load();
    return 0;
}
