#include "platform/sdl/sdl_keys.h"

#include "platform/key_codes.h"

namespace tarvel {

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
    switch (key.sym) {
    case SDLK_LEFT:
        return vk::Left;
    case SDLK_UP:
        return vk::Up;
    case SDLK_RIGHT:
        return vk::Right;
    case SDLK_DOWN:
        return vk::Down;
    case SDLK_SPACE:
        return vk::Space;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return vk::Control;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return vk::Shift;
    case SDLK_ESCAPE:
        return vk::Escape;
    case SDLK_PAUSE:
        return vk::Pause;
    case SDLK_HOME:
        return vk::Home;
    case SDLK_END:
        return vk::End;
    case SDLK_PAGEUP:
        return vk::PageUp;
    case SDLK_PAGEDOWN:
        return vk::PageDown;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return vk::Enter;
    case SDLK_BACKSPACE:
        return vk::Backspace;
    default:
        return 0;
    }
}

std::u32string decodeUtf8(std::string_view text) {
    constexpr char32_t Replacement = 0xFFFD;
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            out += Replacement;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool good = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
                good = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        if (!good || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // A broken sequence resumes at the byte that broke it.
            out += Replacement;
            i = j;
            continue;
        }
        out += cp;
        i = j;
    }
    return out;
}

} // namespace tarvel
