#pragma once
// A record whose every field differs from what a level's items would set by accident, so a
// test sees exactly which fields a load wrote.

#include "levels/level.h"

#include <string>

namespace tarvel::fixtures {

inline LevelRecord sentinelRecord() {
    LevelRecord r;
    for (std::size_t k = 0; k < r.lines.size(); ++k) {
        r.lines[k] = "lane" + std::to_string(k);
    }
    r.grav = 0.75f;
    r.bgimg = 7;
    return r;
}

} // namespace tarvel::fixtures
