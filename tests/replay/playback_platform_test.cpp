// A replay watched in the window: the recorded answers reach the run at their recorded pace,
// the real window is pumped all along, and the viewer's Esc or a quit request ends it.

#include "audio/sound_effects.h"
#include "game/game.h"
#include "graphics/recording_drawing.h"
#include "graphics/run_drawing.h"
#include "levels/catalogue.h"
#include "platform/key_codes.h"
#include "platform/scripted_platform.h"
#include "replay/headless_playback.h"
#include "replay/key_runs.h"
#include "replay/playback_platform.h"
#include "replay/scripted_run.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tarvel {
namespace {

constexpr std::int32_t kRecordedStart = 5000;
constexpr std::int32_t kRealStart = 100000;

// The viewer's side: a scripted platform whose clock moves only when slept on, and that can
// press Esc or ask to quit once it has slept long enough.
class Viewer : public ScriptedPlatform {
  public:
    Viewer() : ScriptedPlatform(0, kRealStart) {}

    void sleepMs(int milliseconds) override {
        ScriptedPlatform::sleepMs(milliseconds);
        slept += milliseconds;
        if (onSlept) {
            onSlept(slept);
        }
    }

    int slept = 0;
    std::function<void(int)> onSlept;
};

// Frame 0: the clock; frames 1 to 3: the clock at +0, +250 and +400 ms, then the key Up and a
// pump that typed "r".
Replay pacedFrames() {
    Replay r;
    r.addClock(kRecordedStart);
    for (const std::int32_t at : {0, 250, 400}) {
        r.startFrame();
        r.addClock(kRecordedStart + at);
        r.addKey(vk::Up, static_cast<std::int16_t>(0x8001));
        r.addTyped(U"r");
    }
    return r;
}

TEST(PlaybackPlatform, ServesEachClockReadingOnceItsRecordedTimeHasPassed) {
    const Replay replay = pacedFrames();
    Viewer viewer;
    viewer.typeText(0, U"viewer typing");
    viewer.clipboard = "the viewer's";
    PlaybackPlatform playback(replay, viewer);

    EXPECT_EQ(playback.msclock(), kRecordedStart);
    for (const int at : {0, 250, 400}) {
        playback.frameStarts();
        EXPECT_EQ(playback.msclock(), kRecordedStart + at);
        EXPECT_EQ(viewer.msclock() - kRealStart, at) << "the real time when it was served";
        EXPECT_EQ(playback.keyState(vk::Up), static_cast<std::int16_t>(0x8001));
        std::u32string typed;
        playback.pumpMessages(typed);
        EXPECT_EQ(typed, U"r") << "what the viewer types never reaches the run";
        playback.setClipboardText("run");
    }
    // Waited in steps, each followed by a pump of the real window; three more by the run.
    EXPECT_EQ(viewer.pumps, 400 / PlaybackPlatform::kPaceStepMs + 3);
    EXPECT_EQ(viewer.clipboard, "the viewer's");
    EXPECT_EQ(playback.finish(), PlaybackEnd::AsRecorded);
}

TEST(PlaybackPlatform, ASlowMachineIsNotHeldBackFurther) {
    const Replay replay = pacedFrames();
    Viewer viewer;
    PlaybackPlatform playback(replay, viewer);
    playback.msclock();
    viewer.advanceClock(1000); // the first frames took longer than recorded
    for (int frame = 1; frame <= 3; ++frame) {
        playback.frameStarts();
        playback.msclock();
        playback.keyState(vk::Up);
        std::u32string typed;
        playback.pumpMessages(typed);
    }
    EXPECT_EQ(viewer.slept, 0);
    EXPECT_EQ(playback.finish(), PlaybackEnd::AsRecorded);
}

// A clock reading that jumps (forwards past the longest wait, or backwards) is waited for at
// most kMaxWaitMs, the frames after it keep their recorded pace, and the gap is told.
TEST(PlaybackPlatform, AJumpInTheRecordedClockIsWaitedForAtMostOneSecond) {
    constexpr int kMax = PlaybackPlatform::kMaxWaitMs;
    const struct {
        const char* name;
        std::vector<std::int32_t> readings; // one a frame, the first in frame 0
        int slept;                          // the real time the playback waited in all
        std::string gap;                    // the start of the gap's line; empty: none
    } cases[] = {
        {"steady", {5000, 5250, 5400, 6400}, 1400, ""},
        {"a reading that jumps ahead and back",
         {5000, 5100, 2147483647, 5200},
         100 + kMax,
         "the recording's clock jumps by 2147478547 ms in frame 2 (2 gaps in all)"},
        {"the clock set ahead once",
         {5000, 5100, 8100, 8150},
         150 + kMax,
         "the recording's clock jumps by 3000 ms in frame 2;"},
        {"the clock set back once",
         {5000, 5100, -5000, -4900},
         200,
         "the recording's clock jumps by -10100 ms in frame 2;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Replay replay;
        for (std::size_t k = 0; k < c.readings.size(); ++k) {
            if (k > 0) {
                replay.startFrame();
            }
            replay.addClock(c.readings[k]);
        }
        Viewer viewer;
        // A playback that still waits after a minute is stopped, as a viewer would.
        viewer.onSlept = [&viewer](int slept) { viewer.quit = slept > 60000; };
        PlaybackPlatform playback(replay, viewer);
        for (std::size_t k = 0; k < c.readings.size(); ++k) {
            if (k > 0) {
                playback.frameStarts();
            }
            EXPECT_EQ(playback.msclock(), c.readings[k]);
        }
        EXPECT_EQ(viewer.slept, c.slept);
        EXPECT_EQ(playback.gap().substr(0, c.gap.size()), c.gap) << playback.gap();
        EXPECT_EQ(playback.gap().empty(), c.gap.empty()) << playback.gap();
        EXPECT_EQ(playback.finish(), PlaybackEnd::AsRecorded);
    }
}

TEST(PlaybackPlatform, AGapMetAgainAfterAViewerWentBackIsToldOnce) {
    Replay replay;
    for (const std::int32_t reading : {5000, 5100, 8100, 8150}) {
        if (reading != 5000) {
            replay.startFrame();
        }
        replay.addClock(reading);
    }
    Viewer viewer;
    PlaybackPlatform playback(replay, viewer);
    playback.msclock();
    playback.frameStarts();
    const ReplayPlatform::Position second = playback.replay().position();
    for (int pass = 0; pass < 2; ++pass) {
        playback.seek(second);
        playback.msclock();
        for (int frame = 2; frame <= 3; ++frame) {
            playback.frameStarts();
            playback.msclock();
        }
    }
    EXPECT_EQ(playback.gap().substr(0, 50), "the recording's clock jumps by 3000 ms in frame 2;")
        << playback.gap();
    EXPECT_EQ(playback.finish(), PlaybackEnd::AsRecorded);
}

TEST(PlaybackPlatform, TheViewersEscOrAQuitRequestEndsThePlaybackAndTheRunIsToldToLeave) {
    struct Case {
        const char* name;
        std::function<void(Viewer&)> arrange;
    };
    const std::vector<Case> cases = {
        {"Esc before the run pumps", [](Viewer& v) { v.pressKey(0, vk::Escape); }},
        {"Esc tapped while the pace waits",
         [](Viewer& v) {
             v.onSlept = [&v](int slept) {
                 if (slept == 100) {
                     v.pressKey(0, vk::Escape);
                     v.releaseKey(0, vk::Escape);
                 }
             };
         }},
        {"a quit request while the pace waits",
         [](Viewer& v) { v.onSlept = [&v](int slept) { v.quit = slept >= 100; }; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Replay replay = pacedFrames();
        Viewer viewer;
        c.arrange(viewer);
        PlaybackPlatform playback(replay, viewer);
        playback.msclock();
        playback.frameStarts();
        playback.msclock();
        playback.keyState(vk::Up);
        std::u32string typed;
        playback.pumpMessages(typed);
        playback.frameStarts();
        playback.msclock(); // waits for +250 unless stopped

        EXPECT_TRUE(playback.stopped());
        EXPECT_LE(viewer.slept, 100) << "the wait ends as soon as the viewer stops it";
        // From here on every loop of the run leaves, whatever it asks and however often.
        for (int ask = 0; ask < 3; ++ask) {
            EXPECT_TRUE(playback.quitRequested());
            EXPECT_TRUE(keyPressed(playback.keyState(vk::Escape)));
            EXPECT_EQ(playback.keyState(vk::Up), 0);
            playback.frameStarts();
        }
        EXPECT_EQ(playback.finish(), PlaybackEnd::Stopped);
        EXPECT_EQ(playback.divergence(), "");
    }
}

TEST(PlaybackPlatform, AStoppedPlaybacksClockGoesOnInRealTime) {
    const Replay replay = pacedFrames();
    Viewer viewer;
    PlaybackPlatform playback(replay, viewer);
    EXPECT_EQ(playback.msclock(), kRecordedStart);
    viewer.quit = true;
    EXPECT_TRUE(playback.quitRequested());
    viewer.advanceClock(30);
    EXPECT_EQ(playback.msclock(), kRecordedStart + 30);
}

TEST(PlaybackPlatform, ARunThatLeavesTheRecordingIsToldToQuitAndNamed) {
    const Replay replay = pacedFrames();
    Viewer viewer;
    PlaybackPlatform playback(replay, viewer);
    playback.msclock();
    playback.frameStarts();
    playback.mousePosition(); // the recording answers the clock here
    EXPECT_TRUE(playback.quitRequested());
    EXPECT_EQ(playback.finish(), PlaybackEnd::Diverged);
    EXPECT_EQ(playback.divergence(), "frame 1: the run asked the mouse, the recording answers "
                                     "the clock");
}

// --- A whole run ---

// Opens the playback's next frame and notes the runner every hundred frames and at the end, as
// the headless playback does.
class Samples : public FrameObserver {
  public:
    Samples(const RunnerState& runner, FrameObserver& next) : runner_(runner), next_(next) {}
    void frameStarts() override {
        next_.frameStarts();
        if (frame_ % 100 == 0) {
            take();
        }
        ++frame_;
    }
    void take() {
        const RunnerState& r = runner_;
        texts.push_back(sampleText({frame_, r.zpos, r.xpos, r.ypos, r.zspeed, r.xspeed, r.yspeed}));
    }
    std::vector<std::string> texts;

  private:
    const RunnerState& runner_;
    FrameObserver& next_;
    int frame_ = 0;
};

struct WatchedRun {
    RunReport report;
    PlaybackEnd end = PlaybackEnd::AsRecorded;
    std::vector<std::string> samples;
};

WatchedRun watch(const Replay& replay, const LevelRecord& level, Viewer& viewer) {
    GameState state;
    state.level = level;
    applyRunStart(replay.head.start, state);
    PlaybackPlatform playback(replay, viewer);
    RecordingDrawing drawing;
    drawing.recording = false;
    SilentBackend backend;
    SoundEffects sound(state.settings, backend);
    Samples samples(state.runner, playback);
    RunDrawing runScreen{drawing};
    Game game(state, Services{playback, runScreen, sound, nullptr, &samples});
    game.random().seed(replay.head.seed);
    game.spiel();
    samples.take();
    return {game.report(), playback.finish(), samples.texts};
}

class WholeRun : public ::testing::Test {
  protected:
    WholeRun() {
        applyBuiltinLevel(level, builtinLevelEntries(builtinLevelText()).at(0));
        const auto keys =
            levelcheck::decodeInputs("260U 20UL 192U 32UR 336U 1ULS 3UL 120U 1URS 3UR 147U");
        std::array<int, 5> keyOfBit{};
        for (std::size_t b = 0; b < keyOfBit.size(); ++b) {
            keyOfBit[b] = levelcheck::virtualKey(static_cast<std::uint8_t>(1U << b));
        }
        GameState state;
        state.level = level;
        replay = recordScriptedRun(state, {.levelName = "Level 1", .msPerFrame = 25},
                                   holdKeys(*keys, keyOfBit));
    }

    LevelRecord level;
    Replay replay;
};

TEST_F(WholeRun, PlaysThroughTheSameRunnerStatesAsHeadlessAtTheRecordedPace) {
    ASSERT_TRUE(replay.head.won);
    GameState headlessState;
    headlessState.level = level;
    const HeadlessPlayback headless = playHeadless(replay, headlessState);
    std::vector<std::string> expected;
    for (const RunSample& s : headless.samples) {
        expected.push_back(sampleText(s));
    }

    Viewer viewer;
    const WatchedRun watched = watch(replay, level, viewer);
    EXPECT_EQ(watched.end, PlaybackEnd::AsRecorded);
    EXPECT_EQ(watched.samples, expected);
    EXPECT_TRUE(sameOutcome(replay.head, replay.frameCount(), watched.report))
        << outcomeText(watched.report);
    // The real clock moved as far as the recorded one did from its first reading to its last.
    std::vector<std::int32_t> readings;
    for (std::size_t k = 0; k < replay.frameCount(); ++k) {
        for (const Answer& a : replay.frame(k)) {
            if (a.query == Query::Clock) {
                readings.push_back(a.value);
            }
        }
    }
    ASSERT_FALSE(readings.empty());
    EXPECT_EQ(viewer.msclock() - kRealStart, readings.back() - readings.front());
}

TEST_F(WholeRun, EscInTheMiddleLeavesTheRunWithoutAWin) {
    Viewer viewer;
    bool pressed = false;
    viewer.onSlept = [&viewer, &pressed](int slept) {
        if (slept >= 5000 && !pressed) {
            pressed = true;
            viewer.pressKey(0, vk::Escape);
        }
    };
    const WatchedRun watched = watch(replay, level, viewer);
    EXPECT_EQ(watched.end, PlaybackEnd::Stopped);
    EXPECT_FALSE(watched.report.won);
    EXPECT_LT(viewer.slept, 5000 + 1000) << "the run left soon after Esc";
}

} // namespace
} // namespace tarvel
