#include "platform/sdl/sdl_platform.h"

#include "platform/key_codes.h"
#include "platform/quit_signal.h"
#include "platform/sdl/box_quit_watch.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/window_toggle_key.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tarvel {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK;

std::int32_t axisReading(Sint16 value) {
    return static_cast<std::int32_t>(value) + 32768;
}

} // namespace

SdlPlatform::SdlPlatform() {
    takeQuitSignals();
    started_ = SDL_InitSubSystem(kSubsystems) == 0;
    if (!started_) {
        std::fprintf(stderr, "tarvel: SDL: %s\n", SDL_GetError());
        return;
    }
    SDL_AddEventWatch(&SdlPlatform::watchEvent, this);
    SDL_StartTextInput();
}

SdlPlatform::~SdlPlatform() {
    if (!started_) {
        return;
    }
    SDL_DelEventWatch(&SdlPlatform::watchEvent, this);
    if (joystick_ != nullptr) {
        SDL_JoystickClose(joystick_);
    }
    SDL_StopTextInput();
    SDL_QuitSubSystem(kSubsystems);
}

int SdlPlatform::watchEvent(void* self, SDL_Event* event) {
    static_cast<SdlPlatform*>(self)->onEvent(*event);
    return 0;
}

void SdlPlatform::onEvent(const SDL_Event& event) {
    const std::lock_guard lock(mutex_);
    switch (event.type) {
    case SDL_KEYDOWN:
        if (isWindowToggleKey(event.key.keysym)) {
            toggleAsked_ = toggleAsked_ || event.key.repeat == 0;
            break;
        }
        // Held keys repeat; a repeat is no new press.
        if (event.key.repeat == 0) {
            pressKey(event.key.keysym.scancode, virtualKey(event.key.keysym));
        }
        break;
    case SDL_KEYUP:
        releaseKey(event.key.keysym.scancode, virtualKey(event.key.keysym));
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            pressKey(kMouseSlot, vk::LeftButton);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            releaseKey(kMouseSlot, vk::LeftButton);
        }
        break;
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            lost_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            lost_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Releases made elsewhere never reach us; a key held then would stick.
            releaseEverything();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void SdlPlatform::pressKey(int slot, int vk) {
    if (vk == 0) {
        return;
    }
    auto& held = held_[static_cast<std::size_t>(slot)];
    if (!held) {
        held = true;
        ++holders_[static_cast<std::size_t>(vk)];
    }
    keys_.keyDown(vk);
}

void SdlPlatform::releaseKey(int slot, int vk) {
    if (vk == 0) {
        return;
    }
    auto& held = held_[static_cast<std::size_t>(slot)];
    auto& holders = holders_[static_cast<std::size_t>(vk)];
    if (held) {
        held = false;
        --holders;
    }
    if (holders <= 0) {
        holders = 0;
        keys_.keyUp(vk);
    }
}

void SdlPlatform::releaseEverything() {
    held_.fill(false);
    holders_.fill(0);
    keys_.releaseAll();
}

void SdlPlatform::pumpForQuery() {
    // A burst of queries (keystates asks 512 times) costs one pump.
    const Uint32 now = SDL_GetTicks();
    if (now != lastPump_) {
        lastPump_ = now;
        SDL_PumpEvents();
    }
}

std::int32_t SdlPlatform::msclock() {
    return static_cast<std::int32_t>(SDL_GetTicks());
}

std::int16_t SdlPlatform::keyState(int vk) {
    pumpForQuery();
    const std::lock_guard lock(mutex_);
    return keys_.query(vk);
}

MousePosition SdlPlatform::mousePosition() {
    pumpForQuery();
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    if (pointerMapping_) {
        return pointerMapping_(x, y);
    }
    return {x, y};
}

bool SdlPlatform::readJoystick(JoystickReading& reading) {
    if (!started_) {
        return false;
    }
    if (joystick_ != nullptr && !SDL_JoystickGetAttached(joystick_)) {
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
    }
    if (joystick_ == nullptr) {
        if (SDL_NumJoysticks() <= 0) {
            return false;
        }
        joystick_ = SDL_JoystickOpen(0);
        if (joystick_ == nullptr) {
            return false;
        }
    }
    SDL_JoystickUpdate();
    reading.x = axisReading(SDL_JoystickGetAxis(joystick_, 0));
    reading.y = axisReading(SDL_JoystickGetAxis(joystick_, 1));
    reading.buttons = 0;
    if (SDL_JoystickGetButton(joystick_, 0) != 0) {
        reading.buttons |= 1u;
    }
    if (SDL_JoystickGetButton(joystick_, 1) != 0) {
        reading.buttons |= 2u;
    }
    return true;
}

std::string SdlPlatform::clipboardText() {
    if (!started_ || SDL_HasClipboardText() == SDL_FALSE) {
        return {};
    }
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return {};
    }
    std::string result(text);
    SDL_free(text);
    return result;
}

void SdlPlatform::setClipboardText(std::string_view text) {
    if (started_) {
        SDL_SetClipboardText(std::string(text).c_str());
    }
}

void SdlPlatform::pumpMessages(std::u32string& typed) {
    if (!started_) {
        return;
    }
    // Key state has already been taken by the watch; here only the typed characters are
    // collected, in the order their events arrived.
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_TEXTINPUT) {
            typed += decodeUtf8(event.text.text);
        } else if (event.type == SDL_KEYDOWN && !isWindowToggleKey(event.key.keysym)) {
            if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
                typed += U'\r';
            } else if (event.key.keysym.sym == SDLK_BACKSPACE) {
                typed += U'\b';
            }
        }
    }
    lastPump_ = SDL_GetTicks();
    takeWindowToggle();
}

void SdlPlatform::takeWindowToggle() {
    {
        const std::lock_guard lock(mutex_);
        if (!std::exchange(toggleAsked_, false) || !windowToggle_) {
            return;
        }
    }
    // Outside the lock: the window's changes send events through the watch.
    windowToggle_();
    const std::lock_guard lock(mutex_);
    toggled_ = true;
}

bool SdlPlatform::displayLost() {
    pumpForQuery();
    const std::lock_guard lock(mutex_);
    return std::exchange(toggled_, false) || lost_;
}

bool SdlPlatform::quitRequested() {
    if (quitsignal::raised()) {
        return true;
    }
    pumpForQuery();
    const std::lock_guard lock(mutex_);
    return quit_;
}

void SdlPlatform::sleepMs(int milliseconds) {
    if (milliseconds > 0) {
        SDL_Delay(static_cast<Uint32>(milliseconds));
    }
}

void SdlPlatform::messageBox(std::string_view text) {
    showMessage(text);
}

void showMessage(std::string_view text) {
    const std::string message(text);
    std::fprintf(stderr, "Tarvel: %s\n", message.c_str());
    std::fflush(stderr);
    // Asked to quit already: the message is on stderr, and nobody waits for a box.
    if (quitsignal::raised()) {
        return;
    }
    const BoxQuitWatch watch;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Tarvel", message.c_str(), nullptr) !=
            0 &&
        !quitsignal::raised()) {
        std::fprintf(stderr, "tarvel: no message box: %s\n", SDL_GetError());
    }
}

void SdlPlatform::exitProcess(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace tarvel
