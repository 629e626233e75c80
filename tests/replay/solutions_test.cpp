// The solutions the game shows with F1: found by level name and content hash, and for every
// built-in level a run that wins, played back headless exactly as recorded.

#include "levels/catalogue.h"
#include "replay/headless_playback.h"
#include "replay/solutions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvel {
namespace {

TEST(Solutions, ALineIsFoundByItsLevelsNameAndContentHash) {
    const std::string text = "# level\thash\tms\tkeys\r\n"
                             "Level 1\t00000000000000ab\t25\t10U 2UL\r\n"
                             "Level 2\tnot hex\t25\t10U\n"
                             "Level 3\t00000000000000cd\t0\t10U\n"
                             "Level 4\t00000000000000ef\t10\t3US";
    struct Case {
        const char* name;
        std::uint64_t hash;
        int msPerFrame; // 0: no line found
        const char* keys;
    };
    const std::vector<Case> cases = {
        {"Level 1", 0xab, 25, "10U 2UL"}, // a CR LF line
        {"Level 4", 0xef, 10, "3US"},     // the last line, without a line end
        {"Level 1", 0xac, 0, ""},         // the level was changed
        {"level 1", 0xab, 0, ""},         // names are exact
        {"Level 2", 0, 0, ""},            // a damaged hash
        {"Level 3", 0xcd, 0, ""},         // no frame time
        {"# level", 0, 0, ""},            // a comment is no level
    };
    for (const Case& c : cases) {
        const auto found = findSolution(text, c.name, c.hash);
        EXPECT_EQ(found.has_value(), c.msPerFrame != 0) << c.name << " " << c.hash;
        if (found && c.msPerFrame != 0) {
            EXPECT_EQ(found->msPerFrame, c.msPerFrame) << c.name;
            EXPECT_EQ(found->keys, c.keys) << c.name;
        }
    }
}

TEST(Solutions, EveryBuiltinLevelHasOneThatWinsAsRecorded) {
    const auto entries = builtinLevelEntries(builtinLevelText());
    ASSERT_FALSE(entries.empty());
    for (const std::string_view entry : entries) {
        ASSERT_TRUE(entry.starts_with("Nam="));
        const std::string name(entry.substr(4, entry.find('$') - 4));
        SCOPED_TRACE(name);
        LevelRecord level;
        applyBuiltinLevel(level, entry);
        const auto solution = solutionReplay(name, level);
        ASSERT_TRUE(solution) << "no solution for this level; run tools/make_solutions.sh";
        EXPECT_EQ(solution->head.level, name);
        EXPECT_EQ(solution->head.levelHash, levelContentHash(level));
        EXPECT_TRUE(solution->head.won);
        EXPECT_FALSE(solution->head.cheat);

        GameState state;
        state.level = level;
        const HeadlessPlayback played = playHeadless(*solution, state);
        EXPECT_TRUE(played.asRecorded) << played.divergence;
        EXPECT_TRUE(played.report.won);
        EXPECT_TRUE(sameOutcome(solution->head, solution->frameCount(), played.report))
            << outcomeText(played.report);
    }
}

TEST(Solutions, AChangedLevelHasNone) {
    LevelRecord level;
    applyBuiltinLevel(level, builtinLevelEntries(builtinLevelText()).at(0));
    ASSERT_TRUE(solutionReplay("Level 1", level));
    level.lines[3][20] = '.';
    EXPECT_FALSE(solutionReplay("Level 1", level));
    EXPECT_FALSE(solutionReplay("A level of my own", level));
}

} // namespace
} // namespace tarvel
