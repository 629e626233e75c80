#pragma once
// The real SDL platform seen through a thin wrapper: message boxes are recorded instead of
// shown, exitProcess throws instead of ending the test, a test may look at every pump of the
// message queue (the game pumps once per frame, after the flip), and the clock can be the
// test's own, so that what a frame shows does not depend on how busy the machine is.

#include "platform/sdl/sdl_platform.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::testing {

class ObservedPlatform : public Platform {
  public:
    explicit ObservedPlatform(SdlPlatform& real) : real_(real) {}

    std::vector<std::string> messages;
    // Called at every pumpMessages, before the real pump.
    std::function<void()> onPump;
    int pumps = 0;

    // From here on msclock stands still at `at` and moves only by advanceClock.
    void holdClock(std::int32_t at = 0) { heldClock_ = at; }
    void advanceClock(std::int32_t ms) {
        if (!heldClock_) {
            holdClock(real_.msclock());
        }
        *heldClock_ += ms;
    }

    std::int32_t msclock() override { return heldClock_ ? *heldClock_ : real_.msclock(); }
    std::int16_t keyState(int vk) override { return real_.keyState(vk); }
    MousePosition mousePosition() override { return real_.mousePosition(); }
    bool readJoystick(JoystickReading& reading) override { return real_.readJoystick(reading); }
    std::string clipboardText() override { return real_.clipboardText(); }
    void setClipboardText(std::string_view text) override { real_.setClipboardText(text); }
    void pumpMessages(std::u32string& typed) override {
        ++pumps;
        if (onPump) {
            onPump();
        }
        real_.pumpMessages(typed);
    }
    bool displayLost() override { return real_.displayLost(); }
    bool quitRequested() override { return real_.quitRequested(); }
    void sleepMs(int milliseconds) override { real_.sleepMs(milliseconds); }
    void messageBox(std::string_view text) override { messages.emplace_back(text); }
    [[noreturn]] void exitProcess(int code) override { throw ProcessExit{code}; }

  private:
    SdlPlatform& real_;
    std::optional<std::int32_t> heldClock_;
};

// Pushes SDL events the way a keyboard would.
void pushKey(SDL_Keycode key, SDL_Scancode scancode, bool down, bool repeat = false,
             Uint16 mod = KMOD_NONE);
void pushText(const char* utf8);
void pushMouseButton(bool down);
void pushWindowEvent(SDL_WindowEventID event);

} // namespace tarvel::testing
