#include "levelcheck/beam_state.h"

#include "levels/track.h"

#include <algorithm>
#include <cmath>

namespace tarvel::levelcheck {

namespace {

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
    return footing(level, r).inAir;
}

StateKeys keysOf(const LevelRecord& level, const RunnerState& r) {
    const bool air = inAir(level, r);
    std::uint64_t h = 0;
    if (air) {
        h = mix(h, quantum(r.zpos, 1.0));
    }
    h = mix(h, quantum(r.xpos, 0.1));
    h = mix(h, quantum(r.ypos, 0.1));
    h = mix(h, quantum(r.zspeed, 0.1));
    h = mix(h, quantum(r.xspeed, 0.02));
    h = mix(h, quantum(r.yspeed, 0.05));
    return {h, air ? h : mix(h, quantum(r.zpos, 1.0))};
}

int stateKind(const LevelRecord& level, const RunnerState& r) {
    const int speed = std::clamp(static_cast<int>(r.zspeed * 2), 0, kSpeeds - 1);
    const int vertical =
        inAir(level, r) ? 1 + std::clamp(static_cast<int>((r.yspeed + 0.6f) / 0.15f), 0, 8) : 0;
    return (speed * kVerticals + vertical) * 8 + aktx(r);
}

// A runner beside the track can only hope to float back, and one below the floor of its own
// tile (not in a tunnel) only bumps against it: such states come after all others.
float score(const LevelRecord& level, const RunnerState& r) {
    const bool beside = aktx(r) == 0;
    const bool againstBlock = r.ypos < bhoehe(level, r) && !inTunnel(level, r);
    return beside || againstBlock ? r.zpos - 1e6f : r.zpos;
}

// Below the base floor over empty space nothing can be reached any more: every tile but empty
// space has its floor at 0 or above, so the fall ends at the bottom.
bool lost(const LevelRecord& level, const RunnerState& r) {
    return footing(level, r).lost;
}

Footing footing(const LevelRecord& level, const RunnerState& r) {
    const float floor = bhoehe(level, r);
    return {r.ypos > floor, r.ypos < 0 && floor < 0};
}

} // namespace tarvel::levelcheck
