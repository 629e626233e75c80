/*
 * Builds SDL events by hand and pushes them onto SDL's own queue, so that the next pumpMessages of
 * the platform reads them as if a keyboard, mouse or window had sent them. Each helper starts from
 * a zeroed event, so every field it does not set, such as the window id and timestamp, is zero.
 */
#include "support/test_platform.h"

#include <cstring>

namespace tarvel::testing {

void pushKey(SDL_Keycode key, SDL_Scancode scancode, bool down, bool repeat, Uint16 mod) {
    // Zero-initialised, so fields such as the window id and timestamp are 0.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void pushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // At most size - 1 bytes are copied, so the last byte keeps the zero from e{} and the text
    // stays terminated.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

void pushMouseButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void pushWindowEvent(SDL_WindowEventID event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(event);
    SDL_PushEvent(&e);
}

} // namespace tarvel::testing
