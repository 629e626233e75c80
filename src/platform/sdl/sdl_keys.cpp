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
    {SDLK_LEFT, vk::Left},     {SDLK_UP, vk::Up},          {SDLK_RIGHT, vk::Right},
    {SDLK_DOWN, vk::Down},     {SDLK_SPACE, vk::Space},    {SDLK_LCTRL, vk::Control},
    {SDLK_RCTRL, vk::Control}, {SDLK_LSHIFT, vk::Shift},   {SDLK_RSHIFT, vk::Shift},
    {SDLK_ESCAPE, vk::Escape}, {SDLK_PAUSE, vk::Pause},    {SDLK_HOME, vk::Home},
    {SDLK_END, vk::End},       {SDLK_PAGEUP, vk::PageUp},  {SDLK_PAGEDOWN, vk::PageDown},
    {SDLK_RETURN, vk::Enter},  {SDLK_KP_ENTER, vk::Enter}, {SDLK_BACKSPACE, vk::Backspace},
    {SDLK_F1, vk::F1},         {SDLK_F2, vk::F2},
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
    for (const KeyRow& row : kKeys) {
        if (row.sym == key.sym) {
            return row.vk;
        }
    }
    return 0;
}

std::u32string decodeUtf8(std::string_view text) {
    return utf8::decode(text, utf8::Broken::WholeSequence);
}

} // namespace tarvel
