// The runner's sprite: which cell of the sheet shows in this frame, and the clock that walks
// through the cells, while alive and while exploding.

#include "common/geometry.h"
#include "common/numeric.h"
#include "game/run_rules.h"
#include "levels/track.h"

#include <cmath>
#include <cstdint>

namespace tarvel {

namespace {

constexpr float kCell = 64;
constexpr float kExplosionRow = 0;
constexpr float kWalkingRow = 128;
constexpr float kRunningRow = 192;
// The explosion's ten cells take this many units of the clock.
constexpr float kExplosionUnits = 10;

// Int(value) Mod 10, kept in 0 to 9 also for a negative clock.
int spriteFrame(double value) {
    const double f = std::fmod(floorInt(value), 10.0);
    if (!(f >= 0)) {
        return std::isfinite(f) ? static_cast<int>(f + 10) : 0;
    }
    return static_cast<int>(f);
}

int mod10(std::int32_t v) {
    return ((v % 10) + 10) % 10;
}

Rect cell(int frame, float row) {
    return makerect(kCell * frame, row, kCell, kCell);
}

} // namespace

void RunRules::runnerAnimation() {
    RunnerState& r = state_.runner;
    const LevelRecord& level = state_.level;
    // Walking frames turn over three times as fast per unit of the clock.
    if (r.zspeed < 1) {
        runnerCell_ = cell(spriteFrame(3.0 * r.animtime), kWalkingRow);
    } else {
        runnerCell_ = cell(spriteFrame(r.animtime), kRunningRow);
    }
    // In the air the runner keeps its frame.
    if (onGround(level, r)) {
        r.animtime = single(r.animtime + r.zspeed / 2.0 * r.frametime);
    }
}

bool RunRules::explosionStep() {
    RunnerState& r = state_.runner;
    runnerCell_ = cell(spriteFrame(r.animtime), kExplosionRow);
    r.animtime = single(r.animtime + static_cast<double>(r.frametime));
    // A frame of ten clock units or more outlasts the whole explosion; the wrap test below
    // would see the same rounded clock before and after it and never end.
    if (r.frametime >= kExplosionUnits) {
        return true;
    }
    // Played once when the rounded clock wraps past a multiple of ten.
    const int a = mod10(roundToInt32(static_cast<double>(r.animtime) - r.frametime));
    const int b = mod10(roundToInt32(r.animtime));
    return b < a;
}

} // namespace tarvel
