/*
 * Paints the map layers onto a given painter using MapGeometry's cell and row rectangles: tiles
 * with their marks, shaded lane 0 and row numbers; the proof's warning rows, death cell and path;
 * the heat strip with arrows at the worst rows; and the selection frame. Each layer is a free
 * function, and the colours, pen widths and fonts scale with the cell size.
 */
#include "editor/map_painter.h"

#include "editor/tile_style.h"
#include "levels/tile.h"

#include <QPainterPath>

#include <algorithm>
#include <vector>

namespace tarvel::editor {

namespace {

const QColor kBackground(14, 14, 30);
const QColor kLaneZeroShade(0, 0, 0, 110);
const QColor kMarkColour(255, 255, 255, 210);

void paintArrow(QPainter& painter, const QRectF& r, int direction) {
    // direction: 0 up (forward), 1 right, -1 left
    QPainterPath path;
    const QPointF c = r.center();
    // The arrow's half size is 30% of the cell width.
    const double s = r.width() * 0.3;
    if (direction == 0) {
        path.moveTo(c.x() - s, c.y() + s * 0.4);
        path.lineTo(c.x(), c.y() - s * 0.6);
        path.lineTo(c.x() + s, c.y() + s * 0.4);
    } else {
        // A sideways push draws two chevrons, shifted half the size left and right of the centre.
        for (const double shift : {-s * 0.5, s * 0.5}) {
            path.moveTo(c.x() + shift - direction * s * 0.4, c.y() - s);
            path.lineTo(c.x() + shift + direction * s * 0.4, c.y());
            path.lineTo(c.x() + shift - direction * s * 0.4, c.y() + s);
        }
    }
    painter.drawPath(path);
}

void paintMark(QPainter& painter, const QRectF& r, const TileStyle& style) {
    const double m = r.width() * 0.25;
    const QRectF inner = r.adjusted(m, m, -m, -m);
    switch (style.mark) {
    case TileMark::Height:
        painter.drawText(r, Qt::AlignCenter, QString::number(style.height));
        break;
    case TileMark::Boost:
        paintArrow(painter, r, 0);
        break;
    case TileMark::PushRight:
        paintArrow(painter, r, 1);
        break;
    case TileMark::PushLeft:
        paintArrow(painter, r, -1);
        break;
    case TileMark::Brake:
        painter.drawLine(QPointF(inner.left(), r.center().y()),
                         QPointF(inner.right(), r.center().y()));
        break;
    case TileMark::Deadly:
        painter.drawLine(inner.topLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomLeft());
        break;
    case TileMark::Ice:
        painter.drawLine(inner.bottomLeft(), inner.topRight());
        break;
    case TileMark::Tunnel:
        // The rectangle is stretched down by its own height so the upper half of that ellipse
        // fills the inner square; angles count in sixteenths of a degree, so 180 * 16 is a half
        // turn.
        painter.drawArc(inner.adjusted(0, 0, 0, inner.height()), 0, 180 * 16);
        break;
    case TileMark::None:
    case TileMark::Empty:
    case TileMark::NoTile:
        break;
    }
}

void paintCell(QPainter& painter, const QRect& rect, int tile) {
    const TileStyle style = tileStyle(tile);
    // Empty cells draw nothing, leaving the background.
    if (style.mark == TileMark::Empty) {
        return;
    }
    if (style.mark == TileMark::NoTile) {
        // Plain floor for the rules, but nothing in the game: a faint hatch.
        painter.fillRect(rect, QBrush(QColor(60, 60, 90), Qt::BDiagPattern));
        return;
    }
    // Insets by half a pixel so neighbouring cells show a thin seam.
    const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(r, style.fill);
    paintMark(painter, r, style);
}

void paintRowNumbers(QPainter& painter, const MapGeometry& g, int firstRow, int lastRow) {
    painter.setPen(QColor(170, 170, 200));
    // From 14 pixels up every row is numbered, from 8 every fifth, below that every tenth.
    const int step = g.cellSize() >= 14 ? 1 : (g.cellSize() >= 8 ? 5 : 10);
    for (int row = firstRow; row <= lastRow; ++row) {
        // Numbers shown are one higher than the row, so the test uses row + 1: the labels 5, 10
        // and so on, plus row 0 shown as 1.
        if ((row + 1) % step != 0 && row != 0) {
            continue;
        }
        const QRect band = g.rowRect(row);
        painter.drawText(QRect(0, band.top(), g.numberWidth() - 6, band.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(row + 1));
    }
}

} // namespace

void paintTiles(QPainter& painter, const MapGeometry& g, const Lanes& lanes, const QRect& exposed) {
    painter.fillRect(exposed, kBackground);
    // Only the exposed rows are painted: 100 rows of 20 with y 0 to 199 exposed give rows 90 to
    // 99.
    const int lastRow = std::min(g.rows() - 1, g.rows() - 1 - exposed.top() / g.cellSize());
    const int firstRow = std::max(0, g.rows() - 1 - exposed.bottom() / g.cellSize());
    QFont font = painter.font();
    // Height digits take two thirds of a cell, never under 6 pixels.
    font.setPixelSize(std::max(6, g.cellSize() * 2 / 3));
    painter.setFont(font);
    painter.setPen(QPen(kMarkColour, std::max(1.0, g.cellSize() / 12.0)));
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int lane = 0; lane < kLanes; ++lane) {
            paintCell(painter, g.cellRect({lane, row}), tileAt(lanes[lane], row));
        }
    }
    // Painted after the tiles, so lane 0 shows dimmed on top of them.
    for (int row = firstRow; row <= lastRow; ++row) {
        painter.fillRect(g.cellRect({0, row}), kLaneZeroShade);
    }
    paintRowNumbers(painter, g, firstRow, lastRow);
}

void paintOverlay(QPainter& painter, const MapGeometry& g, const MapOverlay& overlay) {
    const QColor warn(255, 60, 40, 90);
    std::vector<int> marked;
    if (overlay.wallRow) {
        marked.push_back(*overlay.wallRow);
    }
    if (overlay.death) {
        marked.push_back(overlay.death->row);
    }
    for (const int row : marked) {
        // Rows outside the map are skipped.
        if (row >= 0 && row < g.rows()) {
            painter.fillRect(g.rowRect(row), warn);
        }
    }
    if (overlay.death && overlay.death->row < g.rows()) {
        painter.setPen(QPen(QColor(255, 40, 30), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(g.cellRect(*overlay.death).adjusted(1, 1, -2, -2));
    }
    if (overlay.path.empty()) {
        return;
    }
    QPainterPath line;
    for (std::size_t i = 0; i < overlay.path.size(); ++i) {
        const MapOverlay::Step& step = overlay.path[i];
        // Steps past the last row are drawn on the last row.
        const QPoint c = g.cellCentre({step.lane, std::min(step.row, g.rows() - 1)});
        i == 0 ? line.moveTo(c) : line.lineTo(c);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 230, 60, 220), std::max(2, g.cellSize() / 6), Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(line);
    // In the air the runner's height shows as a ring, wider the higher it is.
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1));
    for (const MapOverlay::Step& step : overlay.path) {
        if (step.height > 0.05f && step.row < g.rows()) {
            // Height 1 gives a radius of 0.17 cells; from height 7.6 the radius stays half a cell.
            const double radius = std::min(0.5, 0.12 + step.height * 0.05) * g.cellSize();
            painter.drawEllipse(QPointF(g.cellCentre({step.lane, step.row})), radius, radius);
        }
    }
}

void paintHeat(QPainter& painter, const MapGeometry& g, const HeatStrip& heat) {
    if (heat.deathShare.empty()) {
        return;
    }
    const double most = *std::max_element(heat.deathShare.begin(), heat.deathShare.end());
    const int left = g.heatLeft();
    const int width = g.heatWidth();
    painter.fillRect(QRect(left, 0, width, g.height()), QColor(40, 40, 52));
    for (std::size_t row = 0; row < heat.deathShare.size(); ++row) {
        const double share = heat.deathShare[row];
        if (share <= 0 || static_cast<int>(row) >= g.rows()) {
            continue;
        }
        // The strongest row is full red; a row where few die still shows.
        const int alpha = 60 + static_cast<int>(195 * share / std::max(most, 1e-9));
        const QRect band = g.rowRect(static_cast<int>(row));
        painter.fillRect(QRect(left, band.top(), width, band.height()), QColor(255, 40, 20, alpha));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 70, 40));
    for (const int row : heat.worstRows) {
        if (row < 0 || row >= g.rows()) {
            continue;
        }
        const QRect band = g.rowRect(row);
        const double tip = left + width + 1;
        const double h = std::max(3.0, band.height() / 2.0);
        // A triangle just right of the strip, its tip pointing back at the row.
        const QPointF arrow[] = {{tip, band.center().y() + 0.5},
                                 {tip + h, band.center().y() + 0.5 - h},
                                 {tip + h, band.center().y() + 0.5 + h}};
        painter.drawPolygon(arrow, 3);
    }
}

void paintSelection(QPainter& painter, const MapGeometry& g, const CellRange& s) {
    // The top-left corner comes from the last row and the bottom-right from the first, since rows
    // grow upward.
    const QRect a = g.cellRect({s.firstLane, s.lastRow()});
    const QRect b = g.cellRect({s.lastLane(), s.firstRow});
    painter.setBrush(QColor(120, 180, 255, 50));
    painter.setPen(QPen(QColor(150, 200, 255), 2, Qt::DashLine));
    painter.drawRect(a.united(b).adjusted(1, 1, -1, -1));
}

} // namespace tarvel::editor
