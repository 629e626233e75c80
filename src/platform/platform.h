#pragma once
// Everything the game asks of the operating system, behind one narrow interface: the SDL
// layer implements it for the real program, ScriptedPlatform for tests.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvel {

// Key tests on a 16-bit key-state value: the sign bit means "down now", the lowest bit
// "pressed since the previous query of this key".
inline bool keyDown(std::int16_t state) {
    return state < 0;
}
inline bool keyPressed(std::int16_t state) {
    return state != 0;
}

struct MousePosition {
    int x = 0; // back-buffer pixels
    int y = 0;
    friend bool operator==(const MousePosition&, const MousePosition&) = default;
};

struct JoystickReading {
    std::int32_t x = 0; // 0 to 65535, centre about 32767
    std::int32_t y = 0;
    std::uint32_t buttons = 0; // bit 0: button 1, bit 1: button 2
    friend bool operator==(const JoystickReading&, const JoystickReading&) = default;
};

// Thrown by a platform whose exitProcess must not end the test process.
struct ProcessExit {
    int code = 0;
};

class Platform {
  public:
    virtual ~Platform() = default;

    // Milliseconds since some fixed point; wraps around like a 32-bit counter.
    virtual std::int32_t msclock() = 0;

    // Key-state query of a virtual-key code (platform/key_codes.h): down bit and
    // pressed-since-previous-query bit; the query itself clears the pressed bit.
    virtual std::int16_t keyState(int vk) = 0;

    virtual MousePosition mousePosition() = 0;

    // The first joystick; false when there is none (the reading is then left unchanged).
    virtual bool readJoystick(JoystickReading& reading) = 0;

    // Plain text on the clipboard, UTF-8; empty when there is none.
    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(std::string_view text) = 0;

    // Processes the pending window messages once. Every typed character (a Unicode code
    // point; Enter as 13, Backspace as 8) is appended to `typed` in the order it arrived.
    virtual void pumpMessages(std::u32string& typed) = 0;

    // True while the game's display is lost (its window minimised or hidden).
    virtual bool displayLost() = 0;

    // True once the program was asked to end (its window closed, SIGTERM, SIGINT, SIGHUP):
    // every loop leaves as Escape would, and the program shuts down in order.
    virtual bool quitRequested() = 0;

    // Lets a waiting loop give the processor away.
    virtual void sleepMs(int milliseconds) = 0;

    // The run says whether its console is open, frame by frame: the player's console key
    // opens a closed console and closes an open one. Nothing else depends on it.
    virtual void tellConsoleOpen(bool /*open*/) {}

    // A modal message under the program's title with an OK button.
    virtual void messageBox(std::string_view text) = 0;

    // Ends the program at once.
    [[noreturn]] virtual void exitProcess(int code) = 0;
};

} // namespace tarvel
