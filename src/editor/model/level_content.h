#pragma once
// What the editor edits: a level's name, gravity, background and its eight lanes of tile bytes,
// and the plain edits on them (cells, blocks of cells, rows, the left-right flip). No Qt here:
// the undo commands (editor_document.h) call these.

#include "levels/level.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::editor {

// The fields' limits. Grav= is the game's gravity in hundredths (5 in most built-in levels;
// from 20 on nobody can jump); BgImg= picks the background: 1 and 2 are pictures, 0 none.
constexpr double kMinGrav = 1;
constexpr double kMaxGrav = 99;
constexpr double kDefaultGrav = 5;
constexpr int kMinBgImg = 0;
constexpr int kMaxBgImg = 2;
constexpr int kDefaultBgImg = 1;
// A name is one line of at most this many bytes (UTF-8).
constexpr std::size_t kMaxNameBytes = 64;
// Edits never make a lane longer than this.
constexpr int kMaxRows = 100000;

// A cell of the map: a lane (0 to 7) and a row (0 is the start).
struct CellPos {
    int lane = 0;
    int row = 0;
    bool operator==(const CellPos&) const = default;
};

// A rectangle of cells: the selection, what a copy takes, where a paste lands.
struct CellRange {
    int firstLane = 0;
    int firstRow = 0;
    int laneCount = 0;
    int rowCount = 0;

    // The rectangle with these two cells as opposite corners, in any order.
    static CellRange spanning(CellPos a, CellPos b);
    bool empty() const { return laneCount <= 0 || rowCount <= 0; }
    int lastLane() const { return firstLane + laneCount - 1; }
    int lastRow() const { return firstRow + rowCount - 1; }
    bool contains(CellPos cell) const;
    // The part inside lanes 0 to 7 and rows 0 to rows - 1 (empty when nothing is left).
    CellRange clipped(int rows) const;
    bool operator==(const CellRange&) const = default;
};

// A copied rectangle of tiles, row by row from its start end; kNoTile (levels/tile.h) stands for
// a cell past its lane's end. A paste leaves the cell under a kNoTile as it is.
struct TileBlock {
    int laneCount = 0;
    int rowCount = 0;
    std::vector<int> cells; // rowCount x laneCount, row 0 first

    int at(int lane, int row) const {
        return cells[static_cast<std::size_t>(row * laneCount + lane)];
    }
    bool empty() const { return laneCount <= 0 || rowCount <= 0; }
    bool operator==(const TileBlock&) const = default;
};

struct LevelContent {
    std::string name;
    double grav = kDefaultGrav; // as written after "Grav=": the game's gravity times 100
    int bgimg = kDefaultBgImg;  // as the loader reads it: 0 to 255
    std::array<std::string, kLanes> lanes;

    // The longest lane's length: the rows the map shows.
    int rows() const;
    // A tile byte (0 to 255), or kNoTile past the lane's end.
    int cell(CellPos cell) const;
    bool operator==(const LevelContent&) const = default;
};

// A new level: plain floor on all seven lanes for `rows` rows, lane 0 empty space beside it.
LevelContent newLevelContent(int rows = 40);

// --- Edits. Each returns the changed content (the input stays as it was). ---

// Puts a tile into a cell. A lane shorter than the row is lengthened with empty space up to it,
// and so is lane 0, whose length is the level's, so that the tile lies inside the level. These
// rules hold for every edit below; kNoTile changes nothing.
LevelContent withCell(LevelContent content, CellPos cell, int tile);

// Fills every cell of the range with one tile (empty space erases).
LevelContent filled(LevelContent content, const CellRange& range, int tile);

// The tiles of the range (cells past a lane's end as kNoTile).
TileBlock copyBlock(const LevelContent& content, const CellRange& range);

// Where a block lands when pasted at `at`: a block of 7 lanes (a whole track row) lands on
// lanes 1 to 7, one of 8 on lanes 0 to 7, a narrower one at `at`'s lane, moved left to fit.
CellRange pasteRange(const TileBlock& block, CellPos at);
LevelContent pasted(LevelContent content, const TileBlock& block, CellPos at);

// Inserts `count` rows of empty space before `row` on every lane that reaches it; removes the
// rows [row, row + count) from every lane.
LevelContent withRowsInserted(LevelContent content, int row, int count);
LevelContent withRowsDeleted(LevelContent content, int row, int count);

// Mirrors lanes 1 to 7 (1 with 7, 2 with 6, 3 with 5) on the rows of `rows` (all rows when it
// is empty), pushers turning round. Lane 0 stays. A cell whose mirror lies past its lane's
// end becomes empty space; the mirror lane is lengthened where it takes a tile.
LevelContent flipped(LevelContent content, std::optional<CellRange> rows = std::nullopt);

// The limits applied: gravity within [kMinGrav, kMaxGrav], background within
// [kMinBgImg, kMaxBgImg], the name cut to one line of kMaxNameBytes (at a character's start).
double clampGrav(double grav);
int clampBgImg(int bgimg);
std::string cleanName(std::string_view name);

} // namespace tarvel::editor
