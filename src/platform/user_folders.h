#pragma once
// The user's base folders as the XDG base directory rules name them.

#include <filesystem>
#include <string_view>

namespace tarvel {

// The folder an XDG variable names when it holds an absolute path (a relative one is to be
// ignored), else underHome in $HOME, else underHome in the account's home folder; empty when
// no home folder is known.
std::filesystem::path userFolder(const char* xdgVariable, std::string_view underHome);

} // namespace tarvel
