#pragma once
// Tracks for tests: seven lanes, mostly plain floor, with lane 0 (off the track) empty space.

#include "levels/level.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace tarvel {

// A lane of plain floor.
inline std::string flatLane(std::size_t rows, char tile = '=') {
    return std::string(rows, tile);
}

// Seven lanes of `rows` tiles of plain floor.
inline std::vector<std::string> flatTrack(std::size_t rows, char tile = '=') {
    return std::vector<std::string>(7, flatLane(rows, tile));
}

// Seven lanes of plain floor `rows` long, lane `k` (1 to 7) replaced by `lane`.
inline std::vector<std::string> trackWithLane(std::size_t rows, int k, std::string lane) {
    std::vector<std::string> lanes = flatTrack(rows);
    lanes[static_cast<std::size_t>(k - 1)] = std::move(lane);
    return lanes;
}

// Lanes 1 to 7 into the record; lane 0 becomes empty space as long as the longest lane.
inline void placeLanes(LevelRecord& level, const std::vector<std::string>& lanes) {
    std::size_t longest = 0;
    std::size_t k = 1;
    for (const std::string& lane : lanes) {
        level.lines[k++] = lane;
        longest = std::max(longest, lane.size());
    }
    level.lines[0] = std::string(longest, '.');
}

} // namespace tarvel
