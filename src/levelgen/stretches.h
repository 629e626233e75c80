#pragma once
// The stretches a generated level is made of: a few rows each with one theme (a jump course, a
// slalom between red tiles, ice and pushers, blocks to climb, a tunnel), at an intensity from
// 0 (gentle) to kMaxIntensity. A row is seven tiles, lanes 1 to 7. Every stretch starts and
// ends so that a run on plain floor across the whole track can enter it and leave it in any
// lane it is in: the generator puts such floor between stretches.

#include "levelgen/gen_rng.h"

#include <string>
#include <vector>

namespace tarvel::levelgen {

inline constexpr int kMaxIntensity = 9;
inline constexpr int kTrackWidth = 7;

using Rows = std::vector<std::string>;

enum class Theme { Sprungparcours, Slalom, EisUndSchieber, Bloecke, Tunnel };
inline constexpr int kThemeCount = 5;

// What the level's gravity allows, from its "Grav=" number (hundredths).
struct Physics {
    int gravHundredths = 5;
    int jumpRows = 12;   // the rows a jump at top speed flies over
    int climbHeight = 2; // the highest block a jump from the floor lands on with room to spare
};
Physics physicsOf(int gravHundredths);

// The stretch's German name, as docs and reports give it.
const char* themeName(Theme theme);

// A stretch of the theme at this intensity (clamped to 0 .. kMaxIntensity), its floor in the
// colour `floor` (a plain floor tile), about `budget` rows long: its pieces (a hop, a gate, a
// step, ...) are added while it is shorter, so it may end a piece longer.
Rows makeStretch(Theme theme, int intensity, const Physics& physics, char floor, int budget,
                 GenRng& rng);

// `n` rows of plain floor across the track.
Rows plainRows(int n, char floor);

} // namespace tarvel::levelgen
