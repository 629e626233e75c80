#pragma once
// The map: the whole track seen from above, the start at the bottom, lane 0 apart on the left,
// one cell per tile. It shows the level it is given and what the proof found over it, and
// reports the pointer's strokes (paint, erase, select) as cells; it never edits by itself.

#include "editor/map_geometry.h"
#include "editor/model/level_content.h"

#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::editor {

// What the proof found, in 0-based rows.
struct MapOverlay {
    struct Step {
        int row = 0;
        int lane = 0;
        float height = 0;
    };
    std::vector<Step> path;       // the winning run, row by row
    std::optional<CellPos> death; // where the best attempt died
    std::optional<int> wallRow;   // a row no run can pass
};

// Where the simulated players die, in 0-based rows: the share of attempts that die in each row,
// and the rows where most die, marked beside the map.
struct HeatStrip {
    std::vector<double> deathShare;
    std::vector<int> worstRows;
};

class MapWidget : public QWidget {
    Q_OBJECT
  public:
    explicit MapWidget(QWidget* parent = nullptr);

    void setLanes(const std::array<std::string, kLanes>& lanes);
    void setOverlay(MapOverlay overlay);
    const MapOverlay& overlay() const { return overlay_; }
    void setHeat(HeatStrip heat);
    const HeatStrip& heat() const { return heat_; }
    void setSelection(std::optional<CellRange> selection);
    const std::optional<CellRange>& selection() const { return selection_; }
    // Shift+drag selects always; with selecting on, a plain drag selects too.
    void setSelecting(bool on) { selecting_ = on; }

    int cellSize() const { return cellSize_; }
    void setCellSize(int size);
    MapGeometry geometry() const;
    // Rows shown: the longest lane and a few empty ones above to build on.
    int shownRows() const;

    QSize sizeHint() const override;

  signals:
    void paintStroke(CellPos cell, bool first);
    void eraseStroke(CellPos cell, bool first);
    void strokeEnded();
    void selectionChanged();
    // Ctrl+wheel: the size changed; the point under the pointer stays where it was.
    void zoomed(QPoint anchorBefore, QPoint anchorAfter);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

  private:
    enum class Drag { None, Paint, Erase, Select };
    void dragTo(QPoint point, bool first);

    std::array<std::string, kLanes> lanes_;
    MapOverlay overlay_;
    HeatStrip heat_;
    std::optional<CellRange> selection_;
    int cellSize_ = 24;
    bool selecting_ = false;
    Drag drag_ = Drag::None;
    std::optional<CellPos> lastCell_;
    CellPos selectionAnchor_;
};

} // namespace tarvel::editor
