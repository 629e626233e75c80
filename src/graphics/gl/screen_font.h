#pragma once
// The screen font (a monospaced bold face), compiled into the program.

#include <span>

namespace tarvel {

std::span<const unsigned char> screenFontData();

} // namespace tarvel
