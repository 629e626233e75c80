#pragma once
// Small levels from a seed, for checking the checker: random mixes of floor, gaps, blocks,
// pushers, ice, boosters, brakes, red tiles and tunnels, with a gravity of 1 to 99 (the level
// file's Grav=), and a frame time of 10, 25 or 40 ms to play them at. The same seed always
// gives the same level.

#include "levels/level.h"

#include <cstdint>
#include <string>

namespace tarvel::levelcheck::crosscheck {

struct SmallLevel {
    std::string name; // "small 17": the seed
    LevelRecord level;
    int msPerFrame = 10;
};

// `rows` is the length of lane 0: the win comes three rows past its end, and the runner starts
// in row 4, so rows 4 to rows + 3 of the other lanes are the ones a run meets.
SmallLevel smallLevel(std::uint64_t seed, int rows);

} // namespace tarvel::levelcheck::crosscheck
