/*
 * Shows a level's lanes as a grid and turns mouse and wheel input into signals; the widget never
 * changes the level itself. The owner hands in lanes, overlay, heat and selection through the
 * setters, and each setter schedules a repaint. A press picks a drag mode, moves feed dragTo, and
 * a release with the same button ends it. Paint and erase drags emit one signal per cell crossed
 * and then strokeEnded; select drags rebuild the selection from an anchor cell. Ctrl+wheel changes
 * the cell size and reports how a point moved, so the scroll area can keep it under the pointer.
 */
#include "editor/map_widget.h"

#include "editor/map_painter.h"
#include "editor/model/translated_text.h"
#include "editor/tile_style.h"
#include "levels/tile.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace tarvel::editor {

namespace {
// Empty rows above the longest lane, to build on.
constexpr int kRowsToBuildOn = 16;
} // namespace

// Motion events arrive only while a button is held, which is all that dragTo needs.
MapWidget::MapWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(false);
    // Qt does not erase the background first, so the exposed rect is left entirely to paintTiles.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The size always comes from sizeHint; a surrounding scroll area scrolls rather than squeezing
    // the grid.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Example: a longest lane of 40 rows gives 56 shown rows. Lane 0 is not the measure here; the
// longest lane is.
int MapWidget::shownRows() const {
    std::size_t longest = 0;
    for (const std::string& lane : lanes_) {
        longest = std::max(longest, lane.size());
    }
    return static_cast<int>(longest) + kRowsToBuildOn;
}

MapGeometry MapWidget::geometry() const {
    return MapGeometry(shownRows(), cellSize_);
}

QSize MapWidget::sizeHint() const {
    const MapGeometry g = geometry();
    return {g.width(), g.height()};
}

void MapWidget::setLanes(const std::array<std::string, kLanes>& lanes) {
    const int rowsBefore = shownRows();
    lanes_ = lanes;
    // The widget is resized only when the row count changes, so ordinary paint edits cost only a
    // repaint.
    if (shownRows() != rowsBefore) {
        resize(sizeHint());
    }
    update();
}

void MapWidget::setHeat(HeatStrip heat) {
    heat_ = std::move(heat);
    update();
}

void MapWidget::setOverlay(MapOverlay overlay) {
    overlay_ = std::move(overlay);
    update();
}

void MapWidget::setSelection(std::optional<CellRange> selection) {
    selection_ = selection;
    update();
    // Emitted even when the selection did not change.
    emit selectionChanged();
}

void MapWidget::setCellSize(int size) {
    // Out-of-range sizes are clamped rather than refused, so repeated zooming stops at the limits.
    cellSize_ = std::clamp(size, MapGeometry::kMinCell, MapGeometry::kMaxCell);
    resize(sizeHint());
    update();
}

void MapWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const MapGeometry g = geometry();
    // Tiles are drawn for the exposed rect only and without antialiasing; only the overlay, heat
    // and selection layers get smoothing.
    paintTiles(painter, g, lanes_, event->rect());
    painter.setRenderHint(QPainter::Antialiasing);
    paintOverlay(painter, g, overlay_);
    paintHeat(painter, g, heat_);
    if (selection_) {
        paintSelection(painter, g, *selection_);
    }
}

void MapWidget::dragTo(QPoint point, bool first) {
    const MapGeometry g = geometry();
    if (drag_ == Drag::Select) {
        // Selection uses the clamped cell, so dragging past the edge still extends to the border
        // row or lane.
        const CellPos cell = g.clampedCellAt(point);
        if (first) {
            selectionAnchor_ = cell;
        }
        setSelection(CellRange::spanning(selectionAnchor_, cell));
        return;
    }
    const std::optional<CellPos> cell = g.cellAt(point);
    // Points off the grid and repeats of the same cell emit nothing. A first call always emits,
    // even if it hits the previous drag's last cell.
    if (!cell || (!first && lastCell_ == cell)) {
        return;
    }
    // Motion events come far apart in a quick drag: every cell on the way is painted.
    const std::vector<CellPos> cells =
        first || !lastCell_ ? std::vector<CellPos>{*cell} : cellsAfter(*lastCell_, *cell);
    // Set before emitting, so mouseReleaseEvent can tell whether this drag emitted any cell.
    lastCell_ = cell;
    for (const CellPos& next : cells) {
        if (drag_ == Drag::Paint) {
            emit paintStroke(next, first);
        } else {
            emit eraseStroke(next, first);
        }
    }
}

void MapWidget::mousePressEvent(QMouseEvent* event) {
    // A second button pressed during a drag is ignored and does not restart it.
    if (drag_ != Drag::None) {
        return;
    }
    lastCell_.reset();
    if (event->button() == Qt::LeftButton) {
        drag_ = selecting_ || (event->modifiers() & Qt::ShiftModifier) ? Drag::Select : Drag::Paint;
    } else if (event->button() == Qt::RightButton) {
        drag_ = Drag::Erase;
    } else {
        return;
    }
    // Painting or erasing drops any selection, so edits never act on a stale range.
    if (drag_ != Drag::Select && selection_) {
        setSelection(std::nullopt);
    }
    dragTo(event->position().toPoint(), true);
}

void MapWidget::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ != Drag::None) {
        dragTo(event->position().toPoint(), false);
    }
}

void MapWidget::mouseReleaseEvent(QMouseEvent* event) {
    const bool ends = (drag_ == Drag::Erase && event->button() == Qt::RightButton) ||
                      (drag_ != Drag::Erase && event->button() == Qt::LeftButton);
    if (!ends) {
        return;
    }
    // A select drag, or one that never hit a cell, ends without strokeEnded.
    const bool stroke = drag_ != Drag::Select && lastCell_.has_value();
    drag_ = Drag::None;
    if (stroke) {
        emit strokeEnded();
    }
}

void MapWidget::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // the scroll area scrolls
        return;
    }
    // One wheel notch is 120 units. Smaller touchpad deltas give 0 steps and are accepted, so they
    // neither zoom nor scroll.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        event->accept();
        return;
    }
    const QPoint before = event->position().toPoint();
    // Measured from the bottom because row 0 is at the bottom. Example: height 1000, y 760, cell
    // 24 gives 10 rows.
    const double rowsFromBottom = double(height() - before.y()) / cellSize_;
    // The step grows with the size. At 24 the step is 4, so one notch gives 28; at 5 the step is
    // 1.
    setCellSize(cellSize_ + steps * std::max(1, cellSize_ / 6));
    // height() already reads the size that setCellSize set. In the example, the new y is the new
    // height minus 10 × 28.
    const QPoint after(before.x(), height() - int(rowsFromBottom * cellSize_));
    emit zoomed(before, after);
    event->accept();
}

bool MapWidget::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<CellPos> cell = geometry().cellAt(help->pos());
        if (cell) {
            const int tile = tileAt(lanes_[static_cast<std::size_t>(cell->lane)], cell->row);
            QToolTip::showText(help->globalPos(), qTranslated("%1\nReihe %2, Spur %3")
                                                      .arg(tileName(tile))
                                                      .arg(cell->row + 1)
                                                      .arg(cell->lane));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

} // namespace tarvel::editor
