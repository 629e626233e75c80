#pragma once
// Alt+Enter, with either Alt and either Enter (Return or the keypad's), switches between the
// full screen and a window. The game never sees it as Enter: the level selection would play.

#include <SDL.h>

namespace tarvel {

inline bool isWindowToggleKey(const SDL_Keysym& key) {
    return (key.mod & KMOD_ALT) != 0 && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER);
}

} // namespace tarvel
