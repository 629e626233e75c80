#pragma once
// The level record and the two text forms of a level (the built-in "$"-separated string and
// the .tvl file, one item per line).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvel {

// The track's shape. Lane 0 is the off-track lane (empty space beside lane 1; its length is the
// level's length), lanes 1 to 7 the track; the runner starts in the middle one.
inline constexpr int kLanes = 8;
inline constexpr int kFirstTrackLane = 1;
inline constexpr int kLastTrackLane = 7;
inline constexpr int kStartLane = 4;

struct LevelRecord {
    // Lane k is entry k. One byte per tile.
    std::array<std::string, kLanes> lines;
    float grav = 0;         // the "Grav=" number / 100
    std::uint8_t bgimg = 0; // background picture; 1 and 2 exist
    friend bool operator==(const LevelRecord&, const LevelRecord&) = default;
};

// Applies one item ("Key=value") to the record; unknown keys, "Nam=" and items without "=" are
// skipped. Returns nothing: level text is never rejected.
void applyLevelItem(LevelRecord& record, std::string_view item);

// Applies every "$"-terminated item of a built-in level string.
void applyBuiltinLevel(LevelRecord& record, std::string_view text);

// Applies every line of a level file's bytes; a line ends at CR LF or a lone LF.
void applyLevelFile(LevelRecord& record, std::string_view bytes);

} // namespace tarvel
