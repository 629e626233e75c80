/*
 * Edits a level's content as pure functions: each takes a copy and returns the changed copy, so a
 * caller can compare it with the current one. A lane is a string with one char per tile, row 0
 * first. put writes single cells within kLanes and kMaxRows, and coverRow keeps lane 0 as long as
 * the highest filled row. CellRange helpers normalize and clip rectangles for selection, fill,
 * copy and paste.
 */
#include "editor/model/level_content.h"

#include "common/language.h"
#include "levels/tile.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvel::editor {

namespace {

constexpr char kEmpty = static_cast<char>(tile::kHole);

std::string& laneOf(LevelContent& content, int lane) {
    return content.lanes[static_cast<std::size_t>(lane)];
}

// Lengthens the lane with empty space so that it holds `row`.
void reach(std::string& lane, int row) {
    // Example: a lane of 3 and row 5 give 6, filled with empty space.
    const auto needed = static_cast<std::size_t>(row) + 1;
    if (lane.size() < needed) {
        lane.resize(needed, kEmpty);
    }
}

// A tile into a cell, without the lane 0 rule: NoTile past the lane's end stays nothing, inside
// the lane it becomes empty space (a lane has no holes of "no tile").
void put(LevelContent& content, CellPos cell, int tile) {
    if (cell.lane < 0 || cell.lane >= kLanes || cell.row < 0 || cell.row >= kMaxRows) {
        return;
    }
    std::string& lane = laneOf(content, cell.lane);
    if (tile == kNoTile) {
        if (static_cast<std::size_t>(cell.row) < lane.size()) {
            lane[static_cast<std::size_t>(cell.row)] = kEmpty;
        }
        return;
    }
    reach(lane, cell.row);
    // The tile is stored as the char of its number.
    lane[static_cast<std::size_t>(cell.row)] = static_cast<char>(tile);
}

// Lane 0's length is the level's length: a tile put past it lengthens it with empty space.
void coverRow(LevelContent& content, int row) {
    if (row >= 0 && row < kMaxRows && static_cast<int>(content.lanes[0].size()) <= row) {
        reach(content.lanes[0], row);
    }
}

// Lanes are reversed when mirrored, so push tiles swap direction too.
int mirrored(int tile) {
    if (tile == tile::kPushLeft) {
        return tile::kPushRight;
    }
    if (tile == tile::kPushRight) {
        return tile::kPushLeft;
    }
    return tile;
}

} // namespace

// Corners in any order give the same range. (5,10) and (2,3) give lanes 2 to 5 and rows 3 to 10,
// that is {2, 3, 4, 8}.
CellRange CellRange::spanning(CellPos a, CellPos b) {
    const int lane = std::min(a.lane, b.lane);
    const int row = std::min(a.row, b.row);
    return {lane, row, std::max(a.lane, b.lane) - lane + 1, std::max(a.row, b.row) - row + 1};
}

bool CellRange::contains(CellPos cell) const {
    return cell.lane >= firstLane && cell.lane <= lastLane() && cell.row >= firstRow &&
           cell.row <= lastRow();
}

// Example: rows 10, lanes -1 to 2 and rows 8 to 12 give lanes 0 to 2 and rows 8 to 9. If nothing
// is left, a default range is returned.
CellRange CellRange::clipped(int rows) const {
    const int lane0 = std::max(firstLane, 0);
    const int lane1 = std::min(lastLane(), kLanes - 1);
    const int row0 = std::max(firstRow, 0);
    const int row1 = std::min(lastRow(), rows - 1);
    if (lane1 < lane0 || row1 < row0) {
        return {};
    }
    return {lane0, row0, lane1 - lane0 + 1, row1 - row0 + 1};
}

int LevelContent::rows() const {
    // The longest lane, not lane 0, sets the row count.
    std::size_t longest = 0;
    for (const std::string& lane : lanes) {
        longest = std::max(longest, lane.size());
    }
    return static_cast<int>(longest);
}

int LevelContent::cell(CellPos at) const {
    if (at.lane < 0 || at.lane >= kLanes) {
        return kNoTile;
    }
    return tileAt(lanes[static_cast<std::size_t>(at.lane)], at.row);
}

LevelContent newLevelContent(int rows) {
    LevelContent content;
    content.name = translated("Neues Level");
    // Row counts below 1 or above kMaxRows are clamped, so a new level always has at least one
    // row.
    const auto length = static_cast<std::size_t>(std::clamp(rows, 1, kMaxRows));
    content.lanes[0] = std::string(length, kEmpty);
    for (int lane = kFirstTrackLane; lane <= kLastTrackLane; ++lane) {
        laneOf(content, lane) = std::string(length, static_cast<char>(tile::kDarkGreen));
    }
    return content;
}

LevelContent withCell(LevelContent content, CellPos cell, int tile) {
    // kNoTile writes nothing here, unlike put, which clears the cell.
    if (tile != kNoTile) {
        put(content, cell, tile);
        coverRow(content, cell.row);
    }
    return content;
}

LevelContent filled(LevelContent content, const CellRange& range, int tile) {
    // Clipped against kMaxRows rather than the level's rows, so a fill can lengthen the level.
    const CellRange inside = range.clipped(kMaxRows);
    for (int row = inside.firstRow; row <= inside.lastRow() && !inside.empty(); ++row) {
        for (int lane = inside.firstLane; lane <= inside.lastLane(); ++lane) {
            put(content, {lane, row}, tile);
        }
    }
    if (tile != kNoTile && !inside.empty()) {
        // Only the top row needs covering, since lane 0 then reaches all lower rows.
        coverRow(content, inside.lastRow());
    }
    return content;
}

TileBlock copyBlock(const LevelContent& content, const CellRange& range) {
    TileBlock block;
    if (range.empty()) {
        return block;
    }
    block.laneCount = range.laneCount;
    block.rowCount = range.rowCount;
    block.cells.reserve(static_cast<std::size_t>(range.laneCount * range.rowCount));
    // Row by row, lane fastest, the order that TileBlock::at and exactBytes use.
    for (int row = range.firstRow; row <= range.lastRow(); ++row) {
        for (int lane = range.firstLane; lane <= range.lastLane(); ++lane) {
            block.cells.push_back(content.cell({lane, row}));
        }
    }
    return block;
}

CellRange pasteRange(const TileBlock& block, CellPos at) {
    if (block.empty()) {
        return {};
    }
    int lane = std::max(at.lane, 0);
    // A block exactly as wide as the track lanes always lands on the track. A block of kLanes or
    // more starts at lane 0. Any other block is shifted left only as far as it takes to fit.
    if (block.laneCount == kLastTrackLane) {
        lane = kFirstTrackLane;
    } else if (block.laneCount >= kLanes) {
        lane = 0;
    } else {
        lane = std::min(lane, kLanes - block.laneCount);
    }
    // Rows are not capped here; put skips cells at or past kMaxRows.
    return {lane, std::max(at.row, 0), std::min(block.laneCount, kLanes), block.rowCount};
}

LevelContent pasted(LevelContent content, const TileBlock& block, CellPos at) {
    const CellRange target = pasteRange(block, at);
    for (int row = 0; row < target.rowCount; ++row) {
        for (int lane = 0; lane < target.laneCount; ++lane) {
            const int tile = block.at(lane, row);
            // kNoTile cells in the block leave the level's cell untouched.
            if (tile != kNoTile) {
                put(content, {target.firstLane + lane, target.firstRow + row}, tile);
                coverRow(content, target.firstRow + row);
            }
        }
    }
    return content;
}

LevelContent withRowsInserted(LevelContent content, int row, int count) {
    if (row < 0 || count <= 0) {
        return content;
    }
    // The count is cut so the longest lane stays within kMaxRows. Example: with 2 rows to spare, 5
    // becomes 2.
    count = std::min(count, std::max(0, kMaxRows - content.rows()));
    for (std::string& lane : content.lanes) {
        // Lanes that end before `row`, or are empty, are left alone. A row equal to the length
        // appends.
        if (static_cast<std::size_t>(row) <= lane.size() && !lane.empty()) {
            lane.insert(static_cast<std::size_t>(row), static_cast<std::size_t>(count), kEmpty);
        }
    }
    return content;
}

LevelContent withRowsDeleted(LevelContent content, int row, int count) {
    if (row < 0 || count <= 0) {
        return content;
    }
    for (std::string& lane : content.lanes) {
        if (static_cast<std::size_t>(row) < lane.size()) {
            // erase stops at the lane's end, so a count past it removes the rest.
            lane.erase(static_cast<std::size_t>(row), static_cast<std::size_t>(count));
        }
    }
    return content;
}

LevelContent flipped(LevelContent content, std::optional<CellRange> rows) {
    // Tiles are read from an unchanged copy, so a lane is not read after its mirror has already
    // been written.
    const LevelContent before = content;
    const int first = rows ? std::max(rows->firstRow, 0) : 0;
    const int last = rows ? std::min(rows->lastRow(), before.rows() - 1) : before.rows() - 1;
    for (int row = first; row <= last; ++row) {
        for (int lane = kFirstTrackLane; lane <= kLastTrackLane; ++lane) {
            // Lane pairs swap across the track: the first lane with the last, the second with the
            // second-to-last.
            const int mirror = kFirstTrackLane + kLastTrackLane - lane;
            const int tile = before.cell({mirror, row});
            put(content, {lane, row}, tile == kNoTile ? kNoTile : mirrored(tile));
        }
    }
    return content;
}

double clampGrav(double grav) {
    // std::clamp compares, and every comparison with NaN is false, so NaN would pass through
    // unchanged; it becomes the default instead.
    if (std::isnan(grav)) {
        return kDefaultGrav;
    }
    return std::clamp(grav, kMinGrav, kMaxGrav);
}

int clampBgImg(int bgimg) {
    return std::clamp(bgimg, kMinBgImg, kMaxBgImg);
}

std::string cleanName(std::string_view name) {
    // The name ends at the first CR or LF. Without one, find_first_of gives npos and min keeps the
    // whole name.
    std::string clean(name.substr(0, std::min(name.find_first_of("\r\n"), name.size())));
    if (clean.size() > kMaxNameBytes) {
        std::size_t cut = kMaxNameBytes;
        // Not inside a UTF-8 sequence: back to the byte that starts a character.
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        clean.resize(cut);
    }
    return clean;
}

} // namespace tarvel::editor
