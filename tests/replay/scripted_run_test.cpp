// A winning run as the level checker prints it, played through the run's played frames and
// recorded: the replay wins, reads back from its text, and plays back headless to the same end.

#include "levels/catalogue.h"
#include "replay/headless_playback.h"
#include "replay/key_runs.h"
#include "replay/scripted_run.h"

#include <gtest/gtest.h>

#include <array>

namespace tarvel {
namespace {

TEST(ScriptedRun, ACheckerRunRecordedWinsAndPlaysBackToTheSameEnd) {
    const auto keys =
        levelcheck::decodeInputs("260U 20UL 192U 32UR 336U 1ULS 3UL 120U 1URS 3UR 147U");
    ASSERT_TRUE(keys);
    std::array<int, 5> keyOfBit{};
    for (std::size_t b = 0; b < keyOfBit.size(); ++b) {
        keyOfBit[b] = levelcheck::virtualKey(static_cast<std::uint8_t>(1U << b));
    }
    GameState state;
    applyBuiltinLevel(state.level, builtinLevelEntries(builtinLevelText()).at(0));
    const LevelRecord level = state.level;
    state.runner.yspeed = 0.25f; // left over from a run before: the replay carries it

    const Replay replay = recordScriptedRun(state, {.levelName = "Level 1", .msPerFrame = 25},
                                            holdKeys(*keys, keyOfBit));
    EXPECT_TRUE(replay.head.won);
    EXPECT_EQ(replay.head.crashes, 0);
    EXPECT_FALSE(replay.head.cheat);
    // 1114 frames of keys, the winning frame among them, and frame 0.
    EXPECT_EQ(replay.frameCount(), keys->size() + 1);
    EXPECT_EQ(replay.head.start.yspeed, 0.25f);

    const ReplayReading reading = readReplay(writeReplay(replay));
    ASSERT_TRUE(reading.replay) << reading.error;
    GameState fresh;
    fresh.level = level;
    const HeadlessPlayback played = playHeadless(*reading.replay, fresh);
    EXPECT_TRUE(played.asRecorded) << played.divergence;
    EXPECT_TRUE(sameOutcome(replay.head, replay.frameCount(), played.report))
        << outcomeText(played.report);
}

} // namespace
} // namespace tarvel
