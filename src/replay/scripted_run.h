#pragma once
// A run played by a script instead of a player, through the run's own played frames, and
// recorded as a replay the game plays back: the level checker's winning runs (its
// --save-replay, the solutions the game shows with F1) and the recorded runs of the tests.

#include "game/game_state.h"
#include "game/ghost.h"
#include "platform/scripted_platform.h"
#include "replay/replay_file.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace tarvel {

struct ScriptedRun {
    std::string_view levelName;
    int msPerFrame = 10; // the clock moves this far at every frame's flip
    std::int32_t startClock = 100000;
    std::uint32_t seed = 0; // the dissolve's random source
    // Escape is pressed on this frame if the run has not ended before, so that every script
    // ends.
    int maxFrames = 200000;
    // Told of each drawn frame (a ghost beside the run), when there is one.
    RunWatcher* watcher = nullptr;
};

// Plays the level in `state` (which the run starts from, as a player's run starts from the
// game's state) with the script's keys, and returns the recording with its head filled in.
Replay recordScriptedRun(GameState& state, const ScriptedRun& run,
                         const std::function<void(ScriptedPlatform&)>& script);

// A script that holds keys frame by frame: in frame k (counting from 0) the keys whose bits are
// set in held[k], where bit b stands for the virtual key keyOfBit[b]; after the last entry
// nothing is held.
std::function<void(ScriptedPlatform&)> holdKeys(std::span<const std::uint8_t> held,
                                                std::span<const int> keyOfBit);

} // namespace tarvel
