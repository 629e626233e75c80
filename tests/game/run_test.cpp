// The run as a whole: its start, the frame loop's time model, pause, the ways a run ends, the
// win, and the message pump.

#include "common/numeric.h"
#include "game_fixture.h"

#include <algorithm>
#include <climits>
#include <string>

namespace tarvel {
namespace {

using ::testing::Contains;

// Index of the first recorded call equal to `call`, or the number of calls.
std::size_t indexOf(const std::vector<std::string>& calls, const std::string& call,
                    std::size_t from = 0) {
    const auto it = std::find(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end(), call);
    return static_cast<std::size_t>(it - calls.begin());
}

TEST_F(GameTest, FrameTimeIsTheTimeSinceTheLastFrameInTenthsOfASecond) {
    struct Case {
        int ms;
        float frametime;
    };
    for (const Case c : {Case{40, 0.4f}, Case{25, 0.25f}, Case{1000, 10.0f}}) {
        SCOPED_TRACE(c.ms);
        trace.clear();
        platform.setMsPerFrame(c.ms);
        const int first = platform.frame() + 1;
        traceFrames(first + 2, first);
        escapeAt(first + 2);
        platform.releaseKey(first + 2, vk::Escape);
        game.spiel();
        ASSERT_EQ(trace.size(), 3u);
        // Nothing has passed between the run start and the first frame.
        EXPECT_EQ(trace[0].frametime, 0.0f);
        EXPECT_EQ(trace[1].frametime, c.frametime);
        EXPECT_EQ(trace[2].frametime, c.frametime);
    }
}

TEST_F(GameTest, FrameTimeIsRightAcrossTheClockWrap) {
    platform.advanceClock(INT32_MAX - platform.msclock() - 50);
    playTraced(4);
    ASSERT_EQ(trace.size(), 4u);
    for (std::size_t k = 1; k < trace.size(); ++k) {
        EXPECT_EQ(trace[k].frametime, 0.4f) << "frame " << k + 1;
    }
}

TEST_F(GameTest, PauseStandsStillAndTheFrameAfterItIsMeasuredFromTheRelease) {
    hold(0, vk::Up);
    tapDuring(5, vk::Pause);
    tapDuring(30, vk::Pause);
    // Time spent in the releasing frame before its pause key does not reach the next frame.
    duringFrame(30, [this] { platform.advanceClock(1000); });
    playTraced(32);

    ASSERT_EQ(trace.size(), 32u);
    const RunnerState& pausedAt = trace[4];
    EXPECT_GT(pausedAt.zspeed, 0.0f);
    for (int frame = 6; frame <= 30; ++frame) {
        SCOPED_TRACE(frame);
        const RunnerState& r = trace[static_cast<std::size_t>(frame - 1)];
        EXPECT_EQ(r.frametime, 0.0f);
        EXPECT_EQ(r.zpos, pausedAt.zpos);
        EXPECT_EQ(r.zspeed, pausedAt.zspeed);
    }
    EXPECT_EQ(trace[30].frametime, 0.4f);
    EXPECT_GT(trace[30].zpos, pausedAt.zpos);
    EXPECT_FALSE(state.settings.paused);
}

TEST_F(GameTest, ARunLeftWhilePausedStartsTheNextRunPaused) {
    tapDuring(2, vk::Pause);
    escapeAt(4);
    platform.releaseKey(4, vk::Escape);
    game.spiel();
    ASSERT_TRUE(state.settings.paused);

    drawing.recording = true;
    hold(4, vk::Up);
    trace.clear();
    playTraced(7, 5);

    // "PAUSED" is drawn before the first picture of the new run is shown.
    const std::size_t firstFlip = indexOf(drawing.calls, "flip");
    const std::size_t paused = indexOf(drawing.calls, "text Backbuffer 250 210 PAUSED");
    EXPECT_LT(paused, firstFlip);
    ASSERT_EQ(trace.size(), 3u);
    for (const RunnerState& r : trace) {
        EXPECT_EQ(r.zpos, 10.0f);
        EXPECT_EQ(r.zspeed, 0.0f);
    }
}

TEST_F(GameTest, EscapeEndsTheRunInTheFrameItIsSeen) {
    // Held, or tapped between two frames: both are seen.
    struct Case {
        const char* name;
        bool tapped;
    };
    for (const Case c : {Case{"held", false}, Case{"tapped", true}}) {
        SCOPED_TRACE(c.name);
        const int start = drawing.flips;
        const int at = platform.frame() + 3;
        escapeAt(at);
        if (c.tapped) {
            platform.releaseKey(at, vk::Escape);
        }
        game.spiel();
        EXPECT_EQ(drawing.flips - start, 3);
        EXPECT_EQ(state.settings.levelstep, 0);
        platform.releaseKey(platform.frame(), vk::Escape);
    }
}

TEST_F(GameTest, ALevelStepEndsTheRunAfterThatFramesPicture) {
    struct Case {
        const char* name;
        bool consoleOpen;
        bool levelkeys;
        std::function<void(ScriptedPlatform&)> input;
        int flips;
        std::int16_t levelstep;
    };
    const std::vector<Case> cases = {
        // Typed at frame 3's message pump, executed by frame 4's console step.
        {"console level=1", true, false, [](ScriptedPlatform& p) { p.typeText(3, U"level=1\r"); },
         4, 1},
        {"console level=-1", true, false, [](ScriptedPlatform& p) { p.typeText(3, U"level=-1\r"); },
         4, -1},
        {"Page Down with level keys", false, true,
         [](ScriptedPlatform& p) { p.pressKey(3, vk::PageDown); }, 4, 1},
        {"Page Down without level keys", false, false,
         [](ScriptedPlatform& p) { p.pressKey(3, vk::PageDown); }, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState s;
        s.level = state.level;
        s.console.consolepos = c.consoleOpen ? 210 : 0;
        s.settings.levelkeys = c.levelkeys;
        s.settings.levelstep = 7; // a run starts with no step pending
        ScriptedPlatform p{kMsPerFrame};
        RecordingDrawing d;
        d.recording = false;
        d.onFlip = [&p] { p.nextFrame(); };
        RecordingSoundBackend b{p};
        SoundEffects fx{s.settings, b};
        RunDrawing runScreen{d};
        Game g{s, Services{p, runScreen, fx, nullptr}};
        c.input(p);
        p.pressKey(8, vk::Escape);
        g.spiel();
        EXPECT_EQ(d.flips, c.flips);
        EXPECT_EQ(s.settings.levelstep, c.levelstep);
    }
}

TEST_F(GameTest, ARunStartsAtTheLevelStartButKeepsVerticalSpeedAndAnimationClock) {
    setLevel(trackWithLane(20, 4, "===3======"), 0.05f);
    state.runner = RunnerState{500, 3, 7, 4, 0.2f, 0.3f, 0.4f, true, 7};
    state.settings.levelstep = 2;
    playTraced(1);
    ASSERT_EQ(trace.size(), 1u);
    const RunnerState& r = trace[0];
    EXPECT_EQ(r.zpos, 10.0f);
    EXPECT_EQ(r.xpos, 0.0f);
    EXPECT_EQ(r.ypos, 3.0f); // standing on the "3" the run starts on
    EXPECT_EQ(r.zspeed, 0.0f);
    EXPECT_EQ(r.xspeed, 0.0f);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.yspeed, 0.3f);
    EXPECT_EQ(r.animtime, 7.0f);
    EXPECT_EQ(state.settings.levelstep, 0);
}

TEST_F(GameTest, TheRunStartReloadsTheImagesAndForgetsOldKeyPresses) {
    drawing.recording = true;
    platform.pressKey(0, vk::Home); // pressed and let go before the run: must not open the console
    platform.releaseKey(0, vk::Home);
    escapeAt(2);
    game.spiel();
    EXPECT_EQ(drawing.calls.front(), "initsurfaces");
    EXPECT_THAT(drawing.calls, Contains("textcolor Backbuffer 255 0 0"));
    EXPECT_EQ(state.console.consolepos, 0);
}

// --- The win -------------------------------------------------------------------------------

class WinTest : public GameTest {
  protected:
    WinTest() {
        // Lane 0 of 4 characters: won once zpos rounds to 50 or more.
        setLevel(flatTrack(4), 0.05f);
        hold(0, vk::Up);
        traceFrames(400);
    }

    // Frames that presented a picture before the win; the crossing frame itself is traced at
    // the zoom's first flip.
    int framesBeforeTheWin() const { return static_cast<int>(trace.size()) - 1; }
};

TEST_F(WinTest, TheFrameThatCrossesTheEndEndsTheRunWithoutMovingFurther) {
    drawing.recording = true;
    game.spiel();

    ASSERT_GE(trace.size(), 2u);
    const RunnerState& before = trace[trace.size() - 2];
    EXPECT_LE(roundToInt32(before.zpos) / 10, 4);
    const RunnerState& r = state.runner;
    EXPECT_GT(roundToInt32(r.zpos) / 10, 4);
    // Only the forward move of the crossing frame; no acceleration from the held Up key.
    EXPECT_EQ(r.zpos, single(before.zpos + static_cast<double>(r.frametime) * before.zspeed));
    EXPECT_EQ(r.zspeed, before.zspeed);

    EXPECT_EQ(backend.count(sound::Win), 1);
    EXPECT_EQ(state.settings.levelstep, 1);

    // The scene is ended with nothing drawn in it, then the zoom: 2 units per 40 ms frame.
    const auto& calls = drawing.calls;
    const std::size_t lastBegin =
        calls.size() - 1 -
        static_cast<std::size_t>(std::find(calls.rbegin(), calls.rend(), "beginscene") -
                                 calls.rbegin());
    EXPECT_EQ(calls[lastBegin + 1], "endscene");
    const auto zoom = drawing.callsStartingWith("stretch");
    ASSERT_EQ(zoom.size(), 40u);
    EXPECT_EQ(zoom.front(), "stretch Backbuffer 0 0 640 480 Background1 0 0 640 480 plain");
    EXPECT_EQ(zoom.back(), "stretch Backbuffer 0 0 640 480 Background1 312 234 328 246 plain");
    EXPECT_EQ(drawing.flips, framesBeforeTheWin() + 40);
}

// Escape held, or down and up again before the zoom's first picture asks (a quick tap).
class WinEscape : public WinTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WinEscape, DuringTheZoomLeavesTheLevelStepAtZero) {
    const bool tapped = GetParam();
    backend.onPlay = [this, tapped](int n) {
        if (n == sound::Win) {
            keyDownNow(vk::Escape);
            if (tapped) {
                platform.keys().keyUp(vk::Escape);
            }
        }
    };
    game.spiel();
    EXPECT_EQ(state.settings.levelstep, 0);
    EXPECT_EQ(drawing.flips, framesBeforeTheWin() + 1);
}

INSTANTIATE_TEST_SUITE_P(HeldOrTapped, WinEscape, ::testing::Bool());

TEST_F(WinTest, ALevelWithoutABackgroundStillZoomsForItsTimeAndMovesOn) {
    state.level.bgimg = 0;
    drawing.recording = true;
    game.spiel();
    EXPECT_TRUE(drawing.callsStartingWith("stretch").empty());
    EXPECT_EQ(drawing.flips, framesBeforeTheWin() + 40);
    EXPECT_EQ(state.settings.levelstep, 1);
}

TEST_F(GameTest, TheWinNeedsTheRoundedRowBeyondTheEndOfLaneZero) {
    state.level.lines[0] = std::string(149, '.');
    struct Case {
        float zpos;
        bool won;
    };
    for (const Case c :
         {Case{1499.4f, false}, Case{1499.5f, true}, Case{1489.5f, false}, Case{10.0f, false}}) {
        state.runner.zpos = c.zpos;
        EXPECT_EQ(rules.winTest(), c.won) << c.zpos;
    }
    state.level.lines[0].clear();
    state.runner.zpos = 10;
    EXPECT_TRUE(rules.winTest()); // an empty lane 0 is won at once
}

// --- The message pump ----------------------------------------------------------------------

TEST_F(GameTest, TypedCharactersReachTheBufferThroughTheMessagePump) {
    state.typedkeys.push_back(U'x'); // typed earlier
    platform.typeText(0, U"ab\r");
    EXPECT_EQ(state.typedkeys, U"x"); // nothing arrives outside the pump
    EXPECT_FALSE(game.dxDoEvents());
    EXPECT_EQ(state.typedkeys, U"xab\r");
    EXPECT_EQ(music.polls, 1);
}

TEST_F(GameTest, ALostDisplayIsWaitedForThenRestored) {
    drawing.recording = true;
    platform.lost = true;
    platform.typeText(0, U"q");
    music.onPoll = [this] {
        if (music.polls == 4) {
            platform.lost = false;
        }
    };
    keyDownNow(vk::Space);
    platform.keys().keyUp(vk::Space); // a press from before the loss
    const std::int32_t before = platform.msclock();

    EXPECT_TRUE(game.dxDoEvents());

    EXPECT_EQ(music.polls, 4);
    EXPECT_EQ(platform.msclock() - before, 15); // three waits of 5 ms
    EXPECT_EQ(state.typedkeys, U"q");
    const std::vector<std::string> expected = {"restoresurfaces", "initsurfaces"};
    EXPECT_EQ(drawing.calls, expected);
    EXPECT_EQ(platform.keyState(vk::Space), 0);
}

TEST_F(GameTest, TimeSpentWithTheDisplayLostDoesNotReachTheFrameTime) {
    atFlip(2, [this] { platform.lost = true; });
    int lostPolls = 0;
    music.onPoll = [this, &lostPolls] {
        if (platform.lost && ++lostPolls == 2) {
            platform.advanceClock(3000);
            platform.lost = false;
        }
    };
    playTraced(4);
    ASSERT_EQ(trace.size(), 4u);
    // Frame 3 measures from the end of the wait (no time has passed since in this script),
    // not from frame 2's start.
    EXPECT_EQ(trace[2].frametime, 0.0f);
    EXPECT_EQ(trace[3].frametime, 0.4f);
}

// A watcher that always shows a ghost beside the runner.
class StandingGhost : public RunWatcher {
  public:
    const GhostView* frameDrawn(const RunnerState& runner, const Rect& cell) override {
        view_.figure = {runner.xpos, runner.ypos, runner.zpos + 10, cell};
        return &view_;
    }

  private:
    GhostView view_;
};

// The ghost is drawn when ghosts are on, or when the player asked to race it (F2) with ghosts
// off; "ghost=0" hides it, and a "ghost=" typed during a race ends the race's own showing.
TEST_F(GameTest, TheGhostShowsWhenSwitchedOnOrRacedOnRequest) {
    const struct {
        bool ghost;
        bool raceghost;
        bool shown;
    } cases[] = {
        {true, false, true},
        {false, false, false},
        {false, true, true},
        {true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ghost " << c.ghost << ", race " << c.raceghost);
        ScriptedPlatform own{kMsPerFrame};
        RecordingDrawing recorded;
        recorded.onFlip = [&own] { own.nextFrame(); };
        StandingGhost watcher;
        state.settings.ghost = c.ghost;
        state.settings.raceghost = c.raceghost;
        RunDrawing runScreen{recorded};
        Game run(state, Services{own, runScreen, sound, &music, nullptr, &watcher});
        own.pressKey(3, vk::Escape);
        run.spiel();
        const std::size_t ghostTextures = recorded.callsStartingWith("texture 1").size();
        EXPECT_EQ(ghostTextures > 0, c.shown);
    }
}

} // namespace
} // namespace tarvel
