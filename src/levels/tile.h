#pragma once
// The tile alphabet: every tile byte the rules know, and one table of what each tile is: its
// floor height, whether it is a tunnel, what it does to a runner standing on it and how the
// scene draws it. Everything else asks this table. A new tile kind is one row in tile.cpp
// (and, if it does something new to the runner, its case in game/effects.cpp).

#include "common/language.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvel {

// aktchar's answer past the end of a lane: no tile at all (plain floor at height 0).
constexpr int kNoTile = -1;

namespace tile {
constexpr int kHole = '.';      // empty space; fills lane 0
constexpr int kBlank = ' ';     // empty space too
constexpr int kTunnel = 'T';    // floor at 1 (its roof); a runner at height 0 runs inside
constexpr int kDeadly = 'r';    // a red floor that kills
constexpr int kDarkRed = 'R';   // plain floor, dark red
constexpr int kBooster = 'g';   // speeds the runner up
constexpr int kDarkGreen = 'G'; // plain floor, dark green
constexpr int kBrake = 'b';     // slows the runner down
constexpr int kDarkBlue = 'B';  // plain floor, dark blue
constexpr int kSlippery = 'O';  // no grip: no steering
constexpr int kPushRight = '>'; // pushes towards lane 7
constexpr int kPushLeft = '<';  // pushes towards lane 1
constexpr int kLowestBlock = '1';
constexpr int kHighestBlock = '9';
} // namespace tile

// What a tile does to a runner standing on it.
enum class TileEffect : std::uint8_t {
    None,
    Crash, // fallen into empty space or stepped on deadly floor
    Boost,
    Brake,
    PushRight,
    PushLeft,
};

// The colour of a tile's top in the scene.
enum class TileLook : std::uint8_t {
    Floor,
    Block,
    TunnelFloor,
    BrightRed,
    DarkRed,
    BrightGreen,
    DarkGreen,
    BrightBlue,
    DarkBlue,
    Black,
    Pusher,
};
constexpr std::size_t kTileLooks = static_cast<std::size_t>(TileLook::Pusher) + 1;

struct TileKind {
    float floor = 0;       // floor height (bhoehe)
    bool tunnel = false;   // a runner at height exactly 0 is inside it, under the roof
    bool drawn = true;     // empty space and no tile at all draw nothing
    bool slippery = false; // standing on it, the runner cannot steer
    TileEffect effect = TileEffect::None;
    TileLook look = TileLook::Floor;
    std::int16_t stack = 0; // the scene's height of its top: boxes stacked below it
    float tilt = 0;         // the scene's sideways tilt of the tile, in radians
    const char* name = "other (plain floor)"; // for reports; a block's height follows its name
    const char* germanName =
        translatable("sonstiger Boden"); // the editor's name (German, translated()
                                         // when shown); a block's height follows
};

// The table: one kind per tile byte, and the kind of NoTile (defined in tile.cpp).
extern const std::array<TileKind, 256> kTileKinds;
extern const TileKind kNoTileKind;

// The kind of a tile byte (0 to 255) or of NoTile.
inline const TileKind& tileKind(int tile) {
    return tile == kNoTile ? kNoTileKind : kTileKinds[static_cast<std::size_t>(tile)];
}

// The tile byte of row `row` (0-based) of a lane, or NoTile where the lane has none.
inline int tileAt(const std::string& lane, std::int64_t row) {
    if (row < 0 || static_cast<std::uint64_t>(row) >= lane.size()) {
        return kNoTile;
    }
    return static_cast<unsigned char>(lane[static_cast<std::size_t>(row)]);
}

// A runner at exactly height 0 on a tunnel tile is inside the tunnel: on its ground, and free
// to enter it from the side or the front.
inline bool insideTunnel(int tile, float ypos) {
    return tileKind(tile).tunnel && ypos == 0;
}

// Empty space: the floor is far below, a runner standing there has fallen.
inline bool isGap(int tile) {
    return tileKind(tile).floor < 0;
}

// Standing on it ends the run in a crash.
inline bool isDeadly(int tile) {
    return tileKind(tile).effect == TileEffect::Crash;
}

// The colour aid's mark of a floor whose colour alone tells what it does: red kills, green
// speeds up, blue slows down, black takes the grip. Plain floors of those colours, pushers
// (tilted) and tunnels (with a roof) carry none.
enum class ColourMark : std::uint8_t {
    None,
    Deadly,
    Boost,
    Brake,
    Slippery,
};

ColourMark colourMark(int tile);

// Levels with this much gravity or more cannot be jumped in.
constexpr double kJumpGravLimit = 0.2;

} // namespace tarvel
