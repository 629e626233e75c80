// What the tiles do to the runner, the crash and the win test.

#include "common/numeric.h"
#include "game/run_rules.h"
#include "levels/track.h"

#include <cstdint>

namespace tarvel {

namespace {

constexpr double kBoost = 0.15;
constexpr double kPush = 0.1;

} // namespace

void RunRules::floorEffect() {
    RunnerState& r = state_.runner;
    const LevelRecord& level = state_.level;
    // Only called when the runner stands exactly on its floor height; the tile under it picks the
    // effect.
    const int c = aktchar(level, r);
    switch (tileKind(c).effect) {
    case TileEffect::None:
        break;
    case TileEffect::Crash:
        // With the cheat modifier held, a crash tile only sets the runner back onto the floor.
        if (cheatModifier()) {
            r.ypos = bhoehe(level, r);
        } else {
            tot();
        }
        break;
    case TileEffect::Boost:
        // Scaled by the frame time: at frametime 2 a boost tile adds 0.3 to zspeed.
        r.zspeed = single(r.zspeed + r.frametime * kBoost);
        break;
    case TileEffect::Brake:
        r.zspeed = single(r.zspeed - r.frametime * kBoost);
        break;
    case TileEffect::PushRight:
        r.xpos = single(r.xpos + r.frametime * kPush);
        break;
    case TileEffect::PushLeft:
        r.xpos = single(r.xpos - r.frametime * kPush);
        break;
    }
}

void RunRules::frontalCollision() {
    RunnerState& r = state_.runner;
    const LevelRecord& level = state_.level;
    if (inTunnel(level, r)) {
        return;
    }
    // A slow hit: at zspeed 0.5 and frametime 2, zpos goes back by 1 and the runner stops.
    if (r.zspeed > 0 && r.zspeed < 1) {
        // Slow enough to bump and stop: step back by this frame's move.
        r.zpos = single(r.zpos - static_cast<double>(r.frametime) * r.zspeed);
        r.zspeed = 0;
        return;
    }
    if (cheatModifier()) {
        r.ypos = bhoehe(level, r);
    } else {
        tot();
    }
    resetFrameClock();
}

void RunRules::tot() {
    RunnerState& r = state_.runner;
    // Repeated calls while the runner is already crashed neither replay the sound nor count
    // another crash.
    if (r.crashed) {
        return;
    }
    sound_.playsound(sound::Explosion);
    ++crashCount_;
    r.crashed = true;
    r.animtime = 1;
    r.zspeed = 0;
}

bool RunRules::winTest() const {
    // The rounded zpos over ten is a row; e.g. with 100 rows in lane 0, zpos 1010 gives 101 and
    // wins, 1004 gives 100 and does not.
    const std::int32_t t = roundToInt32(state_.runner.zpos) / 10;
    return static_cast<std::int64_t>(t) > static_cast<std::int64_t>(state_.level.lines[0].size());
}

} // namespace tarvel
