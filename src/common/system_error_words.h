#pragma once
// The system's reason for a failed file operation in the player's language: the C library's own
// words are English whatever the locale, so the common ones have ours, and any other is named
// by its symbol ("Systemfehler EXDEV").

#include <string>

namespace tarvel {

std::string systemErrorWords(int error);

} // namespace tarvel
