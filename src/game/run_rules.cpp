// The frame clock, the forward move and the start position of the run's rules.

#include "game/run_rules.h"

#include "common/numeric.h"
#include "levels/track.h"

namespace tarvel {

std::int32_t clockDiff(std::int32_t later, std::int32_t earlier) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(later) -
                                     static_cast<std::uint32_t>(earlier));
}

RunRules::RunRules(GameState& state, Platform& platform, SoundEffects& sound)
    : state_(state), platform_(platform), sound_(sound) {}

void RunRules::timeStep() {
    RunnerState& r = state_.runner;
    if (!state_.settings.paused) {
        r.frametime = single(clockDiff(platform_.msclock(), lasttick_) / 100.0);
    } else {
        r.frametime = 0;
    }
    lasttick_ = platform_.msclock();
}

void RunRules::resetFrameClock() {
    lasttick_ = platform_.msclock();
}

void RunRules::forwardMove() {
    RunnerState& r = state_.runner;
    r.zpos = single(r.zpos + static_cast<double>(r.frametime) * r.zspeed);
}

void RunRules::startPosition() {
    RunnerState& r = state_.runner;
    r.zpos = 10;
    r.xpos = 0;
    r.zspeed = 0;
    r.xspeed = 0;
    r.ypos = bhoehe(state_.level, r);
}

RulesMemory RunRules::memory() const {
    return {lasttick_, joyx0_, joyy0_, runnerCell_, crashCount_};
}

void RunRules::restore(const RulesMemory& memory) {
    lasttick_ = memory.lasttick;
    joyx0_ = memory.joyx0;
    joyy0_ = memory.joyy0;
    runnerCell_ = memory.runnerCell;
    crashCount_ = memory.crashCount;
}

void RunRules::setJoystickCentre(std::int32_t x, std::int32_t y) {
    joyx0_ = x;
    joyy0_ = y;
}

} // namespace tarvel
