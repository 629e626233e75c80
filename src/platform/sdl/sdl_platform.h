#pragma once
// The platform of the real machine on SDL 2. Key state is kept by an event watch, so that a
// key query sees presses and releases even while the game does not pump messages (the pause
// wait, release waits); a query lets SDL pump at most once per millisecond.

#include "platform/key_bindings.h"
#include "platform/keystate_table.h"
#include "platform/platform.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/sdl_gamepad.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace tarvel {

class SdlPlatform : public Platform {
  public:
    // Starts SDL's video, event, joystick and game-controller services and text input.
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False when SDL could not start (no display to talk to).
    bool started() const { return started_; }

    // Window pixels -> back-buffer pixels; the display sets it (the window shows the back
    // buffer scaled to fit). Without one, window pixels are taken as they are.
    void setPointerMapping(std::function<MousePosition(int, int)> mapping) {
        pointerMapping_ = std::move(mapping);
    }

    // What Alt+Enter does (the display switches between full screen and a window). It is
    // called from the message pump, and the next displayLost() answers true once: the game
    // then sets its pictures up again, and a run keeps the time spent out of its clock.
    void setWindowToggle(std::function<void()> toggle) { windowToggle_ = std::move(toggle); }

    // Whether a run is on: the pad's face buttons and d-pad then reach the game only through
    // the joystick reading, and a pad pulled out leaves the reading at rest. Off, they work the
    // screens (pointer, click, Escape, the arrow keys). A run of the player's own (ownKeys)
    // sees the player's keys turned into the game's (KeyBindings::gameKey); a replay watched
    // leaves the keys as they are, for the viewer.
    void setRunOn(bool on, bool ownKeys = true);
    class RunScope {
      public:
        explicit RunScope(SdlPlatform& platform, bool ownKeys = true) : platform_(platform) {
            platform_.setRunOn(true, ownKeys);
        }
        ~RunScope() { platform_.setRunOn(false); }
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;

      private:
        SdlPlatform& platform_;
    };

    // The player's keys and pad buttons, from now on.
    void setKeyBindings(const KeyBindings& bindings);
    // The pad button pressed last since the previous call; -1 for none (the settings screen's
    // prompt for a pad button).
    int takePadButton();

    // The box messageBox() shows its message in (SDL's own without one, or when it shows
    // nothing).
    void setMessageBox(MessageBoxShow box) { messageBox_ = std::move(box); }

    // The clock the pad's pointer moves by (SDL's ticks unless a test sets its own).
    void setPointerClock(std::function<std::uint32_t()> clock) { pointerClock_ = std::move(clock); }

    std::int32_t msclock() override;
    std::int16_t keyState(int vk) override;
    MousePosition mousePosition() override;
    bool readJoystick(JoystickReading& reading) override;
    std::string clipboardText() override;
    void setClipboardText(std::string_view text) override;
    void pumpMessages(std::u32string& typed) override;
    bool displayLost() override;
    bool quitRequested() override;
    void sleepMs(int milliseconds) override;
    void messageBox(std::string_view text) override;
    void tellConsoleOpen(bool open) override;
    [[noreturn]] void exitProcess(int code) override;

  private:
    static int watchEvent(void* self, SDL_Event* event);
    void onEvent(const SDL_Event& event);
    void pressKey(int slot, int vk);
    // Lets go of what the slot holds (`vk` when it holds nothing).
    void releaseKey(int slot, int vk);
    // The key code a key pressed now means: in a run of the player's own, its action's.
    int keyPressedNow(const SDL_Keysym& key) const;
    void releaseEverything();
    void pumpForQuery();
    void takeWindowToggle();
    // The pad: its events (true when the event was one), its buttons as keys, the device
    // taken or let go, the pointer it moves.
    bool onPadEvent(const SDL_Event& event);
    void padButton(int button, bool down);
    void releasePadButtons();
    void refreshPad();
    void movePadPointer(int& x, int& y);

    bool started_ = false;
    // Events pushed from another thread reach the watch on that thread.
    std::mutex mutex_;
    KeyStateTable keys_;
    // Which virtual key each physical key holds down (0: none), so that its release lets go of
    // what its press meant even when the keys' meaning changed in between; both Ctrl keys are
    // one virtual key, which stays down until the last of them is released.
    static constexpr int kMouseSlot = SDL_NUM_SCANCODES;
    std::array<int, SDL_NUM_SCANCODES + 1> held_{};
    std::array<int, 256> holders_{};
    bool lost_ = false;
    bool quit_ = false;
    std::uint32_t lastPump_ = 0;
    Gamepad gamepad_;
    SDL_JoystickID padId_ = -1;
    // The keys each pad button holds down (a button's meaning may change while it is held).
    std::array<std::array<int, 2>, SDL_CONTROLLER_BUTTON_MAX> padHeld_{};
    bool runOn_ = false;
    bool ownKeys_ = false;
    bool consoleOpen_ = false;
    KeyBindings bindings_;
    int lastPadButton_ = -1;
    // The first reading of a run is its centre; a pad pulled out later reads as that centre
    // with no button down.
    bool runCentrePending_ = false;
    bool runHadDevice_ = false;
    JoystickReading runRest_;
    PadPointer padPointer_;
    std::uint32_t lastPointerTick_ = 0;
    Uint32 windowId_ = 0;
    std::function<std::uint32_t()> pointerClock_;
    std::function<MousePosition(int, int)> pointerMapping_;
    bool toggleAsked_ = false;
    bool toggled_ = false;
    std::function<void()> windowToggle_;
    MessageBoxShow messageBox_;
};

} // namespace tarvel
