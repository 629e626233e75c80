#include "levels/track.h"

#include "common/numeric.h"

#include <cstdint>

namespace tarvel {

int aktx(const RunnerState& runner) {
    const float x = runner.xpos;
    // The first band that takes xpos wins, so a shared edge belongs to the left lane.
    if (x >= -7 && x <= -5) {
        return 1;
    }
    if (x > -5 && x <= -3) {
        return 2;
    }
    if (x > -3 && x <= -1) {
        return 3;
    }
    if (x > -1 && x <= 1) {
        return 4;
    }
    if (x > 1 && x <= 3) {
        return 5;
    }
    if (x > 3 && x <= 5) {
        return 6;
    }
    if (x > 5 && x <= 7) {
        return 7;
    }
    return 0;
}

int tileRow(float zpos) {
    return roundToInt32(zpos) / 10 + 3;
}

int aktchar(const LevelRecord& level, const RunnerState& runner) {
    // Rows before the first one (far behind the start) have no tile, like those past the end.
    return tileAt(level.lines[static_cast<std::size_t>(aktx(runner))],
                  static_cast<std::int64_t>(tileRow(runner.zpos)) - 1);
}

float floorHeight(int tile) {
    return tileKind(tile).floor;
}

float bhoehe(const LevelRecord& level, const RunnerState& runner) {
    return floorHeight(aktchar(level, runner));
}

bool inTunnel(const LevelRecord& level, const RunnerState& runner) {
    return insideTunnel(aktchar(level, runner), runner.ypos);
}

bool onGround(const LevelRecord& level, const RunnerState& runner) {
    return runner.ypos == bhoehe(level, runner) || inTunnel(level, runner);
}

bool jumpingLevel(const LevelRecord& level) {
    return static_cast<double>(level.grav) < kJumpGravLimit;
}

bool jumpMayStart(const LevelRecord& level, const RunnerState& runner) {
    return runner.ypos == bhoehe(level, runner) && jumpingLevel(level);
}

void testx(const LevelRecord& level, RunnerState& runner) {
    const float d = runner.xspeed;
    const float x0 = runner.xpos;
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
        runner.xpos = single(runner.xpos - 0.3 * s);
    }
}

} // namespace tarvel
