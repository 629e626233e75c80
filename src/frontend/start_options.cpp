/*
 * Interprets the joined command line and the environment before the game starts. It chooses
 * between the start screen, help or version text, a replay, a level code and one named level, and
 * builds a one-line message for each refusal. Each option is recognised only where it begins the
 * whole line. Each level lookup builds fresh LevelLoader objects, so checkReplay and levelRefusal
 * find levels by the same loader rules. Messages start with the program's name, and user-given
 * text passes through printable.
 */
#include "frontend/start_options.h"

#include "common/language.h"
#include "common/printable.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace tarvel {

// argv[0] is skipped, and the rest is joined with single blanks, so {prog, "Level", "1"} and
// {prog, "Level 1"} both give "Level 1". A blank inside an argument can no longer be told from a
// separator.
std::string joinCommandLine(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            line += ' ';
        }
        line += argv[i];
    }
    return line;
}

// The comparison is exact, so "/config " with a trailing blank names a level.
bool showsStartScreen(std::string_view commandLine) {
    return commandLine.empty() || commandLine == "/config";
}

std::vector<std::filesystem::path> moreLevelFolders(std::string_view commandLine,
                                                    const char* testCopyFolder,
                                                    const std::filesystem::path& userFolder) {
    std::vector<std::filesystem::path> folders;
    // The test-copy folder applies only to a run of one named level; the start screen, replays and
    // codes never see it. Only a path whose first character is '/' is taken.
    const bool oneLevel =
        !showsStartScreen(commandLine) && !replayFileOf(commandLine) && !levelCodeOf(commandLine);
    if (oneLevel && testCopyFolder != nullptr && testCopyFolder[0] == '/') {
        folders.emplace_back(testCopyFolder);
    }
    // An empty userFolder means the user has no level folder, and nothing is added.
    if (!userFolder.empty()) {
        folders.push_back(userFolder);
    }
    return folders;
}

// The --help text, before and after the user's level folder.
constexpr std::string_view kHelpHead = R"(Usage: tarvel [LEVEL | /config]
       tarvel --code CODE
       tarvel --replay FILE
       tarvel --help | --version

A 3D arcade runner. Without arguments the start screen opens; at the first start a dialog asks
for the display mode first.

LEVEL     plays the level of that name once, then the program ends, as in: tarvel "Level 1".
          Levels are the built-in ones and the level files (NAME.tvl) beside the program
          and in the user's level folder ${XDG_DATA_HOME:-~/.local/share}/tarvel/levels)";
constexpr std::string_view kHelpRest = R"(.
/config   shows the display-mode dialog again before the start screen.
--code CODE
          plays the level of a level code once, then the program ends. A code carries a
          whole level (its lanes, gravity, background and name) as letters and digits in
          groups joined by dashes; the editor's "Als Code kopieren" writes it, and the level
          selection's "Code eingeben" (C) takes it too. Case, blanks and dashes do not
          matter, and O, I and L read as 0, 1 and 1. A code with a character changed, lost
          or added is refused with one line and status 2, never played as another level.
--replay FILE
          plays the recorded run in FILE (a .tvr replay) in the game's window at its
          recorded pace, prints how it ended and ends; Esc stops it. Status 0 when it played
          as recorded or was stopped, 1 when the run left the recording, 2 when the file is
          damaged or its level is missing or has changed since.
--help    this text
--version the program's version

Environment:
  TARVEL_WINDOWED=1  a window of the display mode's size instead of the full screen

Anywhere in the game:
  Alt+Enter    switches between the full screen and a window of the display mode's size
               (the window may be resized); the choice is kept for the next start

In a run's console (Home opens it, help lists its commands):
  scale=scharf the picture by the largest whole factor that fits, with sharp pixels and
               black bars: far cheaper where no graphics processor draws (short: sc=)
  scale=weich  the picture fitted to the screen, smoothed (the default); the choice
               is kept for the next start

Keys in a run:
  Up           accelerates
  Down         brakes
  Left, Right  steer
  Space        jumps
  Pause        pauses
  Home, End    open and close the console
  Esc          leaves the run
These are the game's own keys; OPTIONEN on the start screen (or Back / Select on a pad) opens
the settings, where each of them and the pad's jump and pause can be bound to another key or
button, and the volumes, ghost, scale, timer, colour aid and language are chosen.
)";

constexpr std::string_view kHelpAfterKeys = R"(
In the level selection:
  Left, Right  choose a level
  Enter        plays it
  F1           shows a winning run of the chosen built-in level; Esc returns
  F2           plays it against that winning run as the ghost
  R            shows your best run of the chosen level
  C            "Code eingeben": type a level code, or paste it with Ctrl+V; Enter plays
               its level, Esc goes back

Watching a replay (--replay, F1, R):
  Space        pauses and resumes
  Right, Left  one frame forward and back, while paused
  Up, Down     faster and slower: x1/4, x1/2, x1, x2, x4 (sound only at x1)
  Home         back to the start
  a click on the bar at the bottom jumps to that time; Esc leaves

With a gamepad (any pad SDL knows; more mappings in $SDL_GAMECONTROLLERCONFIG_FILE or
${XDG_CONFIG_HOME:-~/.config}/tarvel/gamecontrollerdb.txt):
  in a run     left stick or d-pad steer and speed, A / cross jumps, B / circle is the cheat
               modifier, Start pauses, Back / Select leaves the run (jump and pause can be
               other buttons, chosen on the settings screen)
  on screens   stick or d-pad move the pointer, A / cross clicks, B / circle goes back; in the
               level selection d-pad left and right choose, A / cross plays; on the start
               screen Back / Select opens the settings, where d-pad left and right change

Every run is saved as a replay in ${XDG_DATA_HOME:-~/.local/share}/tarvel/replays (the newest
100, and each level's fastest win in best/); the best times are kept in tarvel/records.json
there, and the level selection shows the chosen level's. A level's fastest win runs beside you
as a see-through ghost, with the gap to it at each tenth of the track; the console's ghost=0
hides it (kept for the next start).
)";

// Each text is given only when the whole line is the option, so "--help x" returns nothing and is
// treated as a level name later.
std::optional<std::string> informationText(std::string_view commandLine, std::string_view version,
                                           const std::filesystem::path& levelFolder,
                                           const KeyBindings& keys) {
    if (commandLine == "--version") {
        return "tarvel " + std::string(version) + "\n";
    }
    if (commandLine != "--help") {
        return std::nullopt;
    }
    std::string text(kHelpHead);
    // The user's folder is printed between the head and the rest, so it follows the line that
    // names the default path.
    if (!levelFolder.empty()) {
        text += "\n          (here " + printable(levelFolder.string()) + ")";
    }
    text += kHelpRest;
    // Listed only when the bindings differ from the standard. Index i of kActionWords names
    // kActions[i], so the words must stay in kActions order. The output reads like " Up: id, Down:
    // id".
    if (!keys.isDefault()) {
        // The player's own, in the words of settings.json.
        constexpr std::string_view kActionWords[kActionCount] = {"Up",   "Down",  "Left",   "Right",
                                                                 "Jump", "Pause", "Console"};
        text += "Your keys now:";
        for (std::size_t i = 0; i < kActionCount; ++i) {
            text += (i == 0 ? " " : ", ") + std::string(kActionWords[i]) + ": " +
                    std::string(keyId(keys.key(kActions[i])));
        }
        text += "\n";
    }
    text += kHelpAfterKeys;
    return text;
}

namespace {

// The text after `option` and a blank, empty for the option alone; none for another command line.
std::optional<std::string> optionValueOf(std::string_view commandLine, std::string_view option) {
    // An exact match gives an empty value. Otherwise a blank must follow the option, so
    // "--replayx" is not taken. Everything after that one blank is kept, so "--replay my run.tvr"
    // gives "my run.tvr".
    if (commandLine == option) {
        return std::string();
    }
    if (commandLine.starts_with(option) && commandLine.size() > option.size() &&
        commandLine[option.size()] == ' ') {
        return std::string(commandLine.substr(option.size() + 1));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> replayFileOf(std::string_view commandLine) {
    return optionValueOf(commandLine, "--replay");
}

std::optional<std::string> levelCodeOf(std::string_view commandLine) {
    return optionValueOf(commandLine, "--code");
}

// On failure the reader's own error line gets the program prefix; on success the error stays
// empty.
CodeCheck checkLevelCode(const std::string& code) {
    LevelCodeReading reading = readLevelCode(code);
    if (!reading.level) {
        return {std::nullopt, "tarvel: " + reading.error};
    }
    return {std::move(reading.level), {}};
}

namespace {

// The level of that name as the game finds it: nothing when the catalogue has no such name.
// The level is loaded as the level selection does (over the catalogue's last built-in level),
// or as the command line's one run does (on a record of its own).
std::optional<LevelRecord> findLevel(const std::string& name, std::string_view programName,
                                     const std::filesystem::path& apppath,
                                     const std::vector<std::filesystem::path>& moreLevelFolders,
                                     bool asTheSelection) {
    // levelnames is read after the empty-name load; a name missing from that list, or an empty
    // name, finds nothing.
    LevelRecord catalogue;
    LevelLoader loader(catalogue, programName, apppath);
    loader.moreLevelFolders = moreLevelFolders;
    loader.loadlevel("");
    const auto& names = loader.levelnames();
    if (name.empty() || std::find(names.begin(), names.end(), name) == names.end()) {
        return std::nullopt;
    }
    // For the selection's way, the named level is loaded into the record that already holds the
    // catalogue, over what that load left there. The command line's way uses a fresh record.
    if (asTheSelection) {
        loader.loadlevel(name);
        return catalogue;
    }
    LevelRecord level;
    LevelLoader own(level, programName, apppath);
    own.moreLevelFolders = moreLevelFolders;
    own.loadlevel(name);
    return level;
}

} // namespace

ReplayCheck checkReplay(const std::string& file, std::string_view programName,
                        const std::filesystem::path& apppath,
                        const std::vector<std::filesystem::path>& moreLevelFolders) {
    ReplayReading reading = loadReplayFile(file);
    if (!reading.replay) {
        return {std::nullopt, "tarvel: " + reading.error};
    }
    const ReplayHead& head = reading.replay->head;
    // The level is loaded the way the level selection loads it, so its content hash is computed on
    // a record prepared like the selection's.
    const auto level = findLevel(head.level, programName, apppath, moreLevelFolders, true);
    if (!level) {
        return {std::nullopt,
                withValues(translated("tarvel: %1: das Level „%2“ gibt es hier nicht"),
                           {printable(file), printable(head.level)})};
    }
    // Any difference in the content hash refuses the replay, with status-2 wording, instead of
    // playing it on a different track.
    if (levelContentHash(*level) != head.levelHash) {
        return {std::nullopt,
                withValues(translated("tarvel: %1: das Level „%2“ hat sich geändert, seit das "
                                      "Replay aufgenommen wurde"),
                           {printable(file), printable(head.level)})};
    }
    return {std::move(reading.replay), {}};
}

std::optional<std::string>
levelRefusal(const std::string& commandLine, std::string_view programName,
             const std::filesystem::path& apppath,
             const std::vector<std::filesystem::path>& moreLevelFolders) {
    // A found level is playable only when its lane 0 has content; a found level with an empty lane
    // 0 gets its own message.
    const auto level = findLevel(commandLine, programName, apppath, moreLevelFolders, false);
    if (level && !level->lines[0].empty()) {
        return std::nullopt;
    }
    if (level) {
        return "tarvel: the level \"" + printable(commandLine) + "\" has no track (no lane 0)";
    }
    // A line starting with '-' that names no level is reported as an unknown option, so "-h"
    // points to --help instead of to the level folders.
    if (commandLine.starts_with('-')) {
        return "tarvel: " + printable(commandLine) + " is not an option (tarvel --help lists them)";
    }
    return "tarvel: there is no level \"" + printable(commandLine) +
           "\" (tarvel --help tells where levels are)";
}

bool windowedFromEnvironment() {
    // Only the exact value "1" asks for a window; "0", "true" or an unset variable all keep the
    // full screen.
    const char* value = std::getenv("TARVEL_WINDOWED");
    return value != nullptr && std::string_view(value) == "1";
}

} // namespace tarvel
