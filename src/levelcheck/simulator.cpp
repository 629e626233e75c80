#include "levelcheck/simulator.h"

#include "common/numeric.h"
#include "levels/track.h"
#include "replay/key_runs.h"

namespace tarvel::levelcheck {

Simulator::Simulator(const LevelRecord& level, int msPerFrame)
    : msPerFrame_(msPerFrame), frametime_(single(msPerFrame / 100.0)), platform_(msPerFrame),
      sound_(state_.settings, backend_), game_(state_, Services{platform_, screen_, sound_}) {
    state_.level = level;
    restart();
}

void Simulator::restart() {
    RunnerState& r = state_.runner;
    r.yspeed = 0;
    r.animtime = 0;
    r.crashed = false;
    game_.logicStart();
    frame_ = 0;
}

void Simulator::restore(const RunnerState& runner, int frame) {
    state_.runner = runner;
    frame_ = frame;
}

// A real run forgets presses after every frame; only what is held still counts. So after a
// frame every key is down as the last frame held it and none counts as pressed, and the same
// keys again need nothing set (the search plays each choice for several frames).
void Simulator::setKeys(std::uint8_t held) {
    KeyStateTable& table = platform_.keys();
    for (std::uint8_t bit = 1; bit <= keys::Space; bit <<= 1) {
        const int vk = virtualKey(bit);
        if ((held & bit) != 0) {
            table.keyDown(vk);
        } else {
            table.keyUp(vk);
        }
        table.query(vk);
    }
    lastHeld_ = held;
}

Outcome Simulator::step(std::uint8_t held) {
    if (held != lastHeld_) {
        setKeys(held);
    }
    const float frametime = frame_ == 0 ? 0.0f : frametime_;
    ++frame_;
    if (game_.logicFrame(frametime)) {
        return Outcome::Won;
    }
    return state_.runner.crashed ? Outcome::Crashed : Outcome::Running;
}

bool Simulator::canJump() const {
    return jumpMayStart(state_.level, state_.runner);
}

} // namespace tarvel::levelcheck
