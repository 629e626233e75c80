#include "levelcheck/beam_state.h"

#include "common/numeric.h"
#include "game/motion_limits.h"
#include "levels/track.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace tarvel::levelcheck {

namespace {

constexpr double kGapBottom = -5; // the floor of empty space

std::uint64_t mix(std::uint64_t h, std::int64_t v) {
    std::uint64_t x = h ^ (static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ull);
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

std::int64_t quantum(float value, double step) {
    const double q = std::floor(static_cast<double>(value) / step);
    // Clamped, so that a runner far out in space still hashes to something defined.
    return static_cast<std::int64_t>(std::clamp(q, -1e15, 1e15));
}

} // namespace

bool inAir(const LevelRecord& level, const RunnerState& r) {
    return r.ypos > bhoehe(level, r);
}

StateKeys keysOf(const LevelRecord& level, const RunnerState& r, int phases, float frameTime) {
    const bool air = inAir(level, r);
    std::uint64_t h = 0;
    if (air) {
        h = mix(h, quantum(r.zpos, 1.0));
    } else if (phases > 1 && r.zspeed > 0 && frameTime > 0) {
        const double move = static_cast<double>(r.zspeed) * frameTime;
        const double within = static_cast<double>(r.zpos) / move;
        h = mix(h, static_cast<std::int64_t>((within - std::floor(within)) * phases));
    }
    // Counting ground states by phase, a beam counts them more coarsely across the track: else
    // the runs that only steered about would take the places of those that differ in phase.
    const bool coarse = phases > 1 && !air;
    h = mix(h, quantum(r.xpos, coarse ? 0.5 : 0.1));
    h = mix(h, quantum(r.ypos, 0.1));
    h = mix(h, quantum(r.zspeed, 0.1));
    h = mix(h, quantum(r.xspeed, coarse ? 0.1 : 0.02));
    h = mix(h, quantum(r.yspeed, 0.05));
    return {h, air ? h : mix(h, quantum(r.zpos, 1.0))};
}

int stateKind(const LevelRecord& level, const RunnerState& r) {
    const int speed = std::clamp(static_cast<int>(r.zspeed * 2), 0, kSpeeds - 1);
    const int vertical =
        inAir(level, r) ? 1 + std::clamp(static_cast<int>((r.yspeed + 0.6f) / 0.15f), 0, 8) : 0;
    return (speed * kVerticals + vertical) * 8 + aktx(r);
}

// A runner beside the track can only hope to float back, one below the floor of its own tile
// (not in a tunnel) only bumps against it, and one below the base floor over empty space only
// falls on: such states come after all others. With `projectFlights` a runner in the air
// counts by where it would come down to the base floor at its speed: of two flights about as
// far ahead, the one with more air left below it gets further, and it is the one to keep where
// the gap is at the edge of a jump.
float score(const LevelRecord& level, const RunnerState& r, bool projectFlights) {
    const float floor = bhoehe(level, r);
    const bool beside = aktx(r) == 0;
    const bool againstBlock = r.ypos < floor && !inTunnel(level, r);
    // Below the base floor over empty space a run can only fall on to the win, if that comes
    // soon enough: it stays a candidate, but after every run that can still land.
    const bool sinking = r.ypos < 0 && floor < 0;
    if (beside || againstBlock || sinking) {
        return r.zpos - 1e6f;
    }
    const auto grav = static_cast<double>(level.grav);
    if (!projectFlights || r.ypos <= floor || r.ypos < 0 || !(grav > 0) || !std::isfinite(grav)) {
        return r.zpos;
    }
    const double vy = r.yspeed;
    const double air = (vy + std::sqrt(vy * vy + 2 * grav * static_cast<double>(r.ypos))) / grav;
    return static_cast<float>(static_cast<double>(r.zpos) + static_cast<double>(r.zspeed) * air);
}

FallWatch::FallWatch(const LevelRecord& level, int msPerFrame)
    // The win comes when zpos rounds to a row past the end of lane 0; tileRow is three ahead.
    : lastRow_(static_cast<int>(level.lines[0].size()) + 3),
      winZ_(10.0 * (static_cast<double>(level.lines[0].size()) + 1) - 1),
      frameTime_(static_cast<double>(single(msPerFrame / 100.0))) {
    const auto grav = static_cast<double>(level.grav);
    grav_ = std::isfinite(grav) && grav > 0 ? grav : 0;
    closedFrom_.assign(static_cast<std::size_t>(lastRow_) + 2, std::numeric_limits<int>::max());
    for (int row = lastRow_; row >= 1; --row) {
        const bool open =
            std::any_of(level.lines.begin(), level.lines.end(),
                        [&](const std::string& lane) { return isGap(tileAt(lane, row - 1)); });
        closedFrom_[static_cast<std::size_t>(row)] =
            open ? closedFrom_[static_cast<std::size_t>(row) + 1] : row;
    }
}

// Every tile but empty space has its floor at 0 or above: below 0 a runner can only fall on
// through empty space, and a row without any is the end of it.
bool FallWatch::lost(const RunnerState& r, float floor) const {
    if (!(r.ypos < 0 && floor < 0)) {
        return false;
    }
    const int next = tileRow(r.zpos) + 1;
    if (next > lastRow_) {
        return false;
    }
    if (closedFrom_[static_cast<std::size_t>(std::max(next, 1))] <= lastRow_) {
        return true;
    }
    if (grav_ <= 0) {
        return false;
    }
    // The frames' steps fall faster than the smooth throw, so its time to the bottom, and a
    // frame more, bound the time left; a tenth of a unit of margin for the rounding.
    const double vy = r.yspeed;
    const double drop = static_cast<double>(r.ypos) - kGapBottom;
    const double tenths = (vy + std::sqrt(std::max(0.0, vy * vy + 2 * grav_ * drop))) / grav_;
    const double reach = motion::kMaxZspeed * (tenths * 1.001 + frameTime_) + 1;
    return static_cast<double>(r.zpos) + reach < winZ_;
}

Footing footing(const LevelRecord& level, const FallWatch& fall, const RunnerState& r) {
    const float floor = bhoehe(level, r);
    return {r.ypos > floor, fall.lost(r, floor)};
}

} // namespace tarvel::levelcheck
