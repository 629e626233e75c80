#pragma once
// SDL keys and text onto the game's virtual-key codes and typed characters.

#include <SDL.h>

#include <string>
#include <string_view>

namespace tarvel {

// The virtual-key code of a key event, or 0 for a key the game never asks about.
int virtualKey(const SDL_Keysym& key);

// The code points of typed text: a broken sequence, as far as it goes, becomes one U+FFFD and
// reading goes on after it.
std::u32string decodeUtf8(std::string_view text);

} // namespace tarvel
