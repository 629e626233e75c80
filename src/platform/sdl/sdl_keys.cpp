#include "platform/sdl/sdl_keys.h"

#include "common/utf8.h"
#include "platform/key_codes.h"

namespace tarvel {

namespace {

// The keys beyond letters and digits the game asks about, each by its key code.
struct KeyRow {
    SDL_Keycode sym;
    int vk;
};

constexpr KeyRow kKeys[] = {
    {SDLK_LEFT, vk::Left},
    {SDLK_UP, vk::Up},
    {SDLK_RIGHT, vk::Right},
    {SDLK_DOWN, vk::Down},
    {SDLK_SPACE, vk::Space},
    {SDLK_LCTRL, vk::Control},
    {SDLK_RCTRL, vk::Control},
    {SDLK_LSHIFT, vk::Shift},
    {SDLK_RSHIFT, vk::Shift},
    {SDLK_ESCAPE, vk::Escape},
    {SDLK_PAUSE, vk::Pause},
    {SDLK_HOME, vk::Home},
    {SDLK_END, vk::End},
    {SDLK_PAGEUP, vk::PageUp},
    {SDLK_PAGEDOWN, vk::PageDown},
    {SDLK_RETURN, vk::Enter},
    {SDLK_KP_ENTER, vk::Enter},
    {SDLK_BACKSPACE, vk::Backspace},
    {SDLK_F1, vk::F1},
    {SDLK_F2, vk::F2},
    {SDLK_TAB, vk::Tab},
    {SDLK_LALT, vk::Alt},
    {SDLK_RALT, vk::Alt},
    {SDLK_INSERT, vk::Insert},
    {SDLK_DELETE, vk::Delete},
    {SDLK_F3, vk::F1 + 2},
    {SDLK_F4, vk::F1 + 3},
    {SDLK_F5, vk::F1 + 4},
    {SDLK_F6, vk::F1 + 5},
    {SDLK_F7, vk::F1 + 6},
    {SDLK_F8, vk::F1 + 7},
    {SDLK_F9, vk::F1 + 8},
    {SDLK_F10, vk::F1 + 9},
    {SDLK_F11, vk::F1 + 10},
    {SDLK_F12, vk::F12},
    {SDLK_KP_MULTIPLY, vk::KeypadMultiply},
    {SDLK_KP_PLUS, vk::KeypadAdd},
    {SDLK_KP_MINUS, vk::KeypadSubtract},
    {SDLK_KP_PERIOD, vk::KeypadDecimal},
    {SDLK_KP_DIVIDE, vk::KeypadDivide},
};

// The keys beside the letters, by their place on the keyboard: their symbols differ from
// layout to layout.
struct PlaceRow {
    SDL_Scancode place;
    int vk;
};

constexpr PlaceRow kPlaces[] = {
    {SDL_SCANCODE_SEMICOLON, vk::Semicolon}, {SDL_SCANCODE_EQUALS, vk::Equals},
    {SDL_SCANCODE_COMMA, vk::Comma},         {SDL_SCANCODE_MINUS, vk::Minus},
    {SDL_SCANCODE_PERIOD, vk::Period},       {SDL_SCANCODE_SLASH, vk::Slash},
    {SDL_SCANCODE_GRAVE, vk::Backquote},     {SDL_SCANCODE_LEFTBRACKET, vk::LeftBracket},
    {SDL_SCANCODE_BACKSLASH, vk::Backslash}, {SDL_SCANCODE_RIGHTBRACKET, vk::RightBracket},
    {SDL_SCANCODE_APOSTROPHE, vk::Quote},    {SDL_SCANCODE_NONUSBACKSLASH, vk::Backslash},
};

} // namespace

int virtualKey(const SDL_Keysym& key) {
    // Letters follow the keyboard layout (as their key codes always have); the digit row is
    // taken by position so that layouts with shifted digits still give "1" to "7".
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
        return 'A' + (key.sym - SDLK_a);
    }
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9) {
        return vk::Digit0 + 1 + (key.scancode - SDL_SCANCODE_1);
    }
    if (key.scancode == SDL_SCANCODE_0) {
        return vk::Digit0;
    }
    if (key.sym >= SDLK_KP_1 && key.sym <= SDLK_KP_9) {
        return vk::Keypad0 + 1 + (key.sym - SDLK_KP_1);
    }
    if (key.sym == SDLK_KP_0) {
        return vk::Keypad0;
    }
    for (const KeyRow& row : kKeys) {
        if (row.sym == key.sym) {
            return row.vk;
        }
    }
    for (const PlaceRow& row : kPlaces) {
        if (row.place == key.scancode) {
            return row.vk;
        }
    }
    return 0;
}

std::u32string decodeUtf8(std::string_view text) {
    return utf8::decode(text, utf8::Broken::WholeSequence);
}

} // namespace tarvel
