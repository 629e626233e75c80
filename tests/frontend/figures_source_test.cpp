// Where the selection's figures come from: the built-in text without a measurement, a level of
// the player's own measured off the asking thread and kept in the cache, a measurement under
// way cancelled when the game ends.

#include "frontend/figures_source.h"

#include "platform/temp_folder.h"
#include "replay/replay_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace tarvel {
namespace {

using testing::TempFolder;

LevelRecord levelOf(const std::string& lane) {
    LevelRecord level;
    level.lines[0] = lane;
    level.lines[3] = lane;
    return level;
}

// The figures every successful measurement in these tests returns.
const LevelFigures kMeasured{4, MedalTimes{GameTime::fromTenths(412.0), GameTime::fromTenths(450.0),
                                           GameTime::fromTenths(600.0)}};

// Asks until the answer is no longer "measuring", with a generous deadline.
FiguresAnswer settled(FiguresSource& source, const LevelRecord& level) {
    // Polls every 5 ms until the answer is settled or 60 s have passed. It returns the last answer
    // either way, so a measurement that never ends fails the expectations instead of hanging the
    // test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    FiguresAnswer answer = source.figures(level);
    while (answer.measuring && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        answer = source.figures(level);
    }
    return answer;
}

// A measurement callback that fails the test if it is ever called.
FiguresSource::Measure mustNotMeasure() {
    return [](const LevelRecord&, const std::atomic<bool>&) -> std::optional<LevelFigures> {
        ADD_FAILURE() << "measured although the figures were known";
        return std::nullopt;
    };
}

// The built-in text is a tab-separated line matched by the level's content hash text, so the
// figures come from it and no measurement is made.
TEST(FiguresSource, ABuiltinLevelsFiguresComeFromTheTextWithoutAMeasurement) {
    TempFolder cache;
    const LevelRecord level = levelOf("GGGG");
    const std::string text = "Mine\t" + levelHashText(levelContentHash(level)) +
                             "\t25\t2\t41200\t45000\t60000\t1U\t1U\t1U\n";
    FiguresSource source(text, FiguresCache(cache.path()), mustNotMeasure());
    const FiguresAnswer answer = source.figures(level);
    EXPECT_FALSE(answer.measuring);
    ASSERT_TRUE(answer.figures);
    EXPECT_EQ(answer.figures->stars, 2);
}

// The promise holds the measurement back until three asks have returned "measuring" at once. The
// count of 1 shows that repeated asks start no new measurement. The closing brace destroys the
// source before the second one is built, and that second one reads the result from the cache
// without measuring.
TEST(FiguresSource, AnOwnLevelIsMeasuredOnceOffTheAskingThreadAndCached) {
    TempFolder cache;
    const LevelRecord level = levelOf("GGGGG");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> measurements{0};
    std::thread::id measuredOn;
    {
        FiguresSource source("", FiguresCache(cache.path()),
                             [&](const LevelRecord& measuredLevel, const std::atomic<bool>&) {
                                 measuredOn = std::this_thread::get_id();
                                 ++measurements;
                                 released.wait();
                                 EXPECT_EQ(measuredLevel.lines[3], "GGGGG");
                                 return std::optional<LevelFigures>(kMeasured);
                             });
        // The ask does not wait for the measurement, however often it comes.
        for (int ask = 0; ask < 3; ++ask) {
            const FiguresAnswer waiting = source.figures(level);
            EXPECT_TRUE(waiting.measuring);
            EXPECT_FALSE(waiting.figures);
        }
        release.set_value();
        const FiguresAnswer answer = settled(source, level);
        EXPECT_FALSE(answer.measuring);
        EXPECT_EQ(answer.figures, kMeasured);
        EXPECT_EQ(measurements, 1);
        EXPECT_NE(measuredOn, std::this_thread::get_id());
    }
    // The next game start finds it in the cache.
    FiguresSource again("", FiguresCache(cache.path()), mustNotMeasure());
    EXPECT_EQ(again.figures(level).figures, kMeasured);
}

// A measurement that returns no figures gives a settled answer without figures, and leaves no
// cache entry to stop a later retry.
TEST(FiguresSource, ALevelThatCannotBeMeasuredShowsNoFiguresAndIsNotCached) {
    TempFolder cache;
    const LevelRecord level = levelOf("G");
    FiguresSource source(
        "", FiguresCache(cache.path()),
        [](const LevelRecord&, const std::atomic<bool>&) { return std::optional<LevelFigures>(); });
    const FiguresAnswer answer = settled(source, level);
    EXPECT_FALSE(answer.measuring);
    EXPECT_FALSE(answer.figures);
    EXPECT_FALSE(FiguresCache(cache.path()).find(levelContentHash(level)));
}

// The measurement reports that it has begun, then spins until cancel is set. Leaving the block
// destroys the source, which has to set cancel for the spin to end, and nothing from the cancelled
// run may be cached.
TEST(FiguresSource, TheGameEndingCancelsAMeasurementUnderWay) {
    TempFolder cache;
    const LevelRecord level = levelOf("GGG");
    std::promise<void> started;
    {
        FiguresSource source("", FiguresCache(cache.path()),
                             [&](const LevelRecord&, const std::atomic<bool>& cancel) {
                                 started.set_value();
                                 while (!cancel) {
                                     std::this_thread::yield();
                                 }
                                 return std::optional<LevelFigures>(kMeasured);
                             });
        EXPECT_TRUE(source.figures(level).measuring);
        started.get_future().wait();
    }
    // Figures of a cancelled measurement are incomplete: never kept.
    EXPECT_FALSE(FiguresCache(cache.path()).find(levelContentHash(level)));
}

} // namespace
} // namespace tarvel
