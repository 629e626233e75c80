#pragma once
// Reading what the mixer wrote as a sequence of levels, so that a test judges the order in
// which sounds were heard from the samples themselves, wherever in the stream they fell.

#include <cmath>
#include <cstdint>
#include <vector>

namespace tarvel::testing {

// The levels the stream passes through, in 8-bit steps (one step is 256 in 16 bits): silence
// is left out and a level that repeats counts once, so a sound at level 40 followed after a
// pause by one at -40 reads {40, -40}.
inline std::vector<int> levelsHeard(const std::vector<std::int16_t>& samples) {
    std::vector<int> levels;
    for (const std::int16_t s : samples) {
        const int level = static_cast<int>(std::lround(s / 256.0));
        if (level != 0 && (levels.empty() || levels.back() != level)) {
            levels.push_back(level);
        }
    }
    return levels;
}

} // namespace tarvel::testing
