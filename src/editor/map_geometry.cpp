/*
 * Turns rows and lanes into pixel rectangles and back. Across, the row-number column comes first,
 * then lane 0, a gap, the remaining lanes and the heat strip; down, y counts from the top, so row
 * 0 lies in the bottom band. cellAt and clampedCellAt undo cellRect, and cellsAfter fills the
 * cells between two drag positions.
 */
#include "editor/map_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace tarvel::editor {

namespace {
// The gap that keeps lane 0 (beside the track) apart from lanes 1 to 7.
int laneZeroGap(int cell) {
    return std::max(4, cell / 2);
}
} // namespace

MapGeometry::MapGeometry(int rows, int cellSize)
    : rows_(std::max(rows, 1)), cell_(std::clamp(cellSize, kMinCell, kMaxCell)) {}

int MapGeometry::numberWidth() const {
    return std::max(40, cell_ * 2);
}

int MapGeometry::laneLeft(int lane) const {
    const int left = numberWidth() + lane * cell_;
    // With cell 20: number column 40, gap 10, so lane 0 starts at 40 and lane 1 at 40 + 20 + 10 =
    // 70.
    return lane == 0 ? left : left + laneZeroGap(cell_);
}

int MapGeometry::heatLeft() const {
    return laneLeft(kLanes - 1) + cell_ + 4;
}

int MapGeometry::heatWidth() const {
    return std::max(6, cell_ / 2);
}

int MapGeometry::width() const {
    return heatLeft() + heatWidth() + cell_ / 2 + 4;
}

QRect MapGeometry::cellRect(CellPos cell) const {
    // Rows are flipped: with 100 rows of 20 pixels, row 0 starts at y 1980 and row 99 at y 0.
    return {laneLeft(cell.lane), (rows_ - 1 - cell.row) * cell_, cell_, cell_};
}

QRect MapGeometry::rowRect(int row) const {
    const int left = laneLeft(0);
    return {left, (rows_ - 1 - row) * cell_, laneLeft(kLanes - 1) + cell_ - left, cell_};
}

std::optional<CellPos> MapGeometry::cellAt(QPoint point) const {
    if (point.y() < 0 || point.y() >= height()) {
        return std::nullopt;
    }
    // y 1985 with 100 rows of 20 gives 99 − 99 = row 0.
    const int row = rows_ - 1 - point.y() / cell_;
    for (int lane = 0; lane < kLanes; ++lane) {
        const int left = laneLeft(lane);
        if (point.x() >= left && point.x() < left + cell_) {
            return CellPos{lane, row};
        }
    }
    return std::nullopt;
}

CellPos MapGeometry::clampedCellAt(QPoint point) const {
    const int y = std::clamp(point.y(), 0, height() - 1);
    CellPos best{0, rows_ - 1 - y / cell_};
    int bestDistance = -1;
    for (int lane = 0; lane < kLanes; ++lane) {
        // The gap and the number column count too: a point there picks the lane with the nearest
        // centre.
        const int distance = std::abs(point.x() - (laneLeft(lane) + cell_ / 2));
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best.lane = lane;
        }
    }
    return best;
}

std::vector<CellPos> cellsAfter(CellPos from, CellPos to) {
    // Bresenham's line over lanes and rows.
    const int laneSpan = std::abs(to.lane - from.lane);
    const int rowSpan = std::abs(to.row - from.row);
    const int laneStep = to.lane < from.lane ? -1 : 1;
    const int rowStep = to.row < from.row ? -1 : 1;
    std::vector<CellPos> cells;
    cells.reserve(static_cast<std::size_t>(std::max(laneSpan, rowSpan)));
    // Bresenham's error term; a step may move the lane, the row, or both, so cells touch at
    // corners. From (1,0) to (3,1): (2,0), then (3,1).
    int error = laneSpan - rowSpan;
    CellPos at = from;
    while (at != to) {
        const int twice = 2 * error;
        if (twice > -rowSpan) {
            error -= rowSpan;
            at.lane += laneStep;
        }
        if (twice < laneSpan) {
            error += laneSpan;
            at.row += rowStep;
        }
        cells.push_back(at);
    }
    return cells;
}

} // namespace tarvel::editor
