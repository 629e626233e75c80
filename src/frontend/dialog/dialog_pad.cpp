#include "frontend/dialog/dialog_pad.h"

#include <utility>

namespace tarvel {

namespace {

// Half a deflection moves in the list; the stick's rest is well inside that.
constexpr double kMoveDeflection = 0.5;

} // namespace

DialogPadAction DialogPadSteps::step(const DialogPadInputs& inputs, std::uint32_t nowMs) {
    const DialogPadInputs before = held_;
    held_ = inputs;
    if (first_) {
        first_ = false;
        return DialogPadAction::None;
    }
    // The buttons first: a start with a direction held still starts.
    if (inputs.start && !before.start) {
        return DialogPadAction::Start;
    }
    if (inputs.quit && !before.quit) {
        return DialogPadAction::Quit;
    }
    if (inputs.refresh && !before.refresh) {
        return DialogPadAction::Refresh;
    }
    if (inputs.up == inputs.down) {
        return DialogPadAction::None;
    }
    const DialogPadAction move = inputs.up ? DialogPadAction::Up : DialogPadAction::Down;
    const bool pressedNow = inputs.up ? !before.up : !before.down;
    if (pressedNow) {
        nextRepeat_ = nowMs + kRepeatDelayMs;
        return move;
    }
    // Held: every kRepeatMs once the delay is over (the clock's wrap included).
    if (static_cast<std::int32_t>(nowMs - nextRepeat_) >= 0) {
        nextRepeat_ = nowMs + kRepeatMs;
        return move;
    }
    return DialogPadAction::None;
}

DialogPad::DialogPad(std::function<void(DialogPadAction)> act, int pollMs, QObject* parent)
    : QObject(parent), act_(std::move(act)) {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) {
        return;
    }
    Gamepad::loadUserMappings();
    SDL_AddEventWatch(&DialogPad::watchEvent, this);
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start(pollMs);
}

DialogPad::~DialogPad() {
    timer_.stop();
    if (!started_) {
        return;
    }
    SDL_DelEventWatch(&DialogPad::watchEvent, this);
    gamepad_.close();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int DialogPad::watchEvent(void* self, SDL_Event* event) {
    switch (event->type) {
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        static_cast<DialogPad*>(self)->gamepad_.devicesChanged();
        break;
    default:
        break;
    }
    return 0;
}

void DialogPad::poll() {
    // The pads' states and arrivals; their events are not wanted here and would only pile up
    // in SDL's queue, which nobody reads while the dialog shows.
    SDL_GameControllerUpdate();
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
    gamepad_.refresh();
    DialogPadInputs inputs;
    double dx = 0;
    double dy = 0;
    gamepad_.deflection(dx, dy);
    inputs.up = dy <= -kMoveDeflection;
    inputs.down = dy >= kMoveDeflection;
    inputs.start =
        gamepad_.held(SDL_CONTROLLER_BUTTON_A) || gamepad_.held(SDL_CONTROLLER_BUTTON_START);
    inputs.quit =
        gamepad_.held(SDL_CONTROLLER_BUTTON_B) || gamepad_.held(SDL_CONTROLLER_BUTTON_BACK);
    inputs.refresh = gamepad_.held(SDL_CONTROLLER_BUTTON_X);
    const DialogPadAction action = steps_.step(inputs, SDL_GetTicks());
    if (action != DialogPadAction::None && act_) {
        act_(action);
    }
    if (afterPoll_) {
        afterPoll_();
    }
}

} // namespace tarvel
