/*
 * Builds at compile time the 256-entry table that tileKind reads, and derives the colour aid's
 * mark from it. makeTable starts every byte as a default TileKind (plain floor at 0), makes the
 * digits 1 to 9 blocks, and then writes each row of kRows over its byte. A byte listed both as a
 * block and as a row therefore takes the row's kind. kNoTileKind stands for rows past a lane's
 * end. colourMark reads only a kind's fields, so a new row gets its mark from them.
 */
#include "levels/tile.h"

#include "common/language.h"

#include <array>
#include <initializer_list>

namespace tarvel {

namespace {

// Pairs a tile byte with its kind; makeTable indexes its table with the byte, so it must lie
// between 0 and 255.
struct TileRow {
    int tile;
    TileKind kind;
};

// Shared by hole and blank: floor -5 makes isGap true (floor below 0) and Crash makes isDeadly
// true, while drawn false leaves it out of the scene.
constexpr TileKind kEmptySpace{.floor = -5,
                               .drawn = false,
                               .effect = TileEffect::Crash,
                               .name = "empty space",
                               .germanName = translatable("Lücke")};

// Every byte not listed here is plain floor at height 0, "0" included.
constexpr std::initializer_list<TileRow> kRows = {
    {tile::kHole, kEmptySpace},
    {tile::kBlank, kEmptySpace},
    {tile::kTunnel,
     {.floor = 1,
      .tunnel = true,
      .look = TileLook::TunnelFloor,
      .name = "tunnel",
      .germanName = translatable("Tunnel")}},
    {tile::kDeadly,
     {.effect = TileEffect::Crash,
      .look = TileLook::BrightRed,
      .name = "deadly",
      .germanName = translatable("tödlich")}},
    {tile::kDarkRed,
     {.look = TileLook::DarkRed, .name = "floor", .germanName = translatable("roter Boden")}},
    {tile::kBooster,
     {.effect = TileEffect::Boost,
      .look = TileLook::BrightGreen,
      .name = "booster",
      .germanName = translatable("Beschleuniger")}},
    {tile::kDarkGreen,
     {.look = TileLook::DarkGreen, .name = "floor", .germanName = translatable("grüner Boden")}},
    {tile::kBrake,
     {.effect = TileEffect::Brake,
      .look = TileLook::BrightBlue,
      .name = "brake",
      .germanName = translatable("Bremse")}},
    {tile::kDarkBlue,
     {.look = TileLook::DarkBlue, .name = "floor", .germanName = translatable("blauer Boden")}},
    {tile::kSlippery,
     {.slippery = true, .look = TileLook::Black, .name = "ice", .germanName = translatable("Eis")}},
    {tile::kPushRight,
     {.effect = TileEffect::PushRight,
      .look = TileLook::Pusher,
      .tilt = 0.5f,
      .name = "pusher to the right",
      .germanName = translatable("Schieber nach rechts")}},
    {tile::kPushLeft,
     {.effect = TileEffect::PushLeft,
      .look = TileLook::Pusher,
      .tilt = -0.5f,
      .name = "pusher to the left",
      .germanName = translatable("Schieber nach links")}},
};

constexpr std::array<TileKind, 256> makeTable() {
    std::array<TileKind, 256> table{};
    // The blocks 1 to 9: raised by their digit, their top plain floor.
    for (int t = tile::kLowestBlock; t <= tile::kHighestBlock; ++t) {
        // '1' gives 1 and '9' gives 9; floor and stack both take it, so block '3' has floor 3.0
        // and a stack of 3.
        const int height = t - '0';
        table[static_cast<std::size_t>(t)] = TileKind{.floor = static_cast<float>(height),
                                                      .look = TileLook::Block,
                                                      .stack = static_cast<std::int16_t>(height),
                                                      .name = "block of height",
                                                      .germanName = translatable("Block der Höhe")};
    }
    // Runs after the blocks, so a row always wins over a block for the same byte.
    for (const TileRow& row : kRows) {
        table[static_cast<std::size_t>(row.tile)] = row.kind;
    }
    return table;
}

} // namespace

constexpr std::array<TileKind, 256> kTileKinds = makeTable();

// Past the end of a lane: plain floor at 0 for the rules, nothing for the scene.
constexpr TileKind kNoTileKind{.drawn = false};

// The order of the tests decides: undrawn kinds and tunnels come first, so empty space (Crash, not
// drawn) gets None and not Deadly; slippery is tested before the effect; pushers and plain floors
// end in None.
ColourMark colourMark(int tile) {
    const TileKind& kind = tileKind(tile);
    if (!kind.drawn || kind.tunnel) {
        return ColourMark::None;
    }
    if (kind.slippery) {
        return ColourMark::Slippery;
    }
    switch (kind.effect) {
    case TileEffect::Crash:
        return ColourMark::Deadly;
    case TileEffect::Boost:
        return ColourMark::Boost;
    case TileEffect::Brake:
        return ColourMark::Brake;
    case TileEffect::None:
    case TileEffect::PushRight:
    case TileEffect::PushLeft:
        break;
    }
    return ColourMark::None;
}

} // namespace tarvel
