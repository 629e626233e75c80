/*
 * Drives the beam search (findWin), its proof wrapper (proveLevel) and the words that explain a
 * crash or a proof, on levels built row by row from seven-character strings where character i is
 * lane i+1 and lane 0 lies beside the track. A found win is checked by playing its key bytes, one
 * per frame, again with replay under the same rules. SearchOptions shape each search: frame time,
 * beam widths, frame budget, thread count, and a cancel flag with a progress callback, and the
 * tests pin how each one changes the result. The language is a global setting, so the test that
 * switches it to English puts German back before the next case.
 */
#include "levelcheck/search.h"

#include "common/language.h"
#include "levelcheck/level_rows.h"
#include "levelcheck/proof.h"
#include "levels/track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::levelcheck {
namespace {

// Only the frame time is set; widths, budget and threads keep the defaults of SearchOptions.
SearchOptions at(int ms) {
    SearchOptions o;
    o.msPerFrame = ms;
    return o;
}

// Holds for each level shape and frame time: replay takes the same key bytes and must reach the
// win on exactly the last of them.
TEST(Search, AWinFoundIsAWinWhenPlayedAgain) {
    const LevelRecord levels[] = {
        levelOf(repeat(".GGGGG.", 30)),
        // A gap of four rows: only a jump gets across.
        levelOf(join({repeat("..GGG..", 12), repeat(".......", 4), repeat("..GGG..", 14)})),
        // The way on moves two lanes to the right.
        levelOf(join({repeat("..GG...", 14), repeat("..GGGG.", 3), repeat("....GG.", 14)})),
    };
    for (const LevelRecord& level : levels) {
        for (const int ms : {10, 25, 40}) {
            const SearchResult result = findWin(level, at(ms));
            // lines[4] is lane 4, the middle of the seven-character rows read along the whole
            // level, so the message tells the three levels apart.
            ASSERT_EQ(result.end, SearchEnd::Won) << level.lines[4] << " at " << ms << " ms";
            const ReplayResult again = replay(level, ms, result.inputs);
            EXPECT_TRUE(again.won) << level.lines[4] << " at " << ms << " ms";
            // Equal counts mean the replay wins on the search's last frame, neither earlier nor
            // later.
            EXPECT_EQ(again.frames, static_cast<int>(result.inputs.size()));
        }
    }
}

TEST(Search, TheGapIsCrossedByAJump) {
    const LevelRecord level =
        levelOf(join({repeat("..GGG..", 12), repeat(".......", 4), repeat("..GGG..", 14)}));
    const SearchResult result = findWin(level, at(25));
    ASSERT_EQ(result.end, SearchEnd::Won);
    // Floor lies on rows 1 to 12 and 17 to 30 with nothing in rows 13 to 16, so a winning run
    // holds the Space bit in at least one frame.
    EXPECT_NE(std::find_if(result.inputs.begin(), result.inputs.end(),
                           [](std::uint8_t k) { return (k & keys::Space) != 0; }),
              result.inputs.end());
}

TEST(Search, AStartOverAGapIsLostAtOnce) {
    const LevelRecord level = levelOf(join({repeat("...G...", 3), repeat(".......", 20)}));
    const SearchResult result = findWin(level, at(40));
    // Rows 1 to 3 hold one tile in lane 4 and row 4 is empty, so every run falls at row 4 in lane
    // 4: the impassable row, the furthest row and the crash all land there.
    EXPECT_EQ(result.end, SearchEnd::Impassable);
    EXPECT_EQ(result.impassableRow, 4);
    EXPECT_EQ(result.furthestRow, 4);
    ASSERT_TRUE(result.crash.has_value());
    EXPECT_EQ(result.crash->row, 4);
    EXPECT_EQ(result.crash->lane, 4);
    EXPECT_EQ(describeCrash(*result.crash), "fell into empty space");
}

TEST(Search, ALevelThatCannotBeWonSaysHowFarItGot) {
    // Beside the track a jumping runner is over lane 0's empty space, not over the track: it
    // may fly round a short wall, so the walls here are long.
    const struct {
        const char* what;
        LevelRecord level;
        int fromRow;
        int toRow;
    } cases[] = {
        // A jump from a red start tile comes before the tile burns; the landing does not.
        {"red everywhere", levelOf(join({repeat("...G...", 3), repeat("rrrrrrr", 30)})), 4, 8},
        {"a gap too wide to jump",
         levelOf(join({repeat("..GGG..", 12), repeat(".......", 30), repeat("..GGG..", 5)})), 13,
         30},
        {"a wall too high and too long",
         levelOf(join({repeat("..GGG..", 15), repeat("9999999", 40)})), 16, 30},
    };
    SearchOptions options = at(40);
    options.maxWidth = 128; // what is reported, not how hard it tried
    for (const auto& c : cases) {
        const SearchResult result = findWin(c.level, options);
        // Only a loss is required; whether it ends as Impassable or as a spent budget is left
        // open. The furthest row is checked against a range: for the wide gap the floor ends at
        // row 12, so runs reach at least row 13, and none may count past row 30.
        EXPECT_NE(result.end, SearchEnd::Won) << c.what;
        EXPECT_GE(result.furthestRow, c.fromRow) << c.what;
        EXPECT_LE(result.furthestRow, c.toRow) << c.what;
        ASSERT_TRUE(result.crash.has_value()) << c.what;
        // The crash reported is never beyond the furthest row reached.
        EXPECT_LE(result.crash->row, result.furthestRow) << c.what;
    }
}

TEST(Search, ASpentBudgetEndsTheSearch) {
    // 100000 rows of floor cannot be run out within 20000 frames, so the budget must end the
    // search.
    const LevelRecord level = levelOf(repeat(".GGGGG.", 100000));
    SearchOptions options = at(40);
    options.frameBudget = 20000;
    const SearchResult result = findWin(level, options);
    EXPECT_EQ(result.end, SearchEnd::BudgetSpent);
    EXPECT_GE(result.framesSimulated, options.frameBudget);
    // Work past the budget is allowed, but less than 1000 frames of it.
    EXPECT_LT(result.framesSimulated, options.frameBudget + 1000);
    EXPECT_GT(result.furthestRow, 4);
}

TEST(Search, TheNarrowBeamIsWidenedWhereItFails) {
    // Two-row islands: a narrow beam full of fast runs overshoots them.
    const LevelRecord level =
        levelOf(join({repeat("..GGG..", 8), repeat(".......", 2), repeat("...G...", 2),
                      repeat(".......", 3), repeat("...G...", 2), repeat(".......", 2),
                      repeat("...G...", 2), repeat(".......", 3), repeat("..GGG..", 8)}));
    SearchOptions options = at(40);
    // A beam of one run fails on the islands, so a win here shows at least one widening and a
    // final beam wider than one.
    options.startWidth = 1;
    const SearchResult result = findWin(level, options);
    ASSERT_EQ(result.end, SearchEnd::Won);
    EXPECT_GT(result.widenings, 0);
    EXPECT_GT(result.beamWidth, 1);
}

TEST(Search, TwoThreadsGoExactlyAsOne) {
    // A win at once, a win after widening (a narrow beam overshoots two-row islands), a loss
    // with a crash furthest ahead, and a wall the runs stand before.
    const LevelRecord levels[] = {
        levelOf(join({repeat("..GGG..", 12), repeat(".......", 4), repeat("..GGG..", 14)})),
        levelOf(join({repeat("..GGG..", 8), repeat(".......", 2), repeat("...G...", 2),
                      repeat(".......", 3), repeat("...G...", 2), repeat(".......", 2),
                      repeat("...G...", 2), repeat(".......", 3), repeat("..GGG..", 8)})),
        levelOf(join({repeat("..GGG..", 12), repeat(".......", 30), repeat("..GGG..", 5)})),
        levelOf(join({repeat("..GGG..", 15), repeat("9999999", 40)})),
    };
    for (const LevelRecord& level : levels) {
        for (const int ms : {10, 25, 40}) {
            SearchOptions options = at(ms);
            // Starting at 4 and capping at 256 lets the island level widen while bounding the
            // work.
            options.startWidth = 4;
            options.maxWidth = 256;
            options.threads = 1;
            // Only the thread count differs; every field below must match, down to per-row counts
            // and the crash position, so splitting the work may not change which runs are kept or
            // what is reported.
            const SearchResult one = findWin(level, options);
            options.threads = 2;
            const SearchResult two = findWin(level, options);
            const std::string what = level.lines[4] + " at " + std::to_string(ms) + " ms";
            EXPECT_EQ(two.end, one.end) << what;
            EXPECT_EQ(two.inputs, one.inputs) << what;
            EXPECT_EQ(two.framesSimulated, one.framesSimulated) << what;
            EXPECT_EQ(two.furthestRow, one.furthestRow) << what;
            EXPECT_EQ(two.beamWidth, one.beamWidth) << what;
            EXPECT_EQ(two.widenings, one.widenings) << what;
            EXPECT_EQ(two.triedByRow, one.triedByRow) << what;
            EXPECT_EQ(two.crashedByRow, one.crashedByRow) << what;
            ASSERT_EQ(two.crash.has_value(), one.crash.has_value()) << what;
            if (one.crash) {
                EXPECT_EQ(two.crash->zpos, one.crash->zpos) << what;
                EXPECT_EQ(two.crash->row, one.crash->row) << what;
                EXPECT_EQ(two.crash->lane, one.crash->lane) << what;
            }
        }
    }
}

TEST(Hazard, SharesOfCrashedChoicesOverTheLevelAndItsWorstStretch) {
    SearchResult r;
    r.triedByRow = {0, 100, 100, 100, 100, 100, 10};
    r.crashedByRow = {0, 0, 10, 50, 30, 0, 10};
    // Worked: crashes sum to 100 of 510 choices, about 19.6 percent. Over two-row stretches with
    // at least 150 choices, rows 3 and 4 give 80 of 200 = 40, above rows 2 and 3 (60 of 200 = 30)
    // and rows 4 and 5 (30 of 200 = 15).
    const Hazard h = hazardOf(r, 2, 150);
    EXPECT_NEAR(h.whole, 100.0 * 100 / 510, 1e-9);
    EXPECT_NEAR(h.peak, 40.0, 1e-9); // rows 3 and 4; rows 5 and 6 have too few choices
    EXPECT_EQ(h.peakFirstRow, 3);
    // Called with a result alone, hazardOf uses its default stretch and minimum; an empty result
    // gives a peak of 0.
    EXPECT_EQ(hazardOf(SearchResult{}).peak, 0);
}

TEST(Crashes, DescribedByWhereTheRunnerWas) {
    const struct {
        Crash crash;
        std::string text;
        std::string german;
    } cases[] = {
        {{0, 5, 0, '.', 0, -5},
         "fell off the side of the track",
         "fällt in Reihe 5 seitlich von der Bahn"},
        {{0, 5, 3, '.', -5, -5}, "fell into empty space", "fällt in Reihe 5 in eine Lücke"},
        {{0, 5, 3, 'r', 0, 0},
         "stepped on a deadly red tile",
         "tritt in Reihe 5 auf ein tödliches rotes Feld"},
        {{0, 88, 3, '4', 1.5f, 4},
         "ran into a block of height 4",
         "prallt in Reihe 88 gegen einen Block der Höhe 4"},
        {{0, 5, 3, 'T', 0.5f, 1},
         "ran into the side of a tunnel",
         "prallt in Reihe 5 gegen die Seite eines Tunnels"},
        {{0, 5, 3, 'G', -1, 0},
         "ran into the edge of the floor while falling",
         "prallt in Reihe 5 im Fallen gegen die Kante des Bodens"},
        {{0, 5, 3, kNoTile, -1, 0},
         "ran into the edge of the floor while falling",
         "prallt in Reihe 5 im Fallen gegen die Kante des Bodens"},
    };
    // Each crash is put into English by describeCrash and into a German sentence, which adds the
    // row, by describeDeathInWords through a Proof holding only that death. Lane 0 reads as
    // leaving the track, and a floor tile and kNoTile give the same words.
    for (const auto& c : cases) {
        EXPECT_EQ(describeCrash(c.crash), c.text);
        Proof proof;
        proof.death = c.crash;
        EXPECT_EQ(describeDeathInWords(proof), c.german);
    }
}

TEST(Crashes, GermanWordsTellTheRestOfTheProof) {
    const Crash gap{0, 212, 3, '.', -5, -5};
    const auto proof = [](Verdict verdict, std::optional<Crash> death, bool jumping,
                          Barrier barrier = Barrier::None, int first = 0, int last = 0) {
        Proof p;
        p.verdict = verdict;
        p.death = death;
        p.jumping = jumping;
        p.barrier = barrier;
        p.impassableRow = first;
        p.gapLastRow = last;
        // Fixed at 40, which is where row 40 in the Undecided and Wall texts comes from.
        p.furthestRow = 40;
        return p;
    };
    const struct {
        Proof proof;
        std::string german;
        std::string english;
    } cases[] = {
        {proof(Verdict::Winnable, std::nullopt, true), "", ""},
        {proof(Verdict::Cancelled, std::nullopt, true), "Prüfung abgebrochen", "Check cancelled"},
        // Undecided: only where the best attempt ended, no claim about the level.
        {proof(Verdict::Undecided, std::nullopt, true), "kommt nicht über Reihe 40 hinaus",
         "gets no further than row 40"},
        {proof(Verdict::Undecided, gap, false),
         "fällt in Reihe 212 in eine Lücke – zu schwer zum Springen",
         "falls into a gap in row 212 – too heavy to jump"},
        // Not winnable: the proof first, then the best attempt.
        {proof(Verdict::NotWinnable, gap, true, Barrier::Gap, 213, 230),
         "die Lücke von Reihe 213 bis Reihe 230 ist länger als jeder Sprung darüber; der "
         "weiteste Lauf fällt in Reihe 212 in eine Lücke",
         "the gap from row 213 to row 230 is longer than any jump across it; the furthest run "
         "falls into a gap in row 212"},
        {proof(Verdict::NotWinnable, std::nullopt, true, Barrier::Wall, 41),
         "die Blöcke in Reihe 41 sind höher, als ein Lauf dort hinaufkommen kann; der weiteste "
         "Lauf kommt nicht über Reihe 40 hinaus",
         "the blocks in row 41 are higher than any run can climb there; the furthest run gets "
         "no further than row 40"},
        {proof(Verdict::NotWinnable, gap, true, Barrier::NoFloor, 215),
         "ab Reihe 215 erreicht kein Lauf mehr den Boden; der weiteste Lauf fällt in Reihe 212 "
         "in eine Lücke",
         "from row 215 on no run reaches the floor; the furthest run falls into a gap in row "
         "212"},
    };
    // describeDeathInWords reads the global language: German first, then English, then German
    // again so the next case starts the same way.
    for (const auto& c : cases) {
        EXPECT_EQ(describeDeathInWords(c.proof), c.german);
        setLanguage(Language::English);
        EXPECT_EQ(describeDeathInWords(c.proof), c.english);
        setLanguage(Language::German);
    }
}

TEST(Proof, AWinnableLevelGetsItsPathAndGameTime) {
    const LevelRecord level =
        levelOf(join({repeat("..GGG..", 12), repeat(".......", 4), repeat("..GGG..", 14)}));
    const Proof proof = proveLevel(level, 25);
    ASSERT_EQ(proof.verdict, Verdict::Winnable);
    EXPECT_FALSE(proof.death);
    EXPECT_TRUE(replay(level, 25, proof.inputs).won);
    // The first frame has no time step.
    EXPECT_NEAR(proof.gameSeconds, static_cast<double>(proof.inputs.size() - 1) * 0.025, 1e-4);
    ASSERT_FALSE(proof.path.empty());
    // The path only moves forward: each point's row is greater than the row before it.
    for (std::size_t i = 1; i < proof.path.size(); ++i) {
        EXPECT_GT(proof.path[i].row, proof.path[i - 1].row);
    }
    // Over the gap (rows 13 to 16) the run is in the air, on the floor lanes 3 to 5.
    for (const PathPoint& p : proof.path) {
        if (p.row >= 13 && p.row <= 16) {
            EXPECT_GT(p.height, 0) << p.row;
        }
        // Past the level's last row there are no tiles, so the lane is checked only within the
        // level.
        if (p.row <= static_cast<int>(level.lines[0].size())) {
            EXPECT_TRUE(p.lane >= 3 && p.lane <= 5) << p.row;
        }
    }
    // The win comes with the first row past three rows of no tile after the end of lane 0.
    EXPECT_EQ(proof.path.back().row, static_cast<int>(level.lines[0].size()) + 4);
}

// A long plain level: without a cancel the search would run on for a while.
LevelRecord longLevel() {
    // 300 rows of floor, a 16-row gap that a jump cannot cross, then 30 more rows of floor.
    return levelOf(join({repeat(".GGGGG.", 300), repeat(".......", 16), repeat(".GGGGG.", 30)}));
}

TEST(Proof, ACancelSetBeforeTheStartEndsItAtOnce) {
    // Already set, so the proof ends before any step: verdict Cancelled, no inputs and no progress
    // report.
    const std::atomic<bool> cancel{true};
    int told = 0;
    ProofControl control;
    control.cancel = &cancel;
    control.progress = [&](int, int) { ++told; };
    const Proof proof = proveLevel(longLevel(), 25, control);
    EXPECT_EQ(proof.verdict, Verdict::Cancelled);
    EXPECT_EQ(proof.end, SearchEnd::Cancelled);
    EXPECT_TRUE(proof.inputs.empty());
    EXPECT_EQ(told, 0);
}

TEST(Proof, ACancelSetWhileItRunsEndsItBeforeTheNextStep) {
    const LevelRecord level = longLevel();
    std::atomic<bool> cancel{false};
    std::vector<int> rows;
    SearchOptions options = proofOptions(25);
    options.cancel = &cancel;
    // Progress gets the furthest row and the level length (lane 0's size); the callback itself
    // sets the flag once a report reaches row 100.
    options.progress = [&](int furthestRow, int lengthRows) {
        EXPECT_EQ(lengthRows, static_cast<int>(level.lines[0].size()));
        rows.push_back(furthestRow);
        if (furthestRow >= 100) {
            cancel = true;
        }
    };
    const SearchResult result = findWin(level, options);
    EXPECT_EQ(result.end, SearchEnd::Cancelled);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.back(), 100);
    // Exactly one report at or past row 100 shows the flag was seen before the next report could
    // be made.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](int r) { return r >= 100; }), 1);
    // Not a frame further.
    EXPECT_EQ(result.furthestRow, rows.back());
}

} // namespace
} // namespace tarvel::levelcheck
