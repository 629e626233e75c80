/*
 * Tests the pure LevelContent operations. Each one returns a new content and leaves its input
 * unchanged. Lanes may differ in length, with rows() being the longest lane. Writing past a lane's
 * end fills the gap with '.' and lengthens lane 0 to match. CellRange gives lane, row, lane count
 * and row count, and paste, fill, flip and row edits take positions in those terms.
 */
#include "editor/model/level_content.h"

#include "levels/tile.h"

#include <gtest/gtest.h>

namespace tarvel::editor {
namespace {

// A small level: lane 0 and lanes 1 to 7 of four rows, lane 6 one row longer, as written
// (the start first).
LevelContent fixture() {
    LevelContent c;
    c.name = "Probe";
    // Each string is one lane, listed from lane 0 to lane 7, and the character at index i is row
    // i.
    c.lanes = {"....", ".GG.", "1234", "GGGG", "TTTT", "<>gb", "RRRRB", "...."};
    return c;
}

using Lanes = std::array<std::string, kLanes>;

TEST(CellRangeTest, SpanningAndClipping) {
    const CellRange r = CellRange::spanning({5, 9}, {2, 3});
    EXPECT_EQ(r, (CellRange{2, 3, 4, 7}));
    EXPECT_TRUE(r.contains({2, 3}));
    EXPECT_TRUE(r.contains({5, 9}));
    EXPECT_FALSE(r.contains({6, 9}));
    EXPECT_FALSE(r.contains({5, 10}));
    // clipped(6) keeps lanes 0–7 and rows 0–5, so {-2, -1, 20, 20} becomes {0, 0, 8, 6}. A range
    // starting at row 7 keeps nothing.
    EXPECT_EQ((CellRange{-2, -1, 20, 20}).clipped(6), (CellRange{0, 0, 8, 6}));
    EXPECT_TRUE((CellRange{0, 7, 2, 2}).clipped(6).empty());
}

struct PaintCase {
    const char* what;
    CellPos cell;
    int tile;
    Lanes expected;
};

TEST(LevelContentTest, PaintingACell) {
    const PaintCase cases[] = {
        {"inside a lane",
         {3, 1},
         'r',
         {"....", ".GG.", "1234", "GrGG", "TTTT", "<>gb", "RRRRB", "...."}},
        {"lane 0", {0, 2}, 'G', {"..G.", ".GG.", "1234", "GGGG", "TTTT", "<>gb", "RRRRB", "...."}},
        {"past the lane's end: filled with empty space, lane 0 follows",
         {2, 6},
         '9',
         {".......", ".GG.", "1234..9", "GGGG", "TTTT", "<>gb", "RRRRB", "...."}},
        {"no tile changes nothing", {3, 1}, kNoTile, fixture().lanes},
        {"outside the lanes changes nothing", {8, 1}, 'G', fixture().lanes},
    };
    for (const PaintCase& c : cases) {
        EXPECT_EQ(withCell(fixture(), c.cell, c.tile).lanes, c.expected) << c.what;
    }
    // Lane 6's five rows set the row count. Row 4 of lane 5 lies past its end, so it reads as
    // kNoTile.
    EXPECT_EQ(fixture().rows(), 5);
    EXPECT_EQ(fixture().cell({6, 4}), 'B');
    EXPECT_EQ(fixture().cell({5, 4}), kNoTile);
}

TEST(LevelContentTest, FillingARangeErasesWithEmptySpace) {
    // The range covers lanes 2–3, rows 1–2, so "1234" becomes "1..4".
    const LevelContent c = filled(fixture(), {2, 1, 2, 2}, tile::kHole);
    EXPECT_EQ(c.lanes, (Lanes{"....", ".GG.", "1..4", "G..G", "TTTT", "<>gb", "RRRRB", "...."}));
}

struct PasteCase {
    const char* what;
    CellRange from;
    CellPos at;
    CellRange landed;
    Lanes expected;
};

TEST(LevelContentTest, CopyAndPaste) {
    // In "moved left to fit", three lanes placed at lane 7 would overrun the track, so they land
    // on lanes 5–7. In "past the end", the copied kNoTile cell leaves lane 5's row 6 untouched,
    // and the paste does not extend the lane to reach it.
    const PasteCase cases[] = {
        {"two lanes two rows",
         {2, 0, 2, 2},
         {4, 2},
         {4, 2, 2, 2},
         {"....", ".GG.", "1234", "GGGG", "TT12", "<>GG", "RRRRB", "...."}},
        {"moved left to fit",
         {1, 0, 3, 1},
         {7, 0},
         {5, 0, 3, 1},
         {"....", ".GG.", "1234", "GGGG", "TTTT", ".>gb", "1RRRB", "G..."}},
        {"a whole track row lands on lanes 1 to 7",
         {1, 3, 7, 1},
         {4, 0},
         {1, 0, 7, 1},
         {"....", ".GG.", "4234", "GGGG", "TTTT", "b>gb", "RRRRB", "...."}},
        {"past the end: lanes and lane 0 lengthened; no tile leaves the cell",
         {5, 3, 2, 2},
         {5, 5},
         {5, 5, 2, 2},
         {".......", ".GG.", "1234", "GGGG", "TTTT", "<>gb.b", "RRRRBRB", "...."}},
    };
    for (const PasteCase& c : cases) {
        const TileBlock block = copyBlock(fixture(), c.from);
        EXPECT_EQ(pasteRange(block, c.at), c.landed) << c.what;
        EXPECT_EQ(pasted(fixture(), block, c.at).lanes, c.expected) << c.what;
    }
}

struct RowsCase {
    const char* what;
    bool insert;
    int row;
    int count;
    Lanes expected;
};

TEST(LevelContentTest, InsertAndDeleteRows) {
    // Inserting at row 1 pads every lane. At row 5, only lane 6 reaches that far, so lane 0 stays
    // as it was. Deleting past the end just truncates to row 3.
    const RowsCase cases[] = {
        {"insert two at row 1",
         true,
         1,
         2,
         {"......", "...GG.", "1..234", "G..GGG", "T..TTT", "<..>gb", "R..RRRB", "......"}},
        {"insert at the end: only the lanes that reach it",
         true,
         5,
         1,
         {"....", ".GG.", "1234", "GGGG", "TTTT", "<>gb", "RRRRB.", "...."}},
        {"delete rows 1 and 2", false, 1, 2, {"..", "..", "14", "GG", "TT", "<b", "RRB", ".."}},
        {"delete past the end stops at it",
         false,
         3,
         9,
         {"...", ".GG", "123", "GGG", "TTT", "<>g", "RRR", "..."}},
    };
    for (const RowsCase& c : cases) {
        const LevelContent after = c.insert ? withRowsInserted(fixture(), c.row, c.count)
                                            : withRowsDeleted(fixture(), c.row, c.count);
        EXPECT_EQ(after.lanes, c.expected) << c.what;
    }
}

TEST(LevelContentTest, FlipMirrorsTheTrackAndTurnsPushers) {
    LevelContent even = fixture();
    even.lanes[6] = "RRRR";
    const LevelContent all = flipped(even);
    // Lanes 1 to 7 swap as k with 8 − k, and '<' and '>' trade places. Lane 0 stays, and flipping
    // twice gives the input back.
    EXPECT_EQ(all.lanes, (Lanes{"....", "....", "RRRR", "><gb", "TTTT", "GGGG", "1234", ".GG."}));
    EXPECT_EQ(flipped(all), even);
    // Only the range's rows, 1 and 2, are mirrored, across all seven lanes. The range's lane has
    // no effect on which lanes flip.
    const LevelContent rows = flipped(even, CellRange{3, 1, 1, 2});
    EXPECT_EQ(rows.lanes, (Lanes{"....", "....", "1RR4", "G<gG", "TTTT", "<GGb", "R23R", ".GG."}));
}

TEST(LevelContentTest, FieldLimits) {
    EXPECT_EQ(clampGrav(0), kMinGrav);
    EXPECT_EQ(clampGrav(500), kMaxGrav);
    // Grav keeps fractions, so a value in range passes through unchanged.
    EXPECT_EQ(clampGrav(7.5), 7.5);
    EXPECT_EQ(clampBgImg(-1), 0);
    EXPECT_EQ(clampBgImg(9), 2);
    // The name is cut at its first line break.
    EXPECT_EQ(cleanName("Zwei\nZeilen"), "Zwei");
    // 63 ASCII bytes and a two-byte letter: the letter does not fit and is not cut in half.
    EXPECT_EQ(cleanName(std::string(63, 'a') + "ü"), std::string(63, 'a'));
}

} // namespace
} // namespace tarvel::editor
