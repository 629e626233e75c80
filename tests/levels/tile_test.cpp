// The tile table: what the rules ask of a tile, and the scene's heights against the level
// text's number reading.

#include "common/numeric.h"
#include "levels/tile.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tarvel {
namespace {

// '.' and ' ' are gaps and deadly. 'r' is deadly but solid floor, 'R' is neither, and only 'T' is
// a tunnel, not 't'. A byte above 127 such as 0xC3 is drawn like floor, and kNoTile is none of
// these.
TEST(Tile, GapsDeadlyFloorAndTunnelsAsTheRulesAskThem) {
    struct Case {
        int tile;
        bool gap;
        bool deadly;
        bool tunnel;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {'.', true, true, false, false},   {' ', true, true, false, false},
        {'r', false, true, false, true},   {'R', false, false, false, true},
        {'T', false, false, true, true},   {'t', false, false, false, true},
        {'5', false, false, false, true},  {'0', false, false, false, true},
        {0xC3, false, false, false, true}, {kNoTile, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        EXPECT_EQ(isGap(c.tile), c.gap);
        EXPECT_EQ(isDeadly(c.tile), c.deadly);
        EXPECT_EQ(tileKind(c.tile).tunnel, c.tunnel);
        EXPECT_EQ(tileKind(c.tile).drawn, c.drawn);
    }
}

// Only the four floors told apart by colour alone get a mark; their plain look-alikes, the
// gaps (deadly too, but not drawn), pushers and tunnels do not.
TEST(Tile, TheColourAidMarksTheFloorsWhoseColourAloneTellsTheirEffect) {
    struct Case {
        int tile;
        ColourMark mark;
    };
    const std::vector<Case> cases = {
        {'r', ColourMark::Deadly},   {'g', ColourMark::Boost}, {'b', ColourMark::Brake},
        {'O', ColourMark::Slippery}, {'R', ColourMark::None},  {'G', ColourMark::None},
        {'B', ColourMark::None},     {'.', ColourMark::None},  {' ', ColourMark::None},
        {'>', ColourMark::None},     {'<', ColourMark::None},  {'T', ColourMark::None},
        {'3', ColourMark::None},     {'0', ColourMark::None},  {kNoTile, ColourMark::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        EXPECT_EQ(colourMark(c.tile), c.mark);
    }
}

// The check is exact equality: -0.0 equals zero, while 1e-7 already puts the runner outside.
TEST(Tile, OnlyATunnelAtHeightExactlyZeroHasTheRunnerInside) {
    EXPECT_TRUE(insideTunnel('T', 0.0f));
    EXPECT_TRUE(insideTunnel('T', -0.0f));
    EXPECT_FALSE(insideTunnel('T', 1e-7f));
    EXPECT_FALSE(insideTunnel('T', 1.0f));
    EXPECT_FALSE(insideTunnel('=', 0.0f));
    EXPECT_FALSE(insideTunnel(kNoTile, 0.0f));
}

// Ties the scene's stack height for each of the 256 bytes to readNumber on that byte alone,
// rounded to int16, so the drawing and the level text's number reading cannot drift apart.
TEST(Tile, TheSceneStacksEveryByteAsHighAsItsNumberReads) {
    for (int tile = 0; tile < 256; ++tile) {
        const char ch = static_cast<char>(tile);
        EXPECT_EQ(tileKind(tile).stack, roundToInt16(readNumber(std::string_view(&ch, 1))))
            << "tile " << tile;
    }
    EXPECT_EQ(tileKind(kNoTile).stack, 0);
}

// An index before 0, or at or past the lane's size, gives kNoTile. A byte comes back unsigned, so
// 0xC3 stays 195 rather than turning negative.
TEST(Tile, ByteOutsideTheLaneIsNoTile) {
    const std::string lane = "=T.";
    EXPECT_EQ(tileAt(lane, -1), kNoTile);
    EXPECT_EQ(tileAt(lane, 0), '=');
    EXPECT_EQ(tileAt(lane, 2), '.');
    EXPECT_EQ(tileAt(lane, 3), kNoTile);
    EXPECT_EQ(tileAt(std::string("\xC3"), 0), 0xC3);
}

} // namespace
} // namespace tarvel
