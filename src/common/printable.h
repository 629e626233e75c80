#pragma once
// Text from a file, made safe to print on a terminal: a name in a replay's head or a token the
// reader could not take may hold escape sequences that would set the terminal's title or
// clear the screen, and NUL or broken UTF-8 bytes.

#include <string>
#include <string_view>

namespace tarvel {

// The text with every control character (C0, DEL, C1) and every byte of broken UTF-8 written
// as \xHH, and a backslash as \\; valid UTF-8 otherwise stays as it is.
std::string printable(std::string_view text);

} // namespace tarvel
