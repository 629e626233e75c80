#pragma once
// A pad for tests: SDL's virtual joystick, in SDL's controller layout or as a raw joystick SDL
// knows no mapping for.

#include <SDL.h>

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

} // namespace tarvel::testing
