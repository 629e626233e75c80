// Why each step of the bound is sound, from the rules in src/game (motion.cpp, effects.cpp,
// run.cpp) and src/levels/track.cpp:
//
// - Forward: zspeed is clamped to 0 .. kMaxZspeed after every change in a motion step, and a
//   frame moves zpos by frametime x zspeed, so by at most kMaxZspeed x frametime. zpos never
//   grows otherwise (a bump only takes back the frame's move).
// - Up: yspeed is set to kJumpSpeed by a jump, never raised otherwise (gravity lowers it, a
//   landing sets 0), so it is never above kJumpSpeed (0 where the gravity forbids jumps). A
//   jump needs ypos exactly on the floor under the runner and adds kJumpLift. In the air a
//   frame lowers yspeed by grav x frametime, then adds frametime x yspeed to ypos; with
//   E = ypos + max(yspeed, 0)^2 / (2 grav) that never raises E (it loses grav x frametime^2 / 2
//   while yspeed is positive), and a landing sets ypos to a floor below the height it fell
//   from. So after touching a floor of height h the runner is never higher than
//   top(h) = h + kJumpLift + kJumpSpeed^2 / (2 grav) until it touches a floor again.
// - Time in the air: after m frames in the air the height is at most that of the smooth throw
//   from the same state at time m x frametime (the frame's step rounds the throw down by
//   grav x frametime^2 x m / 2), and the smooth throw of energy E with upward speed at most
//   kJumpSpeed is below height 0 after (kJumpSpeed + sqrt(2 grav E)) / grav. Every floor a run
//   can land on or walk over is at 0 or above (empty space is at -5 and kills), and a run that
//   is below the floor under it at the end of a frame has crashed, bumped back, or is inside
//   a tunnel at exactly 0. So from its last touch of a floor to the frame that reaches the
//   next floor, a run flies at most kMaxZspeed x (that time + one frame).
// - A runner below height 0 over empty space never gets up again: it cannot jump (it is not
//   on a floor; the floor there kills) unless a jump from -5 could rise above 0, which low
//   gravity allows; then empty space counts as a floor it can touch.
// - A row where every lane's floor is higher than any run arriving there can be, and which has
//   no tunnel, stops every run: a frame cannot step over a whole row while
//   kMaxZspeed x frametime is shorter than one, so some frame ends in that row, below its
//   floor: a crash, or a bump back.
// Every number keeps a margin for the rounding of the game's single-precision sums.

#include "levelcheck/reach.h"

#include "common/numeric.h"
#include "game/motion_limits.h"
#include "levels/tile.h"
#include "levels/track.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvel::levelcheck {

namespace {

constexpr double kRowLength = 10;    // zpos per tile row
constexpr double kZMargin = 1;       // zpos, for the rounding of a flight's sum of moves
constexpr double kTimeMargin = 1e-3; // relative, for the rounding of yspeed and ypos
constexpr float kStartZpos = 10;     // RunRules::startPosition
constexpr double kGapFloor = -5;     // the floor of empty space
// The three rows of no tile between the end of lane 0 and the win (winTest).
constexpr int kRowsToWin = 4;

// The zpos that tileRow puts in a row: round half to even, so a row runs from 10 (row - 3)
// - 0.5 to just before 10 (row - 3) + 9.5.
double rowStart(int row) {
    return kRowLength * (row - 3) - 0.5;
}
double rowEnd(int row) {
    return kRowLength * (row - 3) + kRowLength - 0.5;
}

class Flights {
  public:
    Flights(const LevelRecord& level, int msPerFrame)
        : grav_(static_cast<double>(level.grav)),
          frametime_(static_cast<double>(single(msPerFrame / 100.0))) {
        const bool jumps = jumpingLevel(level);
        lift_ = jumps ? motion::kJumpLift : 0;
        rise_ = jumps ? static_cast<double>(motion::kJumpSpeed) : 0;
        step_ = motion::kMaxZspeed * frametime_;
    }

    // A bound at all: gravity pulls down, and a frame moves less than a row.
    bool bounded() const {
        return grav_ > 0 && std::isfinite(grav_) && step_ + kZMargin < kRowLength;
    }

    // The highest a run can be after touching a floor of this height.
    double top(double floor) const { return floor + lift_ + rise_ * rise_ / (2 * grav_); }

    // How far past the place where it touched a floor at `top`'s height a run can still reach
    // a floor at 0 or above; below 0 when it never can.
    double reach(double topHeight) const {
        if (topHeight < 0) {
            return -1;
        }
        const double air = (rise_ + std::sqrt(2 * grav_ * topHeight)) / grav_;
        return motion::kMaxZspeed * (air * (1 + kTimeMargin) + frametime_) + kZMargin;
    }

  private:
    double grav_;
    double frametime_;
    double lift_ = 0;
    double rise_ = 0;
    double step_ = 0;
};

// The floors of a row a run may touch, highest first: every floor at 0 or above, the inside of
// a tunnel, and empty space when a jump from it can rise above 0.
std::vector<double> touchableFloors(const LevelRecord& level, int row, bool gapTouchable) {
    std::vector<double> floors;
    for (const std::string& lane : level.lines) {
        const TileKind& kind = tileKind(tileAt(lane, row - 1));
        if (kind.floor >= 0 || gapTouchable) {
            floors.push_back(static_cast<double>(kind.floor));
        }
        if (kind.tunnel) {
            floors.push_back(0);
        }
    }
    std::sort(floors.rbegin(), floors.rend());
    return floors;
}

// The highest floor of the row no higher than `height`, raised again while touching it lets a
// run rise to a higher floor of the same row; false when there is none.
bool highestTouch(const Flights& flights, const std::vector<double>& floors, double height,
                  double& touched) {
    bool any = false;
    for (bool raised = true; raised;) {
        raised = false;
        for (const double floor : floors) {
            if (floor <= height && (!any || floor > touched)) {
                touched = floor;
                any = true;
                height = std::max(height, flights.top(floor));
                raised = true;
                break;
            }
        }
    }
    return any;
}

// A row with no floor a run arriving at `height` or lower could be on, and no tunnel.
bool stopsEveryRun(const LevelRecord& level, int row, double height) {
    for (const std::string& lane : level.lines) {
        const TileKind& kind = tileKind(tileAt(lane, row - 1));
        if (kind.tunnel || static_cast<double>(kind.floor) <= height) {
            return false;
        }
    }
    return true;
}

struct Touch {
    double reachEnd; // the furthest zpos where a flight from it can reach a floor
    double top;      // the highest a run can be on it
};

} // namespace

ReachBound reachOf(const LevelRecord& level, int msPerFrame) {
    ReachBound bound;
    const Flights flights(level, msPerFrame);
    if (!flights.bounded()) {
        return bound;
    }
    const bool gapTouchable = flights.top(kGapFloor) >= 0;
    const int startRow = tileRow(kStartZpos);
    const int winRow = static_cast<int>(level.lines[0].size()) + kRowsToWin;
    RunnerState start;
    start.zpos = kStartZpos;
    std::vector<Touch> touches;
    for (int row = startRow; row < winRow; ++row) {
        // How high a run can be here: the tops of the floors whose flights reach this row.
        std::erase_if(touches, [&](const Touch& t) { return t.reachEnd < rowStart(row); });
        double height = -1e9;
        for (const Touch& t : touches) {
            height = std::max(height, t.top);
        }
        bool arriving = !touches.empty();
        if (row == startRow) {
            height = std::max(height, static_cast<double>(bhoehe(level, start)));
            arriving = true;
        }
        if (!arriving) {
            break;
        }
        if (stopsEveryRun(level, row, height)) {
            bound.wallRow = row;
            break;
        }
        double touched = 0;
        if (highestTouch(flights, touchableFloors(level, row, gapTouchable), height, touched)) {
            const double top = flights.top(touched);
            touches.push_back(Touch{rowEnd(row) + flights.reach(top), top});
            bound.lastFloorRow = row;
        }
    }
    // Flights from the last floors may still reach the win, unless a row stops them first.
    const bool flownToWin = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) {
        return t.reachEnd >= rowStart(winRow);
    });
    bound.winOutOfReach = bound.wallRow > 0 || !flownToWin;
    if (bound.winOutOfReach) {
        bound.impassableRow =
            bound.wallRow > 0 ? bound.wallRow : std::max(bound.lastFloorRow + 1, startRow);
    }
    return bound;
}

} // namespace tarvel::levelcheck
