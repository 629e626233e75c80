#include "crosscheck/exhaustive_search.h"

#include "levelcheck/simulator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace tarvel::levelcheck::crosscheck {

namespace {

// The fields that carry a run from one frame to the next (the frame time is set anew each
// frame, the animation clock never moves the runner, a crashed run is dropped).
struct Key {
    std::array<std::uint32_t, 6> bits;
    bool operator==(const Key&) const = default;
};

Key keyOf(const RunnerState& r) {
    return {{std::bit_cast<std::uint32_t>(r.zpos), std::bit_cast<std::uint32_t>(r.xpos),
             std::bit_cast<std::uint32_t>(r.ypos), std::bit_cast<std::uint32_t>(r.zspeed),
             std::bit_cast<std::uint32_t>(r.xspeed), std::bit_cast<std::uint32_t>(r.yspeed)}};
}

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        std::uint64_t h = 1469598103934665603ull;
        for (const std::uint32_t b : k.bits) {
            h = (h ^ b) * 1099511628211ull;
        }
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

struct Visit {
    RunnerState runner;
    std::uint32_t parent; // index into the visits, or kRoot
    std::uint8_t held;
};
constexpr std::uint32_t kRoot = UINT32_MAX;

// The keys from the start (visit 0) to `last`, then the winning frame's.
Inputs pathTo(const std::vector<Visit>& visits, std::uint32_t last, std::uint8_t winning) {
    Inputs keys{winning};
    for (std::uint32_t i = last; i != 0; i = visits[i].parent) {
        keys.push_back(visits[i].held);
    }
    std::reverse(keys.begin(), keys.end());
    return keys;
}

} // namespace

// Depth first, the keys that speed the runner up tried first, so that a winnable level is
// seldom searched through before its win turns up; a level that cannot be won is searched
// through all the same. Frame 1 has no time step, so the start is searched as a state of its
// own; after it, every frame has the same step, and a state plays the same whenever it comes.
ExhaustiveResult exhaustiveSearch(const LevelRecord& level, int msPerFrame, std::size_t stateCap) {
    ExhaustiveResult result;
    Simulator sim(level, msPerFrame);
    std::vector<Visit> visits{{sim.runner(), kRoot, 0}};
    std::unordered_set<Key, KeyHash> seen;
    std::vector<std::uint32_t> open{0};
    // Up first, then nothing, Down last; each with and without steering and Space.
    std::vector<std::uint8_t> order;
    for (const std::uint8_t speed :
         {std::uint8_t{keys::Up}, std::uint8_t{0}, std::uint8_t{keys::Up | keys::Down},
          std::uint8_t{keys::Down}}) {
        for (const std::uint8_t side :
             {std::uint8_t{0}, std::uint8_t{keys::Left}, std::uint8_t{keys::Right},
              std::uint8_t{keys::Left | keys::Right}}) {
            for (const std::uint8_t space : {std::uint8_t{keys::Space}, std::uint8_t{0}}) {
                order.push_back(static_cast<std::uint8_t>(speed | side | space));
            }
        }
    }
    while (!open.empty()) {
        const std::uint32_t v = open.back();
        open.pop_back();
        const RunnerState from = visits[v].runner;
        // Pushed in reverse, so that the first choice is played on first.
        for (auto held = order.rbegin(); held != order.rend(); ++held) {
            sim.restore(from, v == 0 ? 0 : 1);
            const Outcome outcome = sim.step(*held);
            if (outcome == Outcome::Won) {
                result.end = Exhaustive::Won;
                result.keys = pathTo(visits, v, *held);
                result.states = visits.size();
                return result;
            }
            if (outcome == Outcome::Crashed || !seen.insert(keyOf(sim.runner())).second) {
                continue;
            }
            if (visits.size() >= stateCap) {
                result.states = visits.size();
                return result;
            }
            visits.push_back({sim.runner(), v, *held});
            open.push_back(static_cast<std::uint32_t>(visits.size() - 1));
        }
    }
    result.end = Exhaustive::Lost;
    result.states = visits.size();
    return result;
}

} // namespace tarvel::levelcheck::crosscheck
