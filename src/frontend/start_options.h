#pragma once
// What the program takes from outside before its main form starts: the command line, the
// user's level folder and the window switch.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

// The command line as one text: the arguments after the program name joined by single blanks.
std::string joinCommandLine(int argc, const char* const* argv);

// True when the main form shows the start screen: the command line is empty or exactly
// "/config". Anything else, "/CONFIG" included, names a level to play once.
bool showsStartScreen(std::string_view commandLine);

// The user's own level folder, listed after the program folder:
// ${XDG_DATA_HOME:-$HOME/.local/share}/tarvel/levels. Relative or empty variables do not count
// (the base directory rules); without either there is none.
std::filesystem::path userLevelFolder(const char* xdgDataHome, const char* home);
std::filesystem::path userLevelFolder();

// What "--help" or "--version" prints, each only as the whole command line; any other command
// line gives nothing and stays a level name. levelFolder: the user's level folder, if any.
std::optional<std::string> informationText(std::string_view commandLine, std::string_view version,
                                           const std::filesystem::path& levelFolder);

// TARVEL_WINDOWED=1: a normal window of the mode's size instead of the full screen.
bool windowedFromEnvironment();

} // namespace tarvel
