#pragma once
// The user's base folders as the XDG base directory rules name them.

#include <filesystem>
#include <string_view>

namespace tarvel {

// The folder an XDG variable names when it holds an absolute path (a relative one is to be
// ignored), else underHome in $HOME, else underHome in the account's home folder; empty when
// no home folder is known.
std::filesystem::path userFolder(const char* xdgVariable, std::string_view underHome);

// The user's own level folder, listed after the program folder:
// ${XDG_DATA_HOME:-$HOME/.local/share}/tarvel/levels. Relative or empty variables do not count
// (the base directory rules); without either there is none.
std::filesystem::path userLevelFolder(const char* xdgDataHome, const char* home);
std::filesystem::path userLevelFolder();

} // namespace tarvel
