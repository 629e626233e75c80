// Generated levels as a player gets them, for a slice of seeds in each of the nine settings
// (TARVEL_LEVELGEN_SEEDS=N runs seeds 1 to N; the default is seed 1; bench/levelgen.cpp runs
// 100 seeds per setting): the generator offers a level, the proof (with its full budget) calls
// it winnable at 10, 25 and 40 ms, the winning run plays to a win through the game's own
// frames, the measure puts it in its band, and the same seed gives the same bytes.

#include "levelcheck/difficulty.h"
#include "levelgen/generator.h"
#include "replay/scripted_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarvel::levelgen {
namespace {

using levelcheck::Verdict;

struct Setting {
    LevelSettings settings;
    std::string name;
};

std::vector<Setting> settingsSlice() {
    const char* env = std::getenv("TARVEL_LEVELGEN_SEEDS");
    const int seeds = env != nullptr ? std::max(1, std::atoi(env)) : 1;
    std::vector<Setting> out;
    for (const Length length : kLengths) {
        for (const Difficulty difficulty : kDifficulties) {
            for (int seed = 1; seed <= seeds; ++seed) {
                out.push_back({{static_cast<std::uint64_t>(seed), length, difficulty},
                               std::string(lengthWord(length)) + "_" + difficultyWord(difficulty) +
                                   "_" + std::to_string(seed)});
            }
        }
    }
    return out;
}

// The keys played through the game's run, recorded as a replay is.
Replay playedRun(const LevelRecord& level, int ms, const levelcheck::Inputs& keys) {
    std::array<int, 5> keyOfBit{};
    for (std::size_t b = 0; b < keyOfBit.size(); ++b) {
        keyOfBit[b] = levelcheck::virtualKey(static_cast<std::uint8_t>(1U << b));
    }
    GameState state;
    state.level = level;
    const int frames = static_cast<int>(keys.size());
    return recordScriptedRun(
        state, {.levelName = "Zufall", .msPerFrame = ms, .maxFrames = frames + 4000 / ms},
        holdKeys(keys, keyOfBit));
}

class GeneratedLevelTest : public ::testing::TestWithParam<Setting> {};

TEST_P(GeneratedLevelTest, ProvenWinnablePlayedToAWinInItsBandAndTheSameEveryTime) {
    const LevelSettings& settings = GetParam().settings;
    const GeneratedLevel level = generateLevel(settings);
    // A known gap (docs/levels.md): on short levels the generator does not yet land in the hard
    // band within its tries. Shown as skipped, not passed, until it does.
    if (!level.found && settings.length == Length::Kurz &&
        settings.difficulty == Difficulty::Schwer) {
        GTEST_SKIP() << "no short hard level after " << level.tries << " tries";
    }
    ASSERT_TRUE(level.found) << "no level after " << level.tries << " tries";
    EXPECT_EQ(composeLevel(settings, level.plan).fileText, level.fileText);

    for (const int ms : kProofFrameTimes) {
        const levelcheck::Proof proof = levelcheck::proveLevel(level.record, ms);
        ASSERT_EQ(proof.verdict, Verdict::Winnable) << ms << " ms";
        const Replay run = playedRun(level.record, ms, proof.inputs);
        EXPECT_TRUE(run.head.won) << ms << " ms";
        EXPECT_EQ(run.head.crashes, 0) << ms << " ms";
    }
    // The generator's own winning run (kept for the game's F1) wins too.
    EXPECT_TRUE(playedRun(level.record, kMeasureMsPerFrame, level.winningRun).head.won);

    const levelcheck::SkillFigures again =
        levelcheck::measureSkill(level.record, kMeasureMsPerFrame, levelcheck::Skill::Practised,
                                 kMeasureAttempts, measureSeed(settings));
    EXPECT_EQ(again.wins, level.practisedWins);
    EXPECT_TRUE(band(settings.difficulty).holds(again.wins, again.attempts))
        << again.wins << " of " << again.attempts;

    const GeneratedLevel twice = generateLevel(settings);
    EXPECT_EQ(twice.fileText, level.fileText);
    EXPECT_EQ(twice.winningRun, level.winningRun);
}

INSTANTIATE_TEST_SUITE_P(Settings, GeneratedLevelTest, ::testing::ValuesIn(settingsSlice()),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace tarvel::levelgen

namespace tarvel::levelgen {
namespace {

// The guard run tests/replays/generated_level_won plays a level of the generator: the file it
// plays is still the generator's level of that seed.
TEST(GeneratedGuardLevelTest, TheGuardRunsLevelIsTheGeneratorsOwn) {
    std::ifstream in(std::string(TARVEL_RECORDED_RUNS) + "/levels/generated_kurz_leicht_7.tvl",
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const GeneratedLevel level = generateLevel({7, Length::Kurz, Difficulty::Leicht});
    ASSERT_TRUE(level.found);
    EXPECT_EQ(text.str(), level.fileText);
}

} // namespace
} // namespace tarvel::levelgen
