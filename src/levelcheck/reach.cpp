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

#include "common/numeric.h"
#include "game/motion_limits.h"
#include "levels/tile.h"
#include "levels/track.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace tarvel::levelcheck {

namespace {

constexpr double kRowLength = 10;       // zpos per tile row
constexpr double kZMargin = 1;          // zpos, for the rounding of a flight's sum of moves
constexpr double kTimeMargin = 1e-3;    // relative, for the rounding of yspeed and ypos
constexpr double kCountedMargin = 0.05; // zpos, where a flight's frames are counted exactly
constexpr double kSpeedSlack = 1e-4;    // relative, for the rounding of zspeed's sums
// What a frame in the air adds to zspeed per frametime at most: Up and a pad's stick.
constexpr double kAirGain = 0.2;
constexpr float kStartZpos = 10; // RunRules::startPosition
constexpr double kGapFloor = -5; // the floor of empty space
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

    // The furthest a frame moves, at the top speed.
    double step() const { return step_; }
    double frametime() const { return frametime_; }

    // The highest a run can be after touching a floor of this height.
    double top(double floor) const { return floor + lift_ + rise_ * rise_ / (2 * grav_); }

    // How far past the place where it last stood on a floor of height `from`, at a speed of
    // at most `speed` there, a run can still reach a floor of height `floor`; below 0 when it
    // never can. The frames it can stay at `floor` or above are counted as the game counts
    // them; in the air only Up and a pad's stick speed it up (a booster acts on its floor).
    double reach(double from, double floor, double speed, double zMax) {
        const long long frames = airFrames(from, floor);
        if (frames < 0) {
            return -1;
        }
        if (frames == kUncounted) {
            const double peak = top(from);
            const double air = (rise_ + std::sqrt(2 * grav_ * (peak - floor))) / grav_;
            return motion::kMaxZspeed * (air * (1 + kTimeMargin) + frametime_) + kZMargin;
        }
        // The speed of frame i is at most speed + i x the air's gain, and never above the cap.
        const double gain = kAirGain * frametime_;
        const auto n = static_cast<double>(frames);
        const double uncapped = std::clamp(std::floor((motion::kMaxZspeed - speed) / gain), 0.0, n);
        const double moves = uncapped * speed + gain * uncapped * (uncapped + 1) / 2 +
                             (n - uncapped) * motion::kMaxZspeed;
        // Each frame's sum is rounded to a float: half a unit in the last place of the largest
        // zpos, at most; and a twentieth of a unit besides, though the count is exact.
        const double ulp = std::ldexp(1.0, std::ilogb(std::max(zMax, 1.0)) - 23);
        return frametime_ * moves * (1 + kSpeedSlack) + n * ulp + kCountedMargin;
    }

  private:
    static constexpr long long kUncounted = -2;
    static constexpr long long kMostFrames = 200'000;

    // The frames after the last one a run stands on a floor of height `from` in which it can
    // move on and still be at `floor` or above at the motion step (its height at the end of the
    // frame before): with a jump in that last frame, the highest flight there is (a jump lifts
    // it at once and sets its upward speed; a fall from the edge, the only way off in a level
    // too heavy to jump in, starts at the floor with no upward speed). -1 when it never can,
    // kUncounted when the flight lasts too long to count it.
    long long airFrames(double from, double floor) {
        const auto key = std::make_pair(from, floor);
        if (const auto known = counted_.find(key); known != counted_.end()) {
            return known->second;
        }
        const auto ft = static_cast<float>(frametime_);
        float y = static_cast<float>(from);
        float vy = 0;
        if (rise_ > 0) {
            // The jump's frame: lifted and thrown up, then its own step of the fall.
            y = single(static_cast<double>(y) + motion::kJumpLift);
            vy = motion::kJumpSpeed;
            vy = single(static_cast<double>(vy) - grav_ * static_cast<double>(ft));
            y = single(static_cast<double>(y) + static_cast<double>(ft) * vy);
        }
        long long last = static_cast<double>(y) >= floor ? 0 : -1;
        for (long long n = 1; n < kMostFrames; ++n) {
            vy = single(static_cast<double>(vy) - grav_ * static_cast<double>(ft));
            y = single(static_cast<double>(y) + static_cast<double>(ft) * vy);
            if (static_cast<double>(y) >= floor) {
                last = n;
            } else if (vy < 0) {
                return counted_[key] = last < 0 ? -1 : last + 1;
            }
        }
        return counted_[key] = kUncounted;
    }

    std::map<std::pair<double, double>, long long> counted_;
    double grav_;
    double frametime_;
    double lift_ = 0;
    double rise_ = 0;
    double step_ = 0;
};

// The fastest a run can be in each row (see the speed step above), from the start.
class SpeedBound {
  public:
    SpeedBound(const LevelRecord& level, double frametime, int startRow, int lastRow)
        : startRow_(startRow) {
        const auto gain = [&](int row) {
            const bool boost =
                std::any_of(level.lines.begin(), level.lines.end(), [&](const std::string& lane) {
                    return tileKind(tileAt(lane, row - 1)).effect == TileEffect::Boost;
                });
            return kKeyGain + kPadGain + (boost ? kBoostGain : 0);
        };
        double most = kKeyGain + kPadGain;
        for (int row = startRow; row <= lastRow + 1; ++row) {
            most = std::max(most, gain(row));
        }
        const double lead = most * frametime;
        double twiceWork = 0;
        for (int row = startRow; row <= lastRow; ++row) {
            twiceWork += 2 * kRowLength * std::max(gain(row), gain(row + 1));
            const double v = (lead + std::sqrt(lead * lead + 4 * twiceWork)) / 2;
            top_.push_back(std::min(motion::kMaxZspeed, v * (1 + kSpeedMargin) + kSpeedMargin));
        }
    }

    double at(int row) const {
        if (top_.empty()) {
            return motion::kMaxZspeed;
        }
        const auto i = static_cast<std::size_t>(
            std::clamp(row - startRow_, 0, static_cast<int>(top_.size()) - 1));
        return top_[i];
    }

  private:
    // What a frame adds to zspeed per frametime: Up, a pad's stick and a booster.
    static constexpr double kKeyGain = 0.1;
    static constexpr double kPadGain = 0.1;
    static constexpr double kBoostGain = 0.15;
    static constexpr double kSpeedMargin = 1e-3;
    int startRow_;
    std::vector<double> top_; // by row from the start row
};

// A floor of a row a run may touch: its height, and whether standing on it kills.
struct Floor {
    double height;
    bool deadly;
};

// The floors of a row a run may touch, highest first: every floor at 0 or above, the inside of
// a tunnel, and empty space when a jump from it can rise above 0.
std::vector<Floor> touchableFloors(const LevelRecord& level, int row, bool gapTouchable) {
    std::vector<Floor> floors;
    for (const std::string& lane : level.lines) {
        const int tile = tileAt(lane, row - 1);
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
