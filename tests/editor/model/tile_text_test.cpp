#include "editor/model/tile_text.h"

#include "levels/tile.h"

#include <gtest/gtest.h>

namespace tarvel::editor {
namespace {

TileBlock block(int lanes, std::vector<int> cells) {
    return {lanes, static_cast<int>(cells.size()) / lanes, std::move(cells)};
}

TEST(TileTextTest, BlockAsRowsEndAtTheTop) {
    // Rows from the start: two equal rows, then one with a lane past its end.
    const TileBlock b = block(7, {'.', 'G', 'G', 'G', 'G', 'G',     '.', //
                                  '.', 'G', 'G', 'G', 'G', 'G',     '.', //
                                  '<', '1', 'T', 'r', 'O', kNoTile, '>'});
    EXPECT_EQ(blockText(b), "<1TrO_>\n.GGGGG. *2\n");
    EXPECT_EQ(blockText(block(2, {' ', '#', 0, 0xff})), "\\x00\\xFF\n\\x20\\x23\n");
}

TEST(TileTextTest, RowsRoundTrip) {
    const TileBlock blocks[] = {
        block(7, {'.', 'G', 'G', 'G', 'G', 'G', '.', '<', '1', 'T', 'r', 'O', kNoTile, '>'}),
        block(1, {'9', '9', '9', 'b'}),
        block(8, {'.', 'G', '*', '_', '\\', ' ', 0x7f, 0x80}),
    };
    for (const TileBlock& b : blocks) {
        std::string error;
        const auto back = parseBlockText(blockText(b), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, b) << blockText(b);
    }
}

struct ParseCase {
    const char* text;
    int lanes;      // 0: refused
    const char* at; // the refused text names this, or the first read row (start) as text
};

TEST(TileTextTest, PastedTextIsReadLeniently) {
    const ParseCase cases[] = {
        {".GGGGG.", 7, ".GGGGG."},
        {"  .GGGGG.  *  3 \r\n", 7, ".GGGGG."},
        {"# Level 1\nNam=Level 1\nGrav=5\nBgImg=2\n\n.GGGGG. *2   # the start\n", 7, ".GGGGG."},
        {"1T\n2T\n", 2, "2T"},
        {"", 0, "keine Reihe"},
        {"# only a comment\n", 0, "keine Reihe"},
        {".GGGGG.\n.GGG.\n", 0, "Zeile 2"},
        {"GGGGGGGGG\n", 0, "höchstens 8"},
        {".GGGGG. *0\n", 0, "Anzahl"},
        {".GGGGG. x3\n", 0, "Anzahl"},
        // Counts that would pass the row limit by overflowing it.
        {"GGGGGGG *2147483647\n", 0, "mehr als 100000 Reihen"},
        {"GGGGGGG\nGGGGGGG *2147483647\n", 0, "mehr als 100000 Reihen"},
        {"GGGGGGG *99999\nGGGGGGG *2147483647\n", 0, "mehr als 100000 Reihen"},
        {"GGGGGGG *99999999999999999999\n", 0, "Anzahl"},
        {"\\xZZ\n", 0, "Hexziffern"},
        {"GüG\n", 0, "ASCII"},
    };
    for (const ParseCase& c : cases) {
        std::string error;
        const auto b = parseBlockText(c.text, error);
        if (c.lanes == 0) {
            EXPECT_FALSE(b) << c.text;
            EXPECT_NE(error.find(c.at), std::string::npos) << c.text << " -> " << error;
            continue;
        }
        ASSERT_TRUE(b) << c.text << " -> " << error;
        EXPECT_EQ(b->laneCount, c.lanes) << c.text;
        const std::string first(b->cells.begin(), b->cells.begin() + b->laneCount);
        EXPECT_EQ(first, c.at) << c.text;
    }
    std::string error;
    EXPECT_EQ(parseBlockText("..GG *3\n", error)->rowCount, 3);
    EXPECT_EQ(parseBlockText("GGGGGGG *99999\n.......\n", error)->rowCount, kMaxRows);
}

// A text far too long to be rows of a level is refused by its size, before it is read.
TEST(TileTextTest, AHugeTextIsRefusedByItsSize) {
    for (const std::size_t size : {kMaxBlockTextBytes + 1, std::size_t{50} << 20}) {
        std::string error;
        EXPECT_FALSE(parseBlockText(std::string(size, 'G'), error)) << size;
        EXPECT_NE(error.find("zu lang"), std::string::npos) << error;
    }
    // Within the size, a row far too wide still names its width as more than 8.
    std::string error;
    EXPECT_FALSE(parseBlockText(std::string(kMaxBlockTextBytes, 'G'), error));
    EXPECT_NE(error.find("höchstens 8"), std::string::npos) << error;
}

} // namespace
} // namespace tarvel::editor
