#pragma once
// The lanes a run can be in, row by row, for the reach bound (levelcheck/reach.h): a lane whose
// floor is higher than any run can be in that row, and that is no tunnel, is a wall no run
// enters, neither from the side nor from the row before. So a run kept between two such walls
// stays in its lanes, whatever lies beside them.
//
// Why it is sound, from the rules (src/game/motion.cpp, effects.cpp, src/levels/track.cpp):
// - xpos changes only by the sideways step (testx) and a pusher's floor effect. The step is
//   refused when the floor 0.3 beyond the new place is higher than the runner (and it is not a
//   tunnel it may enter), and it is shorter than a lane (|xspeed| <= sqrt(7) / 4), so it never
//   steps over a lane or into a wall.
// - A pusher moves xpos by at most a twenty-fifth of a lane, unchecked: it can put the runner
//   into a wall beside it, just over the edge. From there it goes on forward (or dies, or steps
//   back out); it cannot cross the wall.
// - A frame moves forward first and steps sideways after, so a run may pass a wall's first row
//   by stepping into a lane beside it in the frame that reached it: the lanes a run can enter a
//   row in are the open lanes of those it was in, and of the ones beside them.
// - Lane 0 lies on both sides of the track, beyond lanes 1 and 7; a run gets from one side to
//   the other only across the track, so the two sides are told apart.

#include "levels/level.h"

#include <array>
#include <cstddef>

namespace tarvel::levelcheck {

class LaneReach {
  public:
    // The runner starts in lane 4 (xpos 0).
    explicit LaneReach(const LevelRecord& level);

    // Goes on to `row` (each row once, from the start row on), where no run is higher than
    // `height`: the open lanes a run can get to there. False when there is none.
    bool enter(int row, double height);
    // Enters the same row again, from the same lanes, now that runs can be higher there: a run
    // that climbed onto a block of the row may jump from it beside a higher one.
    void raise(int row, double height);

    // A run can be in this lane of the level (0 to 7; lane 0 on either side) in the row entered.
    bool reachable(std::size_t lane) const;

  private:
    // Lane 0 on the left, lanes 1 to 7, lane 0 on the right.
    static constexpr std::size_t kPlaces = 9;
    using Places = std::array<bool, kPlaces>;

    bool wall(std::size_t place, int row, double height) const;
    bool spread(int row, double height);

    const LevelRecord& level_;
    Places in_{};     // where a run can be in the row entered last
    Places pushed_{}; // walls beside them a pusher can put a run into
    bool started_ = false;
    Places before_{}; // in_ and pushed_ of the row before the one entered last
    Places pushedBefore_{};
    bool startedBefore_ = false;
};

} // namespace tarvel::levelcheck
