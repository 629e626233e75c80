#include "levelcheck/reach_lanes.h"

#include "levels/tile.h"
#include "levels/track.h"

#include <algorithm>
#include <string>

namespace tarvel::levelcheck {

namespace {

constexpr std::size_t kStartPlace = 4;
constexpr std::size_t kRightZero = 8;

// The level's lane of a place: lane 0 on both sides.
std::size_t laneOf(std::size_t place) {
    return place == kRightZero ? 0 : place;
}

} // namespace

LaneReach::LaneReach(const LevelRecord& level) : level_(level) {
    in_[kStartPlace] = true;
}

bool LaneReach::wall(std::size_t place, int row, double height) const {
    const TileKind& kind = tileKind(tileAt(level_.lines[laneOf(place)], row - 1));
    return !kind.tunnel && static_cast<double>(kind.floor) > height;
}

bool LaneReach::enter(int row, double height) {
    before_ = in_;
    pushedBefore_ = pushed_;
    startedBefore_ = started_;
    return spread(row, height);
}

void LaneReach::raise(int row, double height) {
    in_ = before_;
    pushed_ = pushedBefore_;
    started_ = startedBefore_;
    spread(row, height);
}

bool LaneReach::spread(int row, double height) {
    Places next{};
    for (std::size_t p = 0; p < kPlaces; ++p) {
        if (wall(p, row, height)) {
            continue;
        }
        // The start: the runner stands in its lane. Later: a run comes on from the lane or
        // steps over from one beside it in the frame that brought it into the row.
        const auto was = [&](std::size_t q) { return in_[q] || (started_ && pushed_[q]); };
        next[p] =
            was(p) || (started_ && ((p > 0 && was(p - 1)) || (p + 1 < kPlaces && was(p + 1))));
    }
    started_ = true;
    // Sideways within the row, as far as the walls let it.
    for (bool grown = true; grown;) {
        grown = false;
        for (std::size_t p = 0; p < kPlaces; ++p) {
            const bool besideOne = (p > 0 && next[p - 1]) || (p + 1 < kPlaces && next[p + 1]);
            if (!next[p] && besideOne && !wall(p, row, height)) {
                next[p] = true;
                grown = true;
            }
        }
    }
    pushed_ = Places{};
    for (std::size_t p = 0; p < kPlaces; ++p) {
        if (!next[p]) {
            continue;
        }
        const TileEffect effect = tileKind(tileAt(level_.lines[laneOf(p)], row - 1)).effect;
        if (effect == TileEffect::PushRight && p + 1 < kPlaces) {
            pushed_[p + 1] = true;
        } else if (effect == TileEffect::PushLeft && p > 0) {
            pushed_[p - 1] = true;
        }
    }
    in_ = next;
    return std::any_of(in_.begin(), in_.end(), [](bool in) { return in; });
}

bool LaneReach::reachable(std::size_t lane) const {
    return lane == 0 ? in_[0] || in_[kRightZero] : in_[lane];
}

} // namespace tarvel::levelcheck
