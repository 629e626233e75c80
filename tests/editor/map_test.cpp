// The map: where cells lie, how each tile kind looks, and the strokes the pointer makes.

#include "editor/map_widget.h"
#include "editor/palette.h"
#include "editor/tile_style.h"
#include "levels/tile.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace tarvel::editor {
namespace {

// Ten rows, so row 9 is the top band. Each cellRect and cellAt call takes the cell as {lane, row},
// and the checks compare pixel edges, so any change to the cell size or the gap must keep these
// relations.
TEST(MapGeometry, TheStartIsAtTheBottomAndLaneZeroApart) {
    const MapGeometry g(10, 20);
    // Row 0 is the bottom band, row 9 the top one.
    EXPECT_EQ(g.cellRect({1, 0}).bottom(), g.height() - 1);
    EXPECT_EQ(g.cellRect({1, 9}).top(), 0);
    // Lanes 1 to 7 touch; lane 0 keeps a gap from lane 1.
    EXPECT_EQ(g.cellRect({2, 0}).left(), g.cellRect({1, 0}).right() + 1);
    EXPECT_GT(g.cellRect({1, 0}).left(), g.cellRect({0, 0}).right() + 1);
    // Every cell's centre leads back to the cell; the row numbers and the gap lead nowhere.
    for (int row = 0; row < g.rows(); ++row) {
        for (int lane = 0; lane < kLanes; ++lane) {
            EXPECT_EQ(g.cellAt(g.cellCentre({lane, row})), (CellPos{lane, row}));
        }
    }
    // A point near the top-left corner falls on the row numbers, not on a cell.
    EXPECT_FALSE(g.cellAt({5, 5}));
    // Two pixels right of lane 0 lies in the gap before lane 1, which maps to no cell.
    EXPECT_FALSE(g.cellAt({g.cellRect({0, 0}).right() + 2, g.height() - 5}));
    // The y value equal to height() is one pixel below the bottom band, off the map.
    EXPECT_FALSE(g.cellAt({g.cellRect({4, 0}).center().x(), g.height()}));
    // A drag off the map holds to its edge.
    EXPECT_EQ(g.clampedCellAt({10000, -50}), (CellPos{7, 9}));
}

// The first loop checks each tile's mark and German display name. The second loop only sets a
// lower bound on the number of distinct fills, so adding a palette kind cannot break it, but
// giving two more kinds the same colour would.
TEST(TileStyle, EveryPaletteKindHasItsOwnLook) {
    struct Case {
        int tile;
        TileMark mark;
        const char* name;
    };
    for (const Case& c : {
             Case{'.', TileMark::Empty, "Lücke"},
             Case{' ', TileMark::Empty, "Lücke"},
             Case{kNoTile, TileMark::NoTile, "kein Feld (ebener Boden)"},
             Case{'G', TileMark::None, "grüner Boden"},
             Case{'3', TileMark::Height, "Block der Höhe 3"},
             Case{'g', TileMark::Boost, "Beschleuniger"},
             Case{'b', TileMark::Brake, "Bremse"},
             Case{'r', TileMark::Deadly, "tödlich"},
             Case{'O', TileMark::Ice, "Eis"},
             Case{'T', TileMark::Tunnel, "Tunnel"},
             Case{'>', TileMark::PushRight, "Schieber nach rechts"},
             Case{'<', TileMark::PushLeft, "Schieber nach links"},
         }) {
        SCOPED_TRACE(c.tile);
        EXPECT_EQ(tileStyle(c.tile).mark, c.mark);
        EXPECT_EQ(tileName(c.tile).toStdString(), c.name);
    }
    EXPECT_EQ(tileStyle('7').height, 7);
    // Blocks of different heights differ in shade; the floors in colour.
    std::set<QRgb> fills;
    for (const PaletteEntry& entry : paletteEntries()) {
        if (entry.tile != '.') {
            // The char goes through unsigned char so that a byte above 127 reaches tileStyle as a
            // positive int, not a negative one.
            fills.insert(tileStyle(static_cast<unsigned char>(entry.tile)).fill.rgb());
        }
    }
    EXPECT_GE(fills.size(), 17u); // both pushers share the scene's pusher colour
}

TEST(Palette, EveryTileKindOnceAndEveryKeyOnce) {
    std::set<char> tiles;
    std::set<std::string> keys;
    for (const PaletteEntry& entry : paletteEntries()) {
        // insert() returns false in second for a value already in the set, so any tile or key used
        // twice fails here.
        EXPECT_TRUE(tiles.insert(entry.tile).second) << entry.tile;
        EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
    }
    // These are the tiles the palette must offer. It may offer more, but none of these may be
    // missing.
    for (const char tile : std::string(".GBR123456789gbrOT<>")) {
        EXPECT_TRUE(tiles.contains(tile)) << tile;
    }
}

// QSignalSpy records the arguments of every emission. The spies are declared after map, so map
// already exists when they connect to it.
struct Strokes {
    MapWidget map;
    QSignalSpy painted{&map, &MapWidget::paintStroke};
    QSignalSpy erased{&map, &MapWidget::eraseStroke};
    QSignalSpy ended{&map, &MapWidget::strokeEnded};

    Strokes() {
        std::array<std::string, kLanes> lanes;
        lanes.fill(std::string(20, 'G'));
        map.setLanes(lanes);
        // Resizing to the size hint puts every cell centre inside the widget, so the mouse events
        // in the tests land on real cells.
        map.resize(map.sizeHint());
        map.show();
    }
    QPoint at(int lane, int row) const { return map.geometry().cellCentre({lane, row}); }
    static CellPos cellOf(const QList<QVariant>& signal) { return signal.at(0).value<CellPos>(); }
};

// Four pointer positions give three paint signals, because the second move stays in cell {2,4}.
// The signal's second argument is true only for the press cell. Release ends the stroke once, and
// a right-button click erases instead of painting.
TEST(MapWidget, ADragPaintsEachCellOnceAndTheRightButtonErases) {
    Strokes s;
    QTest::mousePress(&s.map, Qt::LeftButton, {}, s.at(2, 3));
    QTest::mouseMove(&s.map, s.at(2, 4));
    QTest::mouseMove(&s.map, s.at(2, 4) + QPoint(1, 1)); // the same cell again
    QTest::mouseMove(&s.map, s.at(3, 4));
    QTest::mouseRelease(&s.map, Qt::LeftButton, {}, s.at(3, 4));
    ASSERT_EQ(s.painted.size(), 3);
    EXPECT_EQ(Strokes::cellOf(s.painted.at(0)), (CellPos{2, 3}));
    EXPECT_TRUE(s.painted.at(0).at(1).toBool()); // the stroke's first cell
    EXPECT_EQ(Strokes::cellOf(s.painted.at(1)), (CellPos{2, 4}));
    EXPECT_EQ(Strokes::cellOf(s.painted.at(2)), (CellPos{3, 4}));
    EXPECT_FALSE(s.painted.at(2).at(1).toBool());
    EXPECT_EQ(s.ended.size(), 1);

    QTest::mousePress(&s.map, Qt::RightButton, {}, s.at(5, 0));
    QTest::mouseRelease(&s.map, Qt::RightButton, {}, s.at(5, 0));
    ASSERT_EQ(s.erased.size(), 1);
    EXPECT_EQ(Strokes::cellOf(s.erased.at(0)), (CellPos{5, 0}));
}

// A quick drag: two motion events far apart paint every cell on the line between them.
TEST(MapWidget, AFastDragPaintsTheWholeLineBetweenTwoEvents) {
    // The expected count is the larger of the lane and row distances plus one. The slanted case
    // covers 6 lanes and 10 rows, giving 11 cells. The last case covers 7 lanes and 8 rows, giving
    // 9 cells.
    const struct {
        CellPos from;
        CellPos to;
        int cells;
    } cases[] = {
        {{1, 5}, {7, 5}, 7},   // across a row
        {{3, 0}, {3, 15}, 16}, // along a lane
        {{1, 2}, {7, 12}, 11}, // slanted
        {{7, 9}, {0, 1}, 9},   // back and down, into lane 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.from.lane << "," << c.from.row << " to " << c.to.lane << "," << c.to.row);
        Strokes s;
        QTest::mousePress(&s.map, Qt::LeftButton, {}, s.at(c.from.lane, c.from.row));
        QTest::mouseMove(&s.map, s.at(c.to.lane, c.to.row));
        QTest::mouseRelease(&s.map, Qt::LeftButton, {}, s.at(c.to.lane, c.to.row));
        ASSERT_EQ(s.painted.size(), c.cells);
        EXPECT_EQ(Strokes::cellOf(s.painted.first()), c.from);
        EXPECT_EQ(Strokes::cellOf(s.painted.last()), c.to);
        // Each pair of consecutive cells differs by at most one lane and one row, so the line has
        // no holes. Only the first cell carries the stroke-start flag.
        for (qsizetype i = 1; i < s.painted.size(); ++i) {
            const CellPos a = Strokes::cellOf(s.painted.at(i - 1));
            const CellPos b = Strokes::cellOf(s.painted.at(i));
            EXPECT_LE(std::abs(a.lane - b.lane), 1) << i;
            EXPECT_LE(std::abs(a.row - b.row), 1) << i;
            EXPECT_FALSE(s.painted.at(i).at(1).toBool()) << i;
        }
    }
}

TEST(MapWidget, AShiftDragSelectsARectangleAndPaintsNothing) {
    Strokes s;
    QTest::mousePress(&s.map, Qt::LeftButton, Qt::ShiftModifier, s.at(5, 8));
    QTest::mouseMove(&s.map, s.at(2, 6));
    QTest::mouseRelease(&s.map, Qt::LeftButton, Qt::ShiftModifier, s.at(2, 6));
    EXPECT_EQ(s.painted.size(), 0);
    ASSERT_TRUE(s.map.selection());
    // CellRange holds lane, row, lane count and row count. Going from {5,8} to {2,6} spans lanes
    // 2–5 and rows 6–8, giving {2, 6, 4, 3}.
    EXPECT_EQ(*s.map.selection(), (CellRange{2, 6, 4, 3}));
    // Painting drops the selection.
    QTest::mouseClick(&s.map, Qt::LeftButton, {}, s.at(1, 1));
    EXPECT_FALSE(s.map.selection());
}

} // namespace
} // namespace tarvel::editor
