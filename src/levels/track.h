#pragma once
// Where the runner is on the track: the lane under it, the tile under it, the floor height
// there, and the sideways step with collision. The queries read the runner's current zpos and
// xpos; a caller that needs another position sets the field, asks and restores it.

#include "common/numeric.h"
#include "common/runner_state.h"
#include "levels/level.h"
#include "levels/tile.h"

#include <cstddef>
#include <cstdint>

namespace tarvel {

// The queries below are inline: the runner's rules ask them many times a frame, and the level
// checker plays millions of frames.

// Lane number 0 to 7 from xpos; a boundary between lanes belongs to the lane on its left.
inline int aktx(const RunnerState& runner) {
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

// The tile row (1-based character position) that zpos lies over: round half to even, cut to
// tens, plus 3.
inline int tileRow(float zpos) {
    return roundToInt32(zpos) / 10 + 3;
}

// The byte of the tile under the runner (0 to 255), or NoTile past the end of its lane.
inline int aktchar(const LevelRecord& level, const RunnerState& runner) {
    // Rows before the first one (far behind the start) have no tile, like those past the end.
    return tileAt(level.lines[static_cast<std::size_t>(aktx(runner))],
                  static_cast<std::int64_t>(tileRow(runner.zpos)) - 1);
}

// Floor height of a tile byte (or NoTile): digits 1 to 9, "T" 1, "." and " " -5, else 0.
inline float floorHeight(int tile) {
    return tileKind(tile).floor;
}

// Floor height under the runner.
inline float bhoehe(const LevelRecord& level, const RunnerState& runner) {
    return floorHeight(aktchar(level, runner));
}

// The runner is inside a tunnel: at height exactly 0 on a tunnel tile.
bool inTunnel(const LevelRecord& level, const RunnerState& runner);

// The runner stands on the ground: exactly on its floor, or inside a tunnel.
bool onGround(const LevelRecord& level, const RunnerState& runner);

// The level's gravity lets the runner jump at all.
bool jumpingLevel(const LevelRecord& level);

// A jump may start here: the runner stands exactly on its floor in a level that allows jumps.
bool jumpMayStart(const LevelRecord& level, const RunnerState& runner);

// The sideways step by one whole xspeed, blocked by a higher floor 0.3 beyond the new position
// (a tunnel lets a runner at height exactly 0 in). Blocked: xspeed 0, xpos unchanged and
// zspeed loses frametime x 0.1.
void testx(const LevelRecord& level, RunnerState& runner);

} // namespace tarvel
