#pragma once
// The checker and replays: --verify plays a replay without a display and compares the run with
// its head; --save-replay records a winning run of the checker as a replay the game plays.

#include "levelcheck/level_source.h"
#include "replay/key_runs.h"

#include <ostream>
#include <string>

namespace tarvel::levelcheck {

// The checker's exit statuses.
inline constexpr int kExitWinnable = 0;
inline constexpr int kExitNotWinnable = 1;
inline constexpr int kExitBadInput = 2;
// No winning run found, and nothing shows that none exists.
inline constexpr int kExitUndecided = 3;

// Plays the replay in `path` on its level: `levelArgument` (a level's name or a level file's
// path) or, when that is empty, the level its head names. Prints the recorded and the played
// outcome to `out`. Returns 0 when the run ends as the head says and asked exactly what was
// recorded, 1 when not; 2, with one line on `err`, for a damaged file, a level that cannot be
// found or one whose content differs from the recorded one.
int verifyReplay(const std::string& path, const LevelSource& source,
                 const std::string& levelArgument, std::ostream& out, std::ostream& err);

// Plays the keys of a winning run (the win in their last frame) through the run's played
// frames, from a fresh game state, and saves the recording at `path`, after checking that the
// played run won just as the checker's did and that the replay plays back to the same end.
struct SavedRun {
    int status = kExitWinnable; // 1: the played run differs (it must not); 2: not written
    std::string line;           // for the report: what was saved, or why not
};
SavedRun saveWinningRun(const NamedLevel& level, int msPerFrame, const Inputs& keys,
                        const std::string& path);

} // namespace tarvel::levelcheck
