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
// - Time in the air: from the last frame a run stands on a floor of height h, the highest
//   flight is a jump in that very frame (a fall from the edge starts lower and never rises; a
//   jump from an earlier frame starts no further ahead). Its heights frame by frame are those
//   the game computes, in the same single-precision steps, so the frames after which it is
//   still at f or above, and can move on over a floor of height f without running into it, are
//   counted exactly; in each it moves at most frametime x the top speed, and each sum is
//   rounded by at most half a unit in the last place of zpos. (A flight too long to count falls
//   back on the smooth throw: after m frames in the air the height is at most that of the
//   throw at time m x frametime, which is below f after (kJumpSpeed + sqrt(2 grav (top - f)))
//   / grav.) The same holds with f = 0 for the end of any frame over a floor, since a run
//   below the floor under it at the end of a frame has crashed, bumped back, or is inside a
//   tunnel at 0.
// - A runner below height 0 over empty space never gets up again: it cannot jump (it is not
//   on a floor; the floor there kills) unless a jump from -5 could rise above 0, which low
//   gravity allows; then empty space counts as a floor it can touch.
// - Speed: a frame adds at most frametime x 0.1 for Up, as much again for a pad's stick pushed
//   fully forward (its reading is 0 to 65535 and its centre the reading at the run's start, so
//   the deflection ratio is at least -1) and frametime x 0.15 on a booster. With A the most a
//   frame adds and a its own addition, v^2 - A frametime v grows in a frame by at most
//   2 a x the frame's move (the move that brought the runner onto the tile that gave a), and
//   never grows where the speed falls, so from the start at speed 0 a run at zpos z is no faster
//   than the root of v^2 - A frametime v = 2 x (the sum of a's bound over the way there). Each
//   row's bound is that of its own tiles and the next row's, since a move may cross a row's end.
// - Deadly floor: standing on it kills in the frame's tile effect, which comes after the jump,
//   so a run can take off from a deadly tile only in the frame that walked it onto one: within
//   one frame's move of the row's start. It lands on one only to die.
// - A row where every lane's floor is higher than any run arriving there can be, and which has
//   no tunnel, stops every run: a frame cannot step over a whole row while
//   kMaxZspeed x frametime is shorter than one, so some frame ends in that row, below its
//   floor: a crash, or a bump back.
// Every number keeps a margin for the rounding of the game's single-precision sums.

#include "levelcheck/reach.h"

#include "levelcheck/reach_lanes.h"
#include "levelcheck/reach_motion.h"

#include "levels/tile.h"
#include "levels/track.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvel::levelcheck {

namespace {

using namespace reach_motion;

// A floor of a row a run may touch: its height, and whether standing on it kills.
struct Floor {
    double height;
    bool deadly;
};

// The floors of a row a run may touch, highest first: every floor at 0 or above, the inside of
// a tunnel, and empty space when a jump from it can rise above 0, in the lanes a run can be in.
std::vector<Floor> touchableFloors(const LevelRecord& level, int row, bool gapTouchable,
                                   const LaneReach& lanes) {
    std::vector<Floor> floors;
    for (std::size_t l = 0; l < level.lines.size(); ++l) {
        if (!lanes.reachable(l)) {
            continue;
        }
        const int tile = tileAt(level.lines[l], row - 1);
        const TileKind& kind = tileKind(tile);
        if (kind.floor >= 0 || gapTouchable) {
            floors.push_back(Floor{static_cast<double>(kind.floor), isDeadly(tile)});
        }
        if (kind.tunnel) {
            floors.push_back(Floor{0, false});
        }
    }
    std::sort(floors.begin(), floors.end(), [](const Floor& a, const Floor& b) {
        return a.height != b.height ? a.height > b.height : !a.deadly && b.deadly;
    });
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
    double rowEnd; // the furthest it stood there
    double floor;
    double top;
    double speed; // the fastest it can be there
};

class TouchRows {
  public:
    TouchRows(Flights& flights, const SpeedBound& speeds, double lowestFloor, double zMax)
        : flights_(flights), speeds_(speeds), lowestFloor_(lowestFloor), zMax_(zMax) {}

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
    // (from one floor a jump may reach a higher one beside it); false when there is none. A
    // deadly floor is left only from the start of its row, and only a safe one lets a run
    // stand there.
    bool highestTouch(const std::vector<Floor>& floors, int row, double& touched) {
        bool any = false;
        bool anyDeadly = false;
        double deadlyTouched = 0;
        for (bool raised = true; raised;) {
            raised = false;
            for (const Floor& floor : floors) {
                const double& best = floor.deadly ? deadlyTouched : touched;
                const bool seen = floor.deadly ? anyDeadly : any;
                // A deadly floor is stood on only by walking onto it from a safe one as high.
                const bool walkedOnto =
                    !floor.deadly || std::find(safeBefore_.begin(), safeBefore_.end(),
                                               floor.height) != safeBefore_.end();
                if ((seen && floor.height <= best) || !walkedOnto ||
                    !touchable(floor.height, row)) {
                    continue;
                }
                (floor.deadly ? deadlyTouched : touched) = floor.height;
                (floor.deadly ? anyDeadly : any) = true;
                const double leftFrom =
                    floor.deadly ? rowStart(row) + flights_.step() + kZMargin : rowEnd(row);
                add(Touch{leftFrom, floor.height, flights_.top(floor.height), speeds_.at(row)});
                raised = true;
                break;
            }
        }
        // The safe floors a run can stand on in this row, for the deadly ones of the next.
        safeBefore_.clear();
        for (const Floor& floor : floors) {
            if (!floor.deadly && touchable(floor.height, row)) {
                safeBefore_.push_back(floor.height);
            }
        }
        return any;
    }

  private:
    bool reaches(const Touch& t, double floor, int row) const {
        if (t.top < floor) {
            return false;
        }
        const double far = flights_.reach(t.floor, floor, t.speed, zMax_);
        return far >= 0 && t.rowEnd + far >= rowStart(row);
    }

    Flights& flights_;
    const SpeedBound& speeds_;
    double lowestFloor_;
    double zMax_;
    std::vector<Touch> touches_;
    std::vector<double> safeBefore_; // safe floors a run can stand on in the row before
};

// Every floor of the row is a block, and it has one at least.
bool allBlocks(const LevelRecord& level, int row) {
    bool block = false;
    for (const std::string& lane : level.lines) {
        const TileKind& kind = tileKind(tileAt(lane, row - 1));
        if (kind.floor >= 0 && (kind.floor == 0 || kind.tunnel)) {
            return false;
        }
        block = block || kind.floor > 0;
    }
    return block;
}

// The gap that ends the flights, when the rows after the last floor are empty in every lane up
// to a row with a floor (or the win).
void noteGap(const LevelRecord& level, ReachBound& bound, int winRow) {
    const int first = bound.impassableRow;
    int row = first;
    for (; row < winRow; ++row) {
        const bool allEmpty =
            std::all_of(level.lines.begin(), level.lines.end(),
                        [&](const std::string& lane) { return isGap(tileAt(lane, row - 1)); });
        if (!allEmpty) {
            break;
        }
    }
    const bool floorAhead =
        row >= winRow ||
        std::any_of(level.lines.begin(), level.lines.end(), [&](const std::string& lane) {
            return tileKind(tileAt(lane, row - 1)).floor >= 0;
        });
    if (row > first && floorAhead) {
        bound.gapFirstRow = first;
        bound.gapLastRow = row - 1;
    }
}

} // namespace

ReachBound reachOf(const LevelRecord& level, int msPerFrame) {
    ReachBound bound;
    Flights flights(level, msPerFrame);
    if (!flights.bounded()) {
        return bound;
    }
    const bool gapTouchable = flights.top(kGapFloor) >= 0;
    const int startRow = tileRow(kStartZpos);
    const int winRow = static_cast<int>(level.lines[0].size()) + kRowsToWin;
    RunnerState start;
    start.zpos = kStartZpos;
    const SpeedBound speeds(level, flights.frametime(), startRow, winRow);
    TouchRows touches(flights, speeds, gapTouchable ? kGapFloor : 0, rowEnd(winRow));
    // The runner starts standing on its floor.
    const double startFloor = bhoehe(level, start);
    touches.add(Touch{rowEnd(startRow), startFloor, flights.top(startFloor), speeds.at(startRow)});
    LaneReach lanes(level);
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
        const double height = touches.height(row);
        if (!lanes.enter(row, height)) {
            bound.wallRow = row;
            bound.lanesClosed = !stopsEveryRun(level, row, height);
            break;
        }
        double touched = 0;
        bool touchedAny = false;
        // Climbing within the row raises the runs there, which may open lanes beside them.
        for (double reached = height, raised = height;; reached = raised) {
            touchedAny = touches.highestTouch(touchableFloors(level, row, gapTouchable, lanes), row,
                                              touched) ||
                         touchedAny;
            raised = touches.height(row);
            if (raised <= reached) {
                break;
            }
            lanes.raise(row, raised);
        }
        if (touchedAny) {
            bound.lastFloorRow = row;
        }
    }
    bound.winOutOfReach = bound.wallRow > 0 || !flownToWin;
    if (bound.winOutOfReach) {
        bound.impassableRow =
            bound.wallRow > 0 ? bound.wallRow : std::max(bound.lastFloorRow + 1, startRow);
        if (bound.wallRow == 0) {
            noteGap(level, bound, winRow);
        }
        if (bound.wallRow == 0 && bound.gapFirstRow == 0 && allBlocks(level, bound.impassableRow)) {
            bound.blocksRow = bound.impassableRow;
        }
    }
    return bound;
}

} // namespace tarvel::levelcheck
