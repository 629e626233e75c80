#pragma once
// The solutions of the built-in levels: for each, a winning run the level checker found, or a
// simulated player's run within the level's gold time where that is faster (so that the
// solution is worth gold), kept in the program (assets/solutions/solutions.txt, made by
// tools/make_solutions.sh) and played back as a replay for the player to watch.

#include "levels/level.h"
#include "replay/replay_file.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvel {

// One line of the solutions text: "name<TAB>content hash<TAB>ms per frame<TAB>keys", the keys
// as the checker prints them ("260U 20UL ..."). Lines starting with "#" are comments.
struct SolutionLine {
    std::string_view level;
    std::uint64_t levelHash = 0;
    int msPerFrame = 0;
    std::string_view keys;
};

// The line for this level name and content hash; nothing when the text has none (a level of
// the player's own, or a built-in level whose file beside the program changed it).
std::optional<SolutionLine> findSolution(std::string_view text, std::string_view levelName,
                                         std::uint64_t levelHash);

// The embedded solutions text.
std::string_view solutionsText();

// The solution of this level (the level record as it is loaded now) as a replay: the keys
// played through the run from a fresh game state, recorded. Nothing without a solution.
std::optional<Replay> solutionReplay(std::string_view levelName, const LevelRecord& level);

} // namespace tarvel
