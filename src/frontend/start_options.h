#pragma once
// What the program takes from outside before its main form starts: the command line, the
// window switch and a replay to play.

#include "levels/catalogue.h"
#include "levels/level_code.h"
#include "replay/replay_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// The command line as one text: the arguments after the program name joined by single blanks.
std::string joinCommandLine(int argc, const char* const* argv);

// True when the main form shows the start screen: the command line is empty or exactly
// "/config". Anything else, "/CONFIG" included, names a level to play once.
bool showsStartScreen(std::string_view commandLine);

// The folders of level files after the program's own. For the run of one named level the level
// editor's test copy comes first: testCopyFolder (the value of TARVEL_TEST_COPY_FOLDER) when it
// is an absolute path, so that the copy wins over a file of the user's of the same name; the
// start screen and a replay never read it, so the level selection never lists a copy. Then the
// user's level folder, if any.
std::vector<std::filesystem::path> moreLevelFolders(std::string_view commandLine,
                                                    const char* testCopyFolder,
                                                    const std::filesystem::path& userFolder);

// What "--help" or "--version" prints, each only as the whole command line; any other command
// line gives nothing and stays a level name. levelFolder: the user's level folder, if any.
std::optional<std::string> informationText(std::string_view commandLine, std::string_view version,
                                           const std::filesystem::path& levelFolder);

// "--replay FILE": the rest of the command line after "--replay " is the file (blanks and all,
// as a level name is); empty after "--replay" alone. Nothing for any other command line.
std::optional<std::string> replayFileOf(std::string_view commandLine);

// "--code CODE": the rest of the command line after "--code " is the level code (its blanks
// do not matter to the code); empty after "--code" alone. Nothing for any other command line.
std::optional<std::string> levelCodeOf(std::string_view commandLine);

// The level of a code on the command line, or the one line that says why it cannot be played
// ("tarvel: ...").
struct CodeCheck {
    std::optional<CodedLevel> level;
    std::string error;
};
CodeCheck checkLevelCode(const std::string& code);

// A replay to play, or the one line that says why it cannot be ("tarvel: FILE: ...").
struct ReplayCheck {
    std::optional<Replay> replay;
    std::string error;
};

// Reads the replay file and loads the level its head names as the game finds it (built in, or a
// level file in the program's folder or the further folders), the catalogue first and then the
// level by name, as the level selection does: a damaged file, a level that is not there or
// whose content differs from the recorded one is refused.
ReplayCheck checkReplay(const std::string& file, std::string_view programName,
                        const std::filesystem::path& apppath,
                        const std::vector<std::filesystem::path>& moreLevelFolders);

// Why a command line that is no option of ours cannot be played as a level, as one line for
// stderr: it names no level the game finds ("-h" and the like: no option either), or a level
// without a track. Nothing when it names a level to play.
std::optional<std::string> levelRefusal(const std::string& commandLine,
                                        std::string_view programName,
                                        const std::filesystem::path& apppath,
                                        const std::vector<std::filesystem::path>& moreLevelFolders);

// TARVEL_WINDOWED=1: a normal window of the mode's size instead of the full screen.
bool windowedFromEnvironment();

} // namespace tarvel
