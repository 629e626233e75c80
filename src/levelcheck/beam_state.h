#pragma once
// How the checker's beam search (levelcheck/search.h) tells runner states apart: the key of
// states that play alike, the kind of a state for spreading the beam, its rank, and whether it
// is already lost.

#include "common/runner_state.h"
#include "levels/level.h"

#include <cstdint>
#include <vector>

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
// With `phases` above 1, ground states also count apart by where they are within one frame's
// move (`frameTime` times their speed, divided into that many parts): of two runs as fast, the
// one behind may reach the next edge at a better point to take off, and a wider beam keeps it.
StateKeys keysOf(const LevelRecord& level, const RunnerState& r, int phases = 1,
                 float frameTime = 0);

// The kind of a state: its speed in half tiles per second, its vertical motion (on the ground,
// or rising or falling how fast) and its lane; 0 to kKinds - 1.
constexpr int kSpeeds = 13;
constexpr int kVerticals = 10;
constexpr int kKinds = kSpeeds * kVerticals * 8;
int stateKind(const LevelRecord& level, const RunnerState& r);

// The rank of a state: how far ahead it is, with runners beside the track or against a block
// after all others.
// With `projectFlights`, a runner in the air counts by where it would come down to the base
// floor at its speed.
float score(const LevelRecord& level, const RunnerState& r, bool projectFlights = false);

// Below the base floor over empty space a runner cannot enter a row with a floor: it falls on
// until it dies at the bottom, unless the win comes first (a runner falling past the end of a
// lane into the rows before the win). It is lost when a row before the win has no empty space
// in any lane, lane 0 included, or when even at the top speed it would reach the bottom before
// the win.
class FallWatch {
  public:
    FallWatch(const LevelRecord& level, int msPerFrame);
    bool lost(const RunnerState& r, float floor) const;

  private:
    // Per tile row (index = row): the first row at or after it with no empty space in any lane.
    std::vector<int> closedFrom_;
    int lastRow_ = 0;  // the last row a runner is over before the win
    double winZ_ = 0;  // below this zpos the win is not yet reached
    double grav_ = 0;  // the level's gravity, when it pulls down
    double frameTime_; // tenths of a second
};

// Where the runner is against the floor under it (in the air, lost), the floor asked once: for
// every frame the search plays.
struct Footing {
    bool inAir = false;
    bool lost = false;
};
Footing footing(const LevelRecord& level, const FallWatch& fall, const RunnerState& r);

} // namespace tarvel::levelcheck
