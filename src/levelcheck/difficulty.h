#pragma once
// How hard a winning run is to repeat: the run is first stripped of key changes the win does
// not need, then played many times with every remaining key change moved a little, at random,
// earlier or later, as a player's hands would. The share of those shaken runs that still win
// is the run's tolerance; a level's difficulty figure is the share that fails.

#include "levelcheck/inputs.h"
#include "levels/level.h"

#include <cstdint>

namespace tarvel::levelcheck {

// The same run with every key change dropped that the win survives without (one at a time,
// from the start: each change is taken back to the keys held before it, or forward to the
// keys held after it).
Inputs simplify(const LevelRecord& level, int msPerFrame, const Inputs& inputs);

// Plays the keys; when they end before the win, the last keys (without Space) stay held for up
// to two more seconds.
bool winsWith(const LevelRecord& level, int msPerFrame, const Inputs& inputs);

struct Tolerance {
    int trials = 0;
    int wins = 0;
    int changes = 0; // key changes in the run that was shaken
};

// `trials` shaken copies of the run, each key change moved by a whole number of frames drawn
// evenly from -jitterMs to +jitterMs (kept in order), from a fixed seed.
Tolerance shake(const LevelRecord& level, int msPerFrame, const Inputs& inputs, int trials,
                int jitterMs, std::uint32_t seed);

} // namespace tarvel::levelcheck
