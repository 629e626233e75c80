#pragma once
// The game's state that outlives a frame, and the clock arithmetic every part of a run uses.

#include "common/display_mode.h"
#include "common/run_settings.h"
#include "common/runner_state.h"
#include "console/console.h"
#include "levels/level.h"
#include "platform/platform.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvel {

// The game's state, owned by the main form: everything that lives longer than one frame.
struct GameState {
    DisplayMode mode;
    RunSettings settings;
    LevelRecord level;
    RunnerState runner;
    ConsoleState console;
    std::u32string typedkeys;   // typed characters not yet taken by the console
    std::int32_t cheattick = 0; // clock at the last start of the cheat sound
    JoystickReading joystick;   // the last joystick reading (kept when the query fails)
    friend bool operator==(const GameState&, const GameState&) = default;
};

// The clipboard text that, with the mouse button held at the run start, turns cheat mode on.
inline constexpr std::string_view kCheatPhrase = "Give Me Power!";

// Milliseconds from `earlier` to `later` on the 32-bit clock, right across its wrap-around.
std::int32_t clockDiff(std::int32_t later, std::int32_t earlier);

} // namespace tarvel
