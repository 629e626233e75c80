#pragma once
// The editor's command-line words, read before Qt starts. Qt is handed none of them: a level
// file named like one of Qt's own options ("-reverse", "-style") stays a file name.

#include <filesystem>
#include <optional>

namespace tarvel::editor {

// The level file to open: the first word after the program's name, or the first after "--"
// (which ends the options, so that a file may be named "--help" or "--"). --help and
// --version before "--" are answered elsewhere, before this is asked.
std::optional<std::filesystem::path> fileArgument(int argc, const char* const* argv);

} // namespace tarvel::editor
