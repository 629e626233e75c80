#pragma once
// Small levels for the checker's tests, written row by row.

#include "levels/level.h"
#include "levels/track_fixture.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace tarvel::levelcheck {

// Rows written start first, one character per lane 1 to 7; lane 0 is empty space.
inline LevelRecord levelOf(const std::vector<std::string>& rows, float grav = 0.05f) {
    LevelRecord level;
    level.grav = grav;
    level.bgimg = 1;
    std::vector<std::string> lanes(7);
    for (std::size_t k = 0; k < lanes.size(); ++k) {
        for (const std::string& row : rows) {
            lanes[k] += row.at(k);
        }
    }
    placeLanes(level, lanes);
    return level;
}

inline std::vector<std::string> repeat(const std::string& row, int n) {
    return std::vector<std::string>(static_cast<std::size_t>(n), row);
}

inline std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

} // namespace tarvel::levelcheck
