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
//   grav x frametime^2 x m / 2), and the smooth throw with upward speed at most kJumpSpeed
//   that can rise to `top` is below height f after (kJumpSpeed + sqrt(2 grav (top - f))) /
//   grav. To touch a floor of height f (land on it, walk onto it) a run must be at f or above
//   at the end of the frame before. So from its last touch of a floor to the frame that
//   touches one of height f, a run flies at most kMaxZspeed x (that time + one frame). The
//   same holds with f = 0 for the end of any frame over a floor, since a run below the floor
//   under it at the end of a frame has crashed, bumped back, or is inside a tunnel at 0.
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

    // How far past the end of the row where it touched a floor, with `top` the highest it can
    // be, a run can still reach a floor of height `floor`; below 0 when it never can.
    double reach(double topHeight, double floor) const {
        if (topHeight < floor) {
            return -1;
        }
        const double air = (rise_ + std::sqrt(2 * grav_ * (topHeight - floor))) / grav_;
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

// The lowest floor of the rows from `first` to before `end`.
double lowestFloor(const LevelRecord& level, int first, int end) {
    double lowest = 0;
    for (int row = first; row < end; ++row) {
        for (const std::string& lane : level.lines) {
            lowest = std::min(lowest, static_cast<double>(tileKind(tileAt(lane, row - 1)).floor));
        }
    }
    return lowest;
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

// A floor a run touched: the end of its row and the highest the run can be after it.
struct Touch {
    double rowEnd;
    double top;
};

class TouchRows {
  public:
    TouchRows(const Flights& flights, double lowestFloor)
        : flights_(flights), lowestFloor_(lowestFloor) {}

    void add(const Touch& touch) { touches_.push_back(touch); }

    // Forgets the touches from which no run reaches this row or a later one on a floor; false
    // when none is left.
    bool arrive(int row) {
        std::erase_if(touches_, [&](const Touch& t) { return !reaches(t, lowestFloor_, row); });
        return !touches_.empty();
    }

    // The highest a run at or above height 0 can be in this row.
    double height(int row) const {
        double h = -1;
        for (const Touch& t : touches_) {
            if (reaches(t, 0, row)) {
                h = std::max(h, t.top);
            }
        }
        return h;
    }

    // Whether a run can touch a floor of this height in this row.
    bool touchable(double floor, int row) const {
        return std::any_of(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return reaches(t, floor, row); });
    }

    // The highest floor of the row a run can touch, the touches of the row itself included
    // (from one floor a jump may reach a higher one beside it); false when there is none.
    bool highestTouch(const std::vector<double>& floors, int row, double& touched) {
        bool any = false;
        for (bool raised = true; raised;) {
            raised = false;
            for (const double floor : floors) {
                if (any && floor <= touched) {
                    break;
                }
                if (touchable(floor, row)) {
                    touched = floor;
                    any = true;
                    add(Touch{rowEnd(row), flights_.top(floor)});
                    raised = true;
                    break;
                }
            }
        }
        return any;
    }

  private:
    bool reaches(const Touch& t, double floor, int row) const {
        return t.top >= floor && t.rowEnd + flights_.reach(t.top, floor) >= rowStart(row);
    }

    const Flights& flights_;
    double lowestFloor_;
    std::vector<Touch> touches_;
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
    TouchRows touches(flights, gapTouchable ? kGapFloor : 0);
    // The runner starts standing on its floor.
    touches.add(Touch{rowEnd(startRow), flights.top(bhoehe(level, start))});
    bool flownToWin = false;
    for (int row = startRow; row <= winRow; ++row) {
        if (!touches.arrive(row)) {
            break;
        }
        // The frame that wins starts from a row before the win, alive: at or above the
        // lowest floor of those rows.
        if (row == winRow) {
            flownToWin =
                touches.touchable(lowestFloor(level, winRow - kRowsToWin + 1, winRow), row);
            break;
        }
        if (stopsEveryRun(level, row, touches.height(row))) {
            bound.wallRow = row;
            break;
        }
        double touched = 0;
        if (touches.highestTouch(touchableFloors(level, row, gapTouchable), row, touched)) {
            bound.lastFloorRow = row;
        }
    }
    bound.winOutOfReach = bound.wallRow > 0 || !flownToWin;
    if (bound.winOutOfReach) {
        bound.impassableRow =
            bound.wallRow > 0 ? bound.wallRow : std::max(bound.lastFloorRow + 1, startRow);
    }
    return bound;
}

} // namespace tarvel::levelcheck
