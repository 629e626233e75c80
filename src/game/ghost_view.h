#pragma once
// What a run hands the drawing of its ghost: the figure to draw and the gap to show. Plain
// values; the ghost itself (game/ghost.h) makes them, the scene and the overlays draw them.

#include "common/geometry.h"

#include <string>

namespace tarvel {

// A ghost's figure: its place in track coordinates (as the runner's) and its sprite-sheet cell.
struct GhostFigure {
    float xpos = 0;
    float ypos = 0;
    float zpos = 10;
    Rect cell;
};

// What the ghost shows in a frame: its figure, and the gap at the last tenth of the track
// while it stands ("−0,31" ahead, "+0,52" behind; empty when none).
struct GhostView {
    GhostFigure figure;
    std::string gap;
    bool ahead = false;
};

} // namespace tarvel
