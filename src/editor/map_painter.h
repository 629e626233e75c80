#pragma once
// The map's drawing: the cells of the rows in view, the row numbers, and the proof over them.

#include "editor/map_geometry.h"
#include "editor/map_widget.h"

#include <QPainter>

#include <array>
#include <string>

namespace tarvel::editor {

// Draws rows that touch `exposed` only, so a long level costs what is on screen.
using Lanes = std::array<std::string, kLanes>;

void paintTiles(QPainter& painter, const MapGeometry& geometry, const Lanes& lanes,
                const QRect& exposed);
void paintOverlay(QPainter& painter, const MapGeometry& geometry, const MapOverlay& overlay);
// The heat strip right of the lanes: redder where more simulated players die, the worst rows
// marked with an arrow towards the track.
void paintHeat(QPainter& painter, const MapGeometry& geometry, const HeatStrip& heat);
void paintSelection(QPainter& painter, const MapGeometry& geometry, const CellRange& selection);

} // namespace tarvel::editor
