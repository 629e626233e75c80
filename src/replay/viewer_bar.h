#pragma once
// The replay viewer's bar, a strip across the bottom of the run picture just above the speed
// gauge: the game time so far and of the whole run ("0:12,40 / 0:42,31"), a track with the
// place so far and a mark for each crash, the speed; while paused two help lines of the
// keys above it. A click on the track jumps to the time under it.

#include "common/display_mode.h"
#include "game/game_time.h"
#include "graphics/drawing.h"
#include "platform/platform.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvel {

struct BarView {
    GameTime now;
    GameTime total;
    int quarters = 4;              // the pace in quarters of the recorded one
    std::vector<GameTime> crashes; // when the runner crashed
    bool paused = false;
    std::optional<double> hover; // where the pointer is over the track, 0 to 1
};

// "0:12,40 / 0:42,31".
std::string barTimes(GameTime now, GameTime total);
// "×¼", "×½", "×1", "×2", "×4" (other paces as "×<quarters>/4").
std::string speedText(int quarters);
// The keys, as the two help lines show them while paused.
extern const char* const kViewerHelp[2];

// The track's share at a back-buffer pixel on the bar (0 at its start, 1 at its end, clamped
// in between), or nothing where the pixel is not on the bar.
std::optional<double> barPoint(const DisplayMode& mode, MousePosition pixel);
// Where `time` lies on the track, 0 to 1 (0 for a run without time).
double trackShare(GameTime time, GameTime total);

void drawViewerBar(Drawing& drawing, const DisplayMode& mode, const BarView& view);

} // namespace tarvel
