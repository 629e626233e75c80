#pragma once
// "--help" and "--version" for the Qt programs, answered before Qt starts so that they work
// without a display.

#include <optional>

namespace tarvel {

// When an argument is exactly "--help" or "--version", prints `help` or "<program> <version>"
// on stdout and gives the exit status; nothing otherwise.
std::optional<int> answerInfoWords(int argc, char** argv, const char* help, const char* program,
                                   const char* version);

} // namespace tarvel
