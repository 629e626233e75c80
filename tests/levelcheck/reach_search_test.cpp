// The reach bound against the game's own rules, played by the search: searches of seconds, so
// they run with the levels label.

#include "levelcheck/level_rows.h"
#include "levelcheck/reach.h"
#include "levelcheck/search.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvel::levelcheck {
namespace {

const std::string kFloor = "GGGGGGG";
const std::string kGap = ".......";

// The bound against the game's own rules: where the search finds a win, the bound must not
// call the win out of reach. Gaps around the longest jump, from plain floor and from blocks.
TEST(Reach, NeverDeniesAWinTheSearchFinds) {
    int wins = 0;
    int outOfReach = 0;
    for (const int ms : {10, 25, 40}) {
        for (const std::string& takeoff : {kFloor, std::string("2222222")}) {
            for (int gap = 9; gap <= 14; ++gap) {
                const LevelRecord level = levelOf(join({repeat(kFloor, 17), repeat(takeoff, 3),
                                                        repeat(kGap, gap), repeat(kFloor, 10)}));
                SearchOptions options;
                options.msPerFrame = ms;
                options.frameBudget = 500'000;
                const SearchResult result = findWin(level, options);
                const ReachBound bound = reachOf(level, ms);
                const std::string what =
                    std::to_string(gap) + " rows after " + takeoff + " at " + std::to_string(ms);
                if (result.end == SearchEnd::Won) {
                    ++wins;
                    EXPECT_FALSE(bound.winOutOfReach) << what;
                } else {
                    outOfReach += bound.winOutOfReach ? 1 : 0;
                }
            }
        }
    }
    // Both sides occur, so the comparison says something.
    EXPECT_GT(wins, 0);
    EXPECT_GT(outOfReach, 0);
}

} // namespace
} // namespace tarvel::levelcheck
