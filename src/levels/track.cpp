/*
 * Answers track questions about a runner (tunnel, ground, jumping) and moves it sideways in testx,
 * undoing the step where the floor is higher.
 */
#include "levels/track.h"

#include "common/numeric.h"

#include <cstdint>

namespace tarvel {

bool inTunnel(const LevelRecord& level, const RunnerState& runner) {
    return insideTunnel(aktchar(level, runner), runner.ypos);
}

bool onGround(const LevelRecord& level, const RunnerState& runner) {
    // Inside a tunnel the runner stands at 0 below the floor of 1, which still counts as ground.
    return runner.ypos == bhoehe(level, runner) || inTunnel(level, runner);
}

bool jumpingLevel(const LevelRecord& level) {
    return static_cast<double>(level.grav) < kJumpGravLimit;
}

// Unlike onGround, standing inside a tunnel (ypos 0, floor 1) starts no jump.
bool jumpMayStart(const LevelRecord& level, const RunnerState& runner) {
    return runner.ypos == bhoehe(level, runner) && jumpingLevel(level);
}

void testx(const LevelRecord& level, RunnerState& runner) {
    const float d = runner.xspeed;
    const float x0 = runner.xpos;
    // The sign of the step: -1, 0 or 1; a zero step adds no probe offset.
    const int s = (d > 0) - (d < 0);

    // Probe 0.3 beyond the new position, in the direction of the step.
    runner.xpos = single((static_cast<double>(d) + runner.xpos) + 0.3 * s);
    const float h = bhoehe(level, runner);
    const int ch = aktchar(level, runner);

    // A runner on the base floor may enter a tunnel.
    const bool blocked = runner.ypos < h && !insideTunnel(ch, runner.ypos);
    if (blocked) {
        runner.zspeed = single(runner.zspeed - static_cast<double>(runner.frametime) * 0.1);
        runner.xspeed = 0;
        runner.xpos = x0;
    } else {
        // Takes the probe offset back off, leaving the runner at x0 plus the step.
        runner.xpos = single(runner.xpos - 0.3 * s);
    }
}

} // namespace tarvel
