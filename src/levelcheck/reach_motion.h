#pragma once
// The two halves of the reach bound (levelcheck/reach.h) that follow the runner's own motion: how
// long and how far a flight from a floor can go, counted with the game's single-precision
// steps, and how fast a run can be in each row. Why each is sound is told in reach.cpp; only
// reach.cpp includes this.

#include "common/numeric.h"
#include "game/motion_limits.h"
#include "levels/level.h"
#include "levels/tile.h"
#include "levels/track.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tarvel::levelcheck::reach_motion {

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
inline double rowStart(int row) {
    return kRowLength * (row - 3) - 0.5;
}
inline double rowEnd(int row) {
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

} // namespace tarvel::levelcheck::reach_motion
