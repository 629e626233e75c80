#pragma once
// A second opinion on the checker's proof, for tiny levels: every combination of the five keys
// in every frame, played with the game's own frames, where two runner states are taken as one
// only when every field that moves the runner is bit for bit the same. It shares nothing with
// the checker's search but the simulator, so where it decides, its verdict is the level's.

#include "levels/level.h"
#include "replay/key_runs.h"

#include <cstddef>

namespace tarvel::levelcheck::crosscheck {

enum class Exhaustive {
    Won,    // a run wins: its keys are in the result
    Lost,   // every state any run can reach was played, and none wins
    TooBig, // more states than the cap: nothing is known
};

struct ExhaustiveResult {
    Exhaustive end = Exhaustive::TooBig;
    Inputs keys;            // the winning run's keys, the win in the last frame
    std::size_t states = 0; // distinct states played
};

ExhaustiveResult exhaustiveSearch(const LevelRecord& level, int msPerFrame, std::size_t stateCap);

} // namespace tarvel::levelcheck::crosscheck
