#pragma once
// Where the runner is on the track: the lane under it, the tile under it, the floor height
// there, and the sideways step with collision. The queries read the runner's current zpos and
// xpos; a caller that needs another position sets the field, asks and restores it.

#include "common/runner_state.h"
#include "levels/level.h"
#include "levels/tile.h"

namespace tarvel {

// Lane number 0 to 7 from xpos; a boundary between lanes belongs to the lane on its left.
int aktx(const RunnerState& runner);

// The byte of the tile under the runner (0 to 255), or NoTile past the end of its lane.
int aktchar(const LevelRecord& level, const RunnerState& runner);

// The tile row (1-based character position) that zpos lies over: round half to even, cut to
// tens, plus 3.
int tileRow(float zpos);

// Floor height of a tile byte (or NoTile): digits 1 to 9, "T" 1, "." and " " -5, else 0.
float floorHeight(int tile);

// Floor height under the runner.
float bhoehe(const LevelRecord& level, const RunnerState& runner);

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
