#pragma once
// A platform for tests and tools: a clock that advances by a chosen number of milliseconds at
// every frame (the drawing's flip calls nextFrame), keys and mouse buttons pressed and released
// on chosen frames, typed characters, a joystick reading and clipboard text. exitProcess
// throws ProcessExit.

#include "platform/keystate_table.h"
#include "platform/platform.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvel {

class ScriptedPlatform : public Platform {
  public:
    explicit ScriptedPlatform(int msPerFrame = 10, std::int32_t startClock = 100000);

    // Script. Frame 0 is the one before the first flip; events of frame n happen when the
    // n-th flip has been made (and events of frame 0, or of any frame already reached, at once).
    // Events of one frame happen in the order they were scheduled.
    void pressKey(int frame, int vk);
    void releaseKey(int frame, int vk);
    void typeText(int frame, std::u32string text); // arrives at the next pumpMessages
    void at(int frame, std::function<void()> action);
    void setMsPerFrame(int ms) { msPerFrame_ = ms; }

    // Advances the clock by msPerFrame and applies the next frame's events.
    void nextFrame();
    // Moves the clock without a frame (time spent somewhere).
    void advanceClock(int ms) { tick(ms); }
    int frame() const { return frame_; }

    // State that tests set directly.
    std::optional<JoystickReading> joystick; // empty: no joystick
    std::string clipboard;
    MousePosition mouse;
    bool lost = false;                 // display lost
    bool quit = false;                 // a quit request arrived
    std::vector<std::string> messages; // message boxes shown
    int pumps = 0;
    // Called after every sleepMs: a script's way to act inside a wait of the run, which sleeps
    // between its rounds (the mouse button held at the run start, the Pause key held).
    std::function<void()> onSleep;

    // Platform
    std::int32_t msclock() override { return clock_; }
    std::int16_t keyState(int vk) override { return keys_.query(vk); }
    MousePosition mousePosition() override { return mouse; }
    bool readJoystick(JoystickReading& reading) override;
    std::string clipboardText() override { return clipboard; }
    void setClipboardText(std::string_view text) override { clipboard = std::string(text); }
    void pumpMessages(std::u32string& typed) override;
    bool displayLost() override { return lost; }
    bool quitRequested() override { return quit; }
    void sleepMs(int milliseconds) override;
    void messageBox(std::string_view text) override { messages.emplace_back(text); }
    [[noreturn]] void exitProcess(int code) override { throw ProcessExit{code}; }

    KeyStateTable& keys() { return keys_; }

  private:
    void schedule(int frame, std::function<void()> action);
    void applyEvents();
    // Moves the clock on, wrapping around like a 32-bit counter.
    void tick(int ms);

    int msPerFrame_;
    std::int32_t clock_;
    int frame_ = 0;
    KeyStateTable keys_;
    std::u32string pendingTyped_;
    std::multimap<int, std::function<void()>> events_;
};

} // namespace tarvel
