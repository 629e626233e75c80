// tarvel: the program start. The display mode comes first (the stored default, or the
// display-mode dialog), then the main form runs the whole game and the process ends. A replay
// to play (--replay FILE) is read and matched with its level, and a level named on the command
// line is looked up, before any window opens.

#include "common/language.h"
#include "frontend/dialog/message_box.h"

#include "frontend/dialog/sdl_mode_source.h"
#include "frontend/dialog/select_mode.h"
#include "frontend/main_form.h"
#include "frontend/start_options.h"
#include "platform/folder_listing.h"
#include "platform/quit_signal.h"
#include "platform/sdl/sdl_video.h"
#include "platform/stored_settings.h"
#include "platform/user_folders.h"
#include "replay/headless_playback.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr int kReplayDiverged = 1;
// A replay that cannot be played, a level code that is no level, or an argument that names no
// level to play.
constexpr int kRefused = 2;

// Reads the replay the command line names into the options; false (and one line on stderr)
// when it cannot be played.
bool takeReplay(const std::string& file, tarvel::StartOptions& options) {
    if (file.empty()) {
        std::fprintf(stderr, "tarvel: %s\n",
                     tarvel::translated("--replay braucht eine Replay-Datei"));
        return false;
    }
    tarvel::ReplayCheck check = tarvel::checkReplay(
        file, options.programName, tarvel::executableFolder(), options.moreLevelFolders);
    if (!check.replay) {
        std::fprintf(stderr, "%s\n", check.error.c_str());
        return false;
    }
    options.replay = std::move(check.replay);
    return true;
}

// The replay to play, or the level to play once, that the command line names; false (and one
// line on stderr) when there is none to play.
bool takeCommandLine(tarvel::StartOptions& options) {
    if (const auto file = tarvel::replayFileOf(options.commandLine)) {
        return takeReplay(*file, options);
    }
    if (const auto code = tarvel::levelCodeOf(options.commandLine)) {
        tarvel::CodeCheck check = tarvel::checkLevelCode(*code);
        if (!check.level) {
            std::fprintf(stderr, "%s\n", check.error.c_str());
            return false;
        }
        options.codedLevel = std::move(check.level);
        return true;
    }
    if (tarvel::showsStartScreen(options.commandLine)) {
        return true;
    }
    const auto refusal = tarvel::levelRefusal(options.commandLine, options.programName,
                                              tarvel::executableFolder(), options.moreLevelFolders);
    if (refusal) {
        std::fprintf(stderr, "%s\n", refusal->c_str());
    }
    return !refusal;
}

// How the replay played: its outcome on stdout, a gap in its clock and a divergence on
// stderr; the exit status.
int replayStatus(const tarvel::PlaybackOutcome& outcome) {
    std::printf("%s\n", tarvel::outcomeText(outcome.report).c_str());
    if (!outcome.gap.empty()) {
        std::fprintf(stderr, "tarvel: %s\n", outcome.gap.c_str());
    }
    if (outcome.end == tarvel::PlaybackEnd::Diverged) {
        std::fprintf(stderr, "tarvel: the run left the recording at %s\n",
                     outcome.divergence.c_str());
        return kReplayDiverged;
    }
    return 0;
}

// The options from the command line and the environment; the exit status when the program
// ends here, before any window opens (--help, --version, nothing to play).
std::optional<int> readStartOptions(int argc, char** argv, tarvel::StartOptions& options) {
    options.programName = argc > 0 ? argv[0] : "tarvel";
    options.commandLine = tarvel::joinCommandLine(argc, argv);
    // TARVEL_WINDOWED=1 forces a window; otherwise the choice Alt+Enter last stored.
    options.windowed =
        tarvel::windowedFromEnvironment() || tarvel::DisplayModeSettings().windowed();
    const auto folder = tarvel::userLevelFolder();
    if (const auto text = tarvel::informationText(options.commandLine, TARVEL_VERSION, folder)) {
        std::fputs(text->c_str(), stdout);
        return 0;
    }
    options.moreLevelFolders = tarvel::moreLevelFolders(
        options.commandLine, std::getenv(tarvel::kTestCopyFolderVariable), folder);
    if (!takeCommandLine(options)) {
        return kRefused;
    }
    return std::nullopt;
}

// The display mode from the dialog; none when it was closed without starting, or the program
// was asked to quit.
std::optional<tarvel::DisplayMode> chooseDisplayMode(const tarvel::StartOptions& options) {
    std::optional<tarvel::DisplayMode> mode;
    {
        // The dialog's own objects are gone before the main form starts; the video stays.
        const tarvel::DisplayModeSettings settings;
        tarvel::SdlModeSource modes;
        mode = tarvel::runSelectMode(options.programName.c_str(), options.commandLine, settings,
                                     modes);
    }
    if (!mode || tarvel::quitsignal::raised()) {
        return std::nullopt;
    }
    // The dialog's toolkit put in its own handler for a broken X connection.
    tarvel::endOnLostDisplay();
    return mode;
}

// The main form from its start to its end; the exit status.
int runGame(const tarvel::StartOptions& options, const tarvel::DisplayMode& mode) {
    tarvel::SdlPlatform platform;
    // The game's messages in Qt's box, which shows where SDL's finds no X core fonts.
    platform.setMessageBox([&options](std::string_view text) {
        const bool shown = tarvel::showQtMessageBox(options.programName.c_str(), text);
        tarvel::endOnLostDisplay();
        return shown;
    });
    tarvel::MainForm form(platform, mode, options);
    form.Form_Load();
    if (const auto& outcome = form.replayOutcome()) {
        return replayStatus(*outcome);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    tarvel::setLanguage(tarvel::languageFromEnvironment());
    // The frame-rate text shows the user's decimal separator; nothing else reads numbers
    // through the locale.
    std::setlocale(LC_NUMERIC, "");

    tarvel::StartOptions options;
    if (const auto status = readStartOptions(argc, argv, options)) {
        return *status;
    }

    // From the dialog's mode list to the end: without a display nothing else starts (the dialog
    // would abort in Qt, the game would run where nobody sees it).
    tarvel::SdlVideo video;
    if (!video.started()) {
        std::fprintf(stderr, "tarvel: no display: %s\n", video.error().c_str());
        tarvel::showMessage(tarvel::translated(tarvel::kNoDisplayMessage));
        return 1;
    }
    const auto mode = chooseDisplayMode(options);
    if (!mode) {
        return 0;
    }
    return runGame(options, *mode);
}
