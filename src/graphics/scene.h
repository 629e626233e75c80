#pragma once
// The run scene: background, the track as rows of textured tiles (boxes, tops, tunnel roofs,
// tilted pushers), the runner's billboard and its shadow. Pure drawing logic on the Drawing
// interface; the back end owns the meshes.

#include "common/display_mode.h"
#include "common/geometry.h"
#include "common/run_settings.h"
#include "common/runner_state.h"
#include "game/ghost_view.h"
#include "graphics/drawing.h"
#include "levels/level.h"

#include <optional>

namespace tarvel {

// The text colour of the run's overlays.
inline constexpr Rgb kRunTextColor{255, 0, 0};

// Run start: the back buffer's text colour becomes red (for the overlays).
void sceneSetup(Drawing& drawing);

// Frame start: the runner's sprite-sheet cell into texture 0, depth cleared, the background of
// picture bgimg (1 or 2; other numbers have none and get black) copied to the back buffer,
// scene begun; a ghost's cell into texture 1 (the tile face there is not drawn by the scene).
void sceneStart(Drawing& drawing, const Rect& runnerCell, int bgimg, const DisplayMode& mode,
                const GhostFigure* ghost = nullptr);

// Tiles from the runner's row to viewdepth rows beyond (with the colour aid's marks when it is
// on), the runner and (unless exploding) its shadow, and a ghost when there is one: the runner's
// figure, see-through and tinted, without a shadow; ends the scene.
void drawTrack(Drawing& drawing, const LevelRecord& level, const RunnerState& runner,
               const RunSettings& settings, const GhostFigure* ghost = nullptr);

// The material of a tile's top, and of the other drawn objects.
Material topMaterial(int tile);
Material tunnelRoofMaterial();
Material sideMaterial();
Material runnerMaterial();
Material shadowMaterial();
Material ghostMaterial();
Material markMaterial();

// The colour aid's mark drawn on the tile's top, if it has one.
std::optional<Mesh> markMesh(int tile);

} // namespace tarvel
