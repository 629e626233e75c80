#pragma once
// A ghost's table of places from a best run: its replay played headless once through the run's
// own frames, each drawn frame's runner noted with its game time (game/ghost.h).

#include "game/game_state.h"
#include "game/ghost.h"
#include "replay/replay_file.h"

#include <optional>

namespace tarvel {

// The drawn frames of the replay's run, played from its own run start on the level in `state`
// (which stays as it is). None unless the replay is a win of that level's content that plays
// exactly as recorded.
std::optional<GhostTrack> ghostTrackOf(const Replay& replay, const GameState& state);

} // namespace tarvel
