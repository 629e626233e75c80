#pragma once
// How the checker's beam search (levelcheck/search.h) tells runner states apart: the key of
// states that play alike, the kind of a state for spreading the beam, its rank, and whether it
// is already lost.

#include "common/runner_state.h"
#include "levels/level.h"

#include <cstdint>

namespace tarvel::levelcheck {

// The runner is above the floor under it.
bool inAir(const LevelRecord& level, const RunnerState& r);

// The keys of a state, the floor under the runner asked once.
struct StateKeys {
    // States with the same key play alike, and only the one furthest ahead is kept. On the
    // ground the position along the track is left out: the runner ahead can do later whatever
    // the one behind does. In the air it cannot wait, so there the position counts.
    std::uint64_t state = 0;
    // The key with the position along the track counted everywhere: a state that rounds like
    // one the search reached at an earlier step plays as that one did, only later (the level
    // and the rules never change with time).
    std::uint64_t place = 0;
};
StateKeys keysOf(const LevelRecord& level, const RunnerState& r);

// The kind of a state: its speed in half tiles per second, its vertical motion (on the ground,
// or rising or falling how fast) and its lane; 0 to kKinds - 1.
constexpr int kSpeeds = 13;
constexpr int kVerticals = 10;
constexpr int kKinds = kSpeeds * kVerticals * 8;
int stateKind(const LevelRecord& level, const RunnerState& r);

// The rank of a state: how far ahead it is, with runners beside the track or against a block
// after all others.
float score(const LevelRecord& level, const RunnerState& r);

// Below the base floor over empty space nothing can be reached any more.
bool lost(const LevelRecord& level, const RunnerState& r);

// Where the runner is against the floor under it (inAir and lost at once, the floor asked once):
// for every frame the search plays.
struct Footing {
    bool inAir = false;
    bool lost = false;
};
Footing footing(const LevelRecord& level, const RunnerState& r);

} // namespace tarvel::levelcheck
