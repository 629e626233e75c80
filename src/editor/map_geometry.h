#pragma once
// Where the map puts rows and lanes: the row numbers on the left, lane 0 apart, then lanes 1 to
// 7; row 0 (the start) at the bottom. Pure arithmetic, so the tests can hold it to the cells.

#include "editor/model/level_content.h"

#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

namespace tarvel::editor {

// The cells a straight line from one cell to another passes, each touching the one before, `to`
// last and `from` left out: what a drag paints between two pointer positions, however far apart
// its motion events come.
std::vector<CellPos> cellsAfter(CellPos from, CellPos to);

class MapGeometry {
  public:
    static constexpr int kMinCell = 6;
    static constexpr int kMaxCell = 64;

    MapGeometry(int rows, int cellSize);

    int rows() const { return rows_; }
    int cellSize() const { return cell_; }
    int width() const;
    int height() const { return rows_ * cell_; }
    int numberWidth() const;
    // The heat strip beside lane 7: where it starts and how wide it is.
    int heatLeft() const;
    int heatWidth() const;

    QRect cellRect(CellPos cell) const;
    QPoint cellCentre(CellPos cell) const { return cellRect(cell).center(); }
    // The cell under a point; none over the row numbers, the gap beside lane 0 or off the map.
    std::optional<CellPos> cellAt(QPoint point) const;
    // The nearest cell, clamped to the map (for drags that leave it).
    CellPos clampedCellAt(QPoint point) const;
    // The band of one row across the lanes.
    QRect rowRect(int row) const;

  private:
    int laneLeft(int lane) const;

    int rows_;
    int cell_;
};

} // namespace tarvel::editor
