// A level's figures for the selection: which medal a time earns (as the game shows times), the
// medal time a simulated run sets, the lines of the figures text and the win picture's words.

#include "replay/level_figures.h"

#include "levels/catalogue.h"
#include "replay/headless_playback.h"
#include "replay/key_runs.h"
#include "replay/scripted_run.h"
#include "replay/solutions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace tarvel {
namespace {

// Turns whole milliseconds into a GameTime by way of tenths of a second, 100 ms to a tenth: 42000
// ms becomes 420.0 tenths.
GameTime ms(std::int64_t milliseconds) {
    return GameTime::fromTenths(static_cast<double>(milliseconds) / 100.0);
}

// Gold 0:42,00, silver 0:48,50 and bronze 1:00,00, in that order, as the win captions below show
// them.
const MedalTimes kMedals{ms(42000), ms(48500), ms(60000)};

// A time is judged as it is shown, cut to hundredths: 42009 ms shows 0:42,00 and still earns gold,
// while 42010 ms shows 0:42,01 and falls to silver; the same edge holds at 48510 for silver and at
// 60010 for bronze.
TEST(LevelFigures, ATimeEarnsTheMedalItsShownTimeIsWithin) {
    const struct {
        std::int64_t ms;
        Medal medal;
    } cases[] = {
        {30000, Medal::Gold},   {42000, Medal::Gold},   {42009, Medal::Gold}, // shows 0:42,00
        {42010, Medal::Silver}, {48509, Medal::Silver}, {48510, Medal::Bronze},
        {60009, Medal::Bronze}, {60010, Medal::None},   {3600000, Medal::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(medalOf(ms(c.ms), kMedals), c.medal) << c.ms << " ms";
    }
}

// The run's tenths are first taken to the nearest whole millisecond, then raised to the next
// multiple of 10 ms: 412.006 tenths is 41200.6 ms, so 41201 ms, so 41210 ms, while 412.004 tenths
// rounds down to 41200 ms and stays there.
TEST(LevelFigures, AMedalTimeIsTheRunsTimeUpToTheNextWholeHundredth) {
    const struct {
        double tenths;
        std::int32_t medalMs;
    } cases[] = {
        {412.0, 41200}, {412.006, 41210}, {412.004, 41200}, {412.09, 41210}, {0.0, 0},
    };
    for (const auto& c : cases) {
        const GameTime run = GameTime::fromTenths(c.tenths);
        const GameTime medal = medalTimeOf(run);
        EXPECT_EQ(medal.milliseconds(), c.medalMs) << c.tenths;
        EXPECT_FALSE(medal.fasterThan(run)) << "the run must earn the medal it sets";
        // With all three medal times set to the one just derived, the run that set it must come
        // out gold.
        EXPECT_EQ(medalOf(run, {medal, medal, medal}), Medal::Gold);
    }
}

// Lines are tab-separated after a '#' header: name, content hash as 16 hex digits, ms a frame,
// stars, gold, silver and bronze ms, then the three key runs; "\r\n" and "\n" endings both read.
// The lines with hashes 1 to 6 each break one rule: stars of 0 or of 6, a medal time off the
// hundredth, silver faster than gold, one medal time missing beside the others, or a frame time of
// 0.
TEST(LevelFigures, ALineIsFoundByContentHashAndADamagedOneIsSkipped) {
    const std::string text =
        "# level\thash\tms\tstars\tgold\tsilver\tbronze\truns\r\n"
        "Level 1\t00000000000000ab\t25\t2\t41200\t45000\t60000\t10U\t12U\t14U\r\n"
        "Wand\t00000000000000cd\t25\t5\t-\t-\t-\t-\t-\t-\n"
        "Stars 0\t0000000000000001\t25\t0\t41200\t45000\t60000\t1U\t1U\t1U\n"
        "Stars 6\t0000000000000002\t25\t6\t41200\t45000\t60000\t1U\t1U\t1U\n"
        "Thousandths\t0000000000000003\t25\t3\t41205\t45000\t60000\t1U\t1U\t1U\n"
        "Silver first\t0000000000000004\t25\t3\t45000\t41200\t60000\t1U\t1U\t1U\n"
        "Half\t0000000000000005\t25\t3\t41200\t-\t60000\t1U\t1U\t1U\n"
        "No frame time\t0000000000000006\t0\t3\t41200\t45000\t60000\t1U\t1U\t1U\n"
        "Last\t00000000000000ef\t10\t1\t100\t200\t300\t3US\t4US\t5US";
    const auto first = findFigures(text, 0xab);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->level, "Level 1");
    EXPECT_EQ(first->msPerFrame, 25);
    EXPECT_EQ(first->figures.stars, 2);
    ASSERT_TRUE(first->figures.medals);
    EXPECT_EQ(*first->figures.medals, (MedalTimes{ms(41200), ms(45000), ms(60000)}));
    EXPECT_EQ(first->goldRun, "10U");
    EXPECT_EQ(first->bronzeRun, "14U");

    // A "-" in every medal and run column still gives the stars, but no medal times.
    const auto unwon = findFigures(text, 0xcd);
    ASSERT_TRUE(unwon);
    EXPECT_EQ(unwon->figures.stars, 5);
    EXPECT_FALSE(unwon->figures.medals);

    const auto last = findFigures(text, 0xef);
    ASSERT_TRUE(last) << "the last line, without a line end";
    EXPECT_EQ(last->bronzeRun, "5US");

    // A damaged line is skipped rather than read in part; hash 7 has no line at all.
    for (const std::uint64_t damaged : {1, 2, 3, 4, 5, 6, 7}) {
        EXPECT_FALSE(findFigures(text, damaged)) << damaged;
    }
}

// The caption names the medal earned and the shown time, then the next medal up with its time, and
// gold points at gold itself. Without medal times, or with cheats, no medal is named.
TEST(LevelFigures, TheWinPictureSaysTheMedalAndTheNextOneToAimFor) {
    const struct {
        std::int64_t ms;
        bool medals;
        bool cheat;
        const char* words;
    } cases[] = {
        {41200, true, false, "Gold! 0:41,20 (Gold bis 0:42,00)"},
        {42009, true, false, "Gold! 0:42,00 (Gold bis 0:42,00)"},
        {45000, true, false, "Silber! 0:45,00 (Gold bis 0:42,00)"},
        {50000, true, false, "Bronze! 0:50,00 (Silber bis 0:48,50)"},
        {91000, true, false, "Geschafft! 1:31,00 (Bronze bis 1:00,00)"},
        {41200, false, false, "Geschafft! 0:41,20"},
        {41200, true, true, "Geschafft! 0:41,20 (mit Cheats keine Medaille)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(winCaption(ms(c.ms), c.medals ? std::optional(kMedals) : std::nullopt, c.cheat),
                  c.words);
    }
}

// A run of simulated keys through the run's played frames, then played back headless: how it
// ended.
RunReport playedKeys(const std::string& name, const LevelRecord& level, int msPerFrame,
                     std::string_view keys) {
    // Key text that does not decode fails the expectation and returns a default report without
    // playing anything.
    const auto inputs = levelcheck::decodeInputs(keys);
    EXPECT_TRUE(inputs) << keys;
    if (!inputs) {
        return {};
    }
    // Bit b of each frame's key byte, the mask 1 << b, is held as the virtual key that virtualKey
    // gives for that mask.
    std::array<int, 5> keyOfBit{};
    for (std::size_t b = 0; b < keyOfBit.size(); ++b) {
        keyOfBit[b] = levelcheck::virtualKey(static_cast<std::uint8_t>(1U << b));
    }
    GameState fresh;
    fresh.level = level;
    const Replay run = recordScriptedRun(fresh, {.levelName = name, .msPerFrame = msPerFrame},
                                         holdKeys(*inputs, keyOfBit));
    // Playback starts from its own untouched state, since the recording ran on fresh; if the run
    // leaves the recording, the expectation below fails with the divergence text.
    GameState state;
    state.level = level;
    const HeadlessPlayback played = playHeadless(run, state);
    EXPECT_TRUE(played.asRecorded) << played.divergence;
    return played.report;
}

TEST(LevelFigures, EveryBuiltinMedalHasAWinningRunThatFastAndTheSolutionIsWorthGold) {
    const auto entries = builtinLevelEntries(builtinLevelText());
    ASSERT_FALSE(entries.empty());
    // Counts the levels that have medal times; the final check wants at least one, so skipping
    // every level cannot pass.
    int medalled = 0;
    for (const std::string_view entry : entries) {
        ASSERT_TRUE(entry.starts_with("Nam="));
        // The level name is what follows the four-letter "Nam=" prefix, up to the first '$'.
        const std::string name(entry.substr(4, entry.find('$') - 4));
        SCOPED_TRACE(name);
        LevelRecord level;
        applyBuiltinLevel(level, entry);
        // A level without a figures line for its content hash fails here.
        const auto line = findFigures(builtinFiguresText(), levelContentHash(level));
        ASSERT_TRUE(line) << "no figures for this level; run tools/make_figures.sh";
        if (!line->figures.medals) {
            // No simulated player won it: no medal times to hold.
            continue;
        }
        ++medalled;
        const MedalTimes& medals = *line->figures.medals;
        const std::pair<GameTime, std::string_view> runs[] = {{medals.gold, line->goldRun},
                                                              {medals.silver, line->silverRun},
                                                              {medals.bronze, line->bronzeRun}};
        // Each medal's stored key run, played at the line's frame time, must win without cheats in
        // no more milliseconds than that medal's time.
        for (const auto& [medalTime, keys] : runs) {
            const RunReport report = playedKeys(name, level, line->msPerFrame, keys);
            EXPECT_TRUE(report.won) << outcomeText(report);
            EXPECT_FALSE(report.cheat);
            EXPECT_LE(report.gameTime.milliseconds(), medalTime.milliseconds())
                << outcomeText(report) << " for the medal time " << formatGameTime(medalTime);
        }
        // The level's solution replay, played headless on a fresh state, must win in the gold time
        // or faster.
        const auto solution = solutionReplay(name, level);
        ASSERT_TRUE(solution);
        GameState state;
        state.level = level;
        const HeadlessPlayback played = playHeadless(*solution, state);
        ASSERT_TRUE(played.report.won);
        EXPECT_LE(played.report.gameTime.milliseconds(), medals.gold.milliseconds())
            << "F1's solution " << outcomeText(played.report) << " is slower than gold "
            << formatGameTime(medals.gold);
    }
    EXPECT_GT(medalled, 0);
}

} // namespace
} // namespace tarvel
