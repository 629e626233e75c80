#pragma once
// The platform of the real machine on SDL 2. Key state is kept by an event watch, so that a
// key query sees presses and releases even while the game does not pump messages (the pause
// wait, release waits); a query lets SDL pump at most once per millisecond.

#include "platform/keystate_table.h"
#include "platform/platform.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace tarvel {

// A message for the player: always on stderr, and in a message box where one can be shown.
void showMessage(std::string_view text);

class SdlPlatform : public Platform {
  public:
    // Starts SDL's video, event and joystick services and text input.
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
    [[noreturn]] void exitProcess(int code) override;

  private:
    static int watchEvent(void* self, SDL_Event* event);
    void onEvent(const SDL_Event& event);
    void pressKey(int slot, int vk);
    void releaseKey(int slot, int vk);
    void releaseEverything();
    void pumpForQuery();
    void takeWindowToggle();

    bool started_ = false;
    // Events pushed from another thread reach the watch on that thread.
    std::mutex mutex_;
    KeyStateTable keys_;
    // Which physical keys hold a virtual key down: both Ctrl keys are one virtual key, which
    // stays down until the last of them is released.
    static constexpr int kMouseSlot = SDL_NUM_SCANCODES;
    std::array<bool, SDL_NUM_SCANCODES + 1> held_{};
    std::array<int, 256> holders_{};
    bool lost_ = false;
    bool quit_ = false;
    std::uint32_t lastPump_ = 0;
    SDL_Joystick* joystick_ = nullptr;
    std::function<MousePosition(int, int)> pointerMapping_;
    bool toggleAsked_ = false;
    bool toggled_ = false;
    std::function<void()> windowToggle_;
};

} // namespace tarvel
