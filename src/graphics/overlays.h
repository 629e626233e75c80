#pragma once
// What a run draws over its scene: speed gauge, progress bars, cheat banner, "PAUSED", the
// frame rate and the console panel.

#include "common/display_mode.h"
#include "common/run_settings.h"
#include "common/runner_state.h"
#include "console/console.h"
#include "game/game_time.h"
#include "levels/level.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

class Drawing;

// Speed gauge, progress bars, cheat banner and "PAUSED".
void drawFirstOverlays(Drawing& drawing, const DisplayMode& mode, const RunnerState& runner,
                       const LevelRecord& level, const RunSettings& settings);

// A ghost's gap in small print at the top of the picture, green when ahead, red when behind;
// nothing for an empty text.
void drawGhostGap(Drawing& drawing, const DisplayMode& mode, std::string_view gap, bool ahead);

// The timer's words: the run's time, and the best time beside it when there is one.
std::string runTimeText(GameTime elapsed, std::optional<GameTime> best);
// The timer at the top left of the picture, in small print.
void drawRunTime(Drawing& drawing, const DisplayMode& mode, std::string_view text);

// "  40.0 fps" right-aligned in 9 characters, with the user's decimal separator.
std::string frameRateText(float frametime);
// The same with a given decimal separator.
std::string frameRateText(float frametime, std::string_view decimalSeparator);

// The frame rate at the top right, when switched on and not paused.
void drawFrameRate(Drawing& drawing, const DisplayMode& mode, const RunnerState& runner,
                   const RunSettings& settings);

// The console panel with its outline and six lines.
void drawConsole(Drawing& drawing, const DisplayMode& mode, const ConsoleState& console);

} // namespace tarvel
