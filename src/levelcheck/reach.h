#pragma once
// How far a run can get at all, from the rules alone and without playing: a sound upper bound
// that lets the search give up where no run can pass, instead of spending a frame budget.
//
// The bound follows the runner's height. It rises only by a jump, which needs it standing
// exactly on a floor; everything else (gravity, landing, walking, the tiles' effects) keeps or
// lowers it. From a floor of height h its height can therefore never exceed h plus the jump's
// lift and rise, and its time in the air before it is below the floor of any tile it can land
// on is bounded too; with the forward speed capped, so is the distance it flies. Going row by
// row, the bound notes the highest floor a run can touch in each row (a floor no higher than
// the runs arriving there can be), how far a run can fly from there, and the rows that stop
// every run (a row of blocks all higher than a run there can be). Where the flights from every
// floor a run can touch end before the win, the level cannot be won.

#include "levels/level.h"

namespace tarvel::levelcheck {

struct ReachBound {
    // The last row (from 1) where a run can touch a floor; 0 when even the start is not one.
    int lastFloorRow = 0;
    // The win is out of reach of every run.
    bool winOutOfReach = false;
    // A row of blocks that stops every run, 0 when none does before the flights end.
    int wallRow = 0;
    // The wall stops the runs only in the lanes they can reach (levelcheck/reach_lanes.h):
    // beside them, out of their reach, the row has lower floors.
    bool lanesClosed = false;
    // With the win out of reach: the row from which on no run can reach a floor (the wall, or
    // the row after the last floor a run can touch); else 0.
    int impassableRow = 0;
    // Without a wall, the rows after the last floor a run can touch up to the next row with a
    // floor at 0 or above in any lane (or the win), when all of them are empty space in every
    // lane: a gap longer than any jump. 0 when they are not all empty (the floors beyond are
    // too high to reach, or lie behind deadly floor the runner cannot stand on).
    int gapFirstRow = 0;
    int gapLastRow = 0;
    // Without a wall or such a gap: the row from which on no run reaches a floor, when every
    // floor there is a block (the rest empty space), 0 otherwise.
    int blocksRow = 0;
};

ReachBound reachOf(const LevelRecord& level, int msPerFrame);

} // namespace tarvel::levelcheck
