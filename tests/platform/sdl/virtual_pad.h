#pragma once
// A pad for tests: SDL's virtual joystick, in SDL's controller layout or as a raw joystick SDL
// knows no mapping for; and a scripted platform that hears it through the SDL platform.

#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <string>

namespace tarvel::testing {

// A virtual device in SDL's controller layout (a pad) or without a type SDL maps (a raw
// joystick), plugged in for the test's lifetime or until pulled out.
class VirtualPad {
  public:
    explicit VirtualPad(bool pad = true) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = pad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = pad ? "virtual pad" : "virtual stick";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0) {
            stick_ = SDL_JoystickOpen(index);
        }
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool plugged() const { return stick_ != nullptr; }
    void axis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(stick_, axis, value); }
    void button(int button, bool down) {
        SDL_JoystickSetVirtualButton(stick_, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void unplug() {
        if (stick_ == nullptr) {
            return;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(stick_);
        SDL_JoystickClose(stick_);
        stick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
                return;
            }
        }
    }

  private:
    SDL_Joystick* stick_ = nullptr;
};

// A scripted platform (its clock, frames and scripted keys) whose keys, pointer and joystick
// also come from the SDL platform, and so from the pad.
template <class Scripted> class WithSdlPlatform : public Scripted {
  public:
    WithSdlPlatform(SdlPlatform& sdl, int msPerFrame) : Scripted(msPerFrame), sdl_(sdl) {}
    std::int16_t keyState(int vk) override {
        return static_cast<std::int16_t>(Scripted::keyState(vk) | sdl_.keyState(vk));
    }
    MousePosition mousePosition() override { return sdl_.mousePosition(); }
    bool readJoystick(JoystickReading& reading) override { return sdl_.readJoystick(reading); }
    void pumpMessages(std::u32string& typed) override {
        std::u32string ignored;
        sdl_.pumpMessages(ignored);
        Scripted::pumpMessages(typed);
    }

  private:
    SdlPlatform& sdl_;
};

} // namespace tarvel::testing
