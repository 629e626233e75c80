#pragma once
// The pad in the display-mode dialog, before the game has a window: the d-pad or the stick
// moves in the list (held, it repeats), the south button or Start starts the game in the chosen
// mode, the east button or Back closes the dialog (and so ends the program), the west button
// enumerates the modes afresh. The pad is polled on a timer of the dialog's event loop through
// SDL's game-controller layer; a pad plugged in while the dialog shows is taken at once.

#include "platform/sdl/sdl_gamepad.h"

#include <QObject>
#include <QTimer>

#include <SDL.h>

#include <cstdint>
#include <functional>

namespace tarvel {

enum class DialogPadAction : std::uint8_t {
    None,
    Up,
    Down,
    Start,
    Quit,
    Refresh,
};

// What the pad holds at one poll.
struct DialogPadInputs {
    bool up = false;
    bool down = false;
    bool start = false;
    bool quit = false;
    bool refresh = false;
};

// Turns the polls into actions: a button acts once when it goes down, a direction when it goes
// down and then again and again while it is held. What is held at the first poll (a button
// still down from before the dialog) acts only once let go and pressed again.
class DialogPadSteps {
  public:
    static constexpr std::uint32_t kRepeatDelayMs = 400;
    static constexpr std::uint32_t kRepeatMs = 120;

    DialogPadAction step(const DialogPadInputs& inputs, std::uint32_t nowMs);

  private:
    bool first_ = true;
    DialogPadInputs held_;
    std::uint32_t nextRepeat_ = 0;
};

class DialogPad : public QObject {
    Q_OBJECT

  public:
    // Polls every pollMs milliseconds and hands each action to `act`.
    explicit DialogPad(std::function<void(DialogPadAction)> act, int pollMs = 16,
                       QObject* parent = nullptr);
    ~DialogPad() override;
    DialogPad(const DialogPad&) = delete;
    DialogPad& operator=(const DialogPad&) = delete;

    // Called after every poll, for tests that work a virtual pad in step with the dialog.
    void setAfterPoll(std::function<void()> afterPoll) { afterPoll_ = std::move(afterPoll); }

  private:
    static int watchEvent(void* self, SDL_Event* event);
    void poll();

    bool started_ = false;
    Gamepad gamepad_;
    DialogPadSteps steps_;
    std::function<void(DialogPadAction)> act_;
    std::function<void()> afterPoll_;
    QTimer timer_;
};

} // namespace tarvel
