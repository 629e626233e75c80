// Levels at the edge of what a run can do: the proof wins the ones a run can win, even where
// the take-off has to be hit to the frame, and proves the ones just past the edge lost, in
// words. A win is a run of keys that wins when played through the game's frames.

#include "levelcheck/proof.h"
#include "levelcheck/search.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace tarvel;
using namespace tarvel::levelcheck;

std::string repeat(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

// Lanes 1 to 7 are `track`, or `others` where given, but for lane 4; lane 0 is empty space as
// long as the track, or `lane0` rows.
LevelRecord levelOf(double gravLine, const std::string& track, const std::string& others = "",
                    std::size_t lane0 = 0) {
    LevelRecord level;
    level.grav = static_cast<float>(gravLine / 100.0);
    level.bgimg = 1;
    level.lines[0] = std::string(lane0 > 0 ? lane0 : track.size(), '.');
    for (std::size_t k = 1; k <= 7; ++k) {
        level.lines[k] = others.empty() || k == 4 ? track : others;
    }
    return level;
}

// Lanes 0 to 7 given one by one.
LevelRecord lanesOf(double gravLine, const std::array<std::string, 8>& lanes) {
    LevelRecord level;
    level.grav = static_cast<float>(gravLine / 100.0);
    level.bgimg = 1;
    for (std::size_t k = 0; k < lanes.size(); ++k) {
        level.lines[k] = lanes[k];
    }
    return level;
}

// Lane 4 between walls of blocks in lanes 3 and 5 for `walled` rows, open floor beside them:
// `lane4` is the corridor's own way.
LevelRecord corridor(const std::string& lane4, int walled) {
    const auto n = static_cast<int>(lane4.size());
    const std::string open = repeat('G', n);
    const std::string wall = repeat('9', walled) + repeat('G', n - walled);
    return lanesOf(5, {repeat('.', n), open, open, wall, lane4, wall, open, open});
}

void expectWon(const LevelRecord& level, int ms, const std::string& what) {
    const Proof proof = proveLevel(level, ms);
    EXPECT_EQ(proof.verdict, Verdict::Winnable) << what << " at " << ms << " ms";
    if (proof.verdict == Verdict::Winnable) {
        EXPECT_TRUE(replay(level, ms, proof.inputs).won) << what << " at " << ms << " ms";
    }
}

void expectProved(const LevelRecord& level, int ms, const std::string& what,
                  const std::string& words) {
    const Proof proof = proveLevel(level, ms);
    EXPECT_EQ(proof.verdict, Verdict::NotWinnable) << what << " at " << ms << " ms";
    EXPECT_EQ(proofText(proof), words) << what << " at " << ms << " ms";
}

// Where a run has found a win before, given as its keys, the proof finds one too.
TEST(ProofEdges, TakeOffsToTheFrameAndFallsPastTheEndAreWon) {
    const std::string edge = "GGGGggggggggGGG" + repeat('.', 11) + "GGGG";
    const struct {
        const char* what;
        LevelRecord level;
        int ms;
        const char* keys; // a winning run found before, or ""
    } cases[] = {
        {"an 11-row gap at gravity 5.35", levelOf(5.35, edge), 25, "157U 1US 300U"},
        {"an 11-row gap after a shorter run-up at gravity 5.3",
         levelOf(5.3, "GGGggggggggGG" + repeat('.', 11) + "GGGG"), 40, "1U 3- 69U 1US 2000U"},
        {"an 11-row gap at gravity 5.45",
         levelOf(5.45, "GGGGggggggggGG" + repeat('.', 11) + "GGGG"), 10, "376U 1US 3000U"},
        {"a 20-row gap at gravity 3", levelOf(3, "GGGGggggggggG" + repeat('.', 20) + "GGGG"), 10,
         "359U 1US 3000U"},
        {"a single lane between walls, gap at gravity 5.3",
         levelOf(5.3, "GGGggggggggGG" + repeat('.', 11) + "GGGG", repeat('9', 28)), 40, ""},
    };
    for (const auto& c : cases) {
        if (c.keys[0] != '\0') {
            const auto keys = decodeInputs(c.keys);
            ASSERT_TRUE(keys) << c.what;
            ASSERT_TRUE(replay(c.level, c.ms, *keys).won) << c.what << ": the keys no longer win";
        }
        expectWon(c.level, c.ms, c.what);
    }
    // Falling past the end of a lane longer than lane 0: the win comes before the bottom.
    const LevelRecord past = levelOf(20, "GGGGggggggggggGGGGGG...", repeat('9', 23), 20);
    for (const int ms : {10, 25, 40}) {
        expectWon(past, ms, "a fall past the end");
    }
}

// Each bound on both sides of its edge: the last shape a run wins, and the first it proves.
TEST(ProofEdges, EachBoundHoldsOnBothSidesOfItsEdge) {
    const auto gap = [](double grav, int rows) {
        return levelOf(grav, "GGGGggggggggGGG" + repeat('.', rows) + "GGGG");
    };
    const struct {
        const char* what;
        LevelRecord won;
        LevelRecord lost;
        const char* words;
    } cases[] = {
        {"gap at gravity 3", gap(3, 19), gap(3, 21),
         "the gap from row 16 to row 36 is longer than any jump can carry a run"},
        {"gap at gravity 5", gap(5, 11), gap(5, 13),
         "the gap from row 16 to row 28 is longer than any jump can carry a run"},
        {"gap at gravity 8", gap(8, 7), gap(8, 8),
         "the gap from row 16 to row 23 is longer than any jump can carry a run"},
        {"gap at gravity 12", gap(12, 4), gap(12, 6),
         "the gap from row 16 to row 21 is longer than any jump can carry a run"},
        // The speed a run can have after a short run-up.
        {"gap after a short run-up", levelOf(5, "GGGGG" + repeat('.', 5) + "GGGG"),
         levelOf(5, "GGGGG" + repeat('.', 10) + "GGGG"),
         "the gap from row 6 to row 15 is longer than any jump can carry a run"},
        // Deadly floor is left only from the row a run walked onto it.
        {"red wall", levelOf(5, "GGGGggggggggGGG" + repeat('r', 11) + "GGGG"),
         levelOf(5, "GGGGggggggggGGG" + repeat('r', 13) + "GGGG"),
         "no run can reach a floor from row 16 on"},
        {"blocks", levelOf(12, "GGGGGGGG" + repeat('1', 6) + "GGGG"),
         levelOf(12, "GGGGGGGG" + repeat('2', 6) + "GGGG"),
         "the blocks at row 9 are higher than any run can climb there"},
        // A lane closed on both sides: the walls end before its blocks, or only after them.
        {"a walled lane ending in blocks",
         corridor(repeat('G', 20) + repeat('9', 5) + repeat('G', 15), 15),
         corridor(repeat('G', 20) + repeat('9', 5) + repeat('G', 15), 25),
         "the blocks at row 21 close every lane a run can reach"},
        // Red floor across the only lane a run can be in, with floor beside the walls.
        {"a walled lane with a red wall",
         corridor("GGGGggggggggGGG" + repeat('r', 11) + repeat('G', 10), 36),
         corridor("GGGGggggggggGGG" + repeat('r', 13) + repeat('G', 10), 38),
         "no run can reach a floor from row 16 on"},
        // A wall on one side only leaves the way round it.
        {"blocks beside an open lane",
         lanesOf(5, {repeat('.', 30), repeat('G', 30), repeat('G', 30), repeat('9', 30),
                     repeat('G', 20) + repeat('9', 10), repeat('G', 30), repeat('G', 30),
                     repeat('G', 30)}),
         lanesOf(5, {repeat('.', 30), repeat('G', 30), repeat('G', 30), repeat('9', 30),
                     repeat('G', 20) + repeat('9', 10), repeat('9', 30), repeat('G', 30),
                     repeat('G', 30)}),
         "the blocks at row 21 close every lane a run can reach"},
    };
    for (const auto& c : cases) {
        for (const int ms : {10, 25, 40}) {
            expectWon(c.won, ms, c.what);
            expectProved(c.lost, ms, c.what, c.words);
        }
    }
}

} // namespace
