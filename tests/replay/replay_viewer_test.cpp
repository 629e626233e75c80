// The replay viewer: pause, steps, paces, jumps and the bar, on a replay watched through the
// playback platform with a scripted real side; every place it stops at is held against the same
// frame of the replay played headless, the run's whole state compared.

#include "graphics/run_drawing.h"
#include "levels/catalogue.h"
#include "platform/key_codes.h"
#include "platform/scripted_platform.h"
#include "replay/headless_playback.h"
#include "replay/key_runs.h"
#include "replay/replay_viewer.h"
#include "replay/scripted_run.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvel {
namespace {

static_assert(ReplayViewer::kPauseWaitMs != PlaybackPlatform::kPaceStepMs,
              "the script tells a pause's wait from the pace's by its length");

LevelRecord levelOne() {
    LevelRecord level;
    applyBuiltinLevel(level, builtinLevelEntries(builtinLevelText()).at(0));
    return level;
}

// Level 1 with the given keys held, 25 ms a frame, left with Esc after `maxFrames` pictures if
// not won before.
Replay recordedRun(const LevelRecord& level, const char* keys, int maxFrames = 200000) {
    const auto held = levelcheck::decodeInputs(keys);
    std::array<int, 5> keyOfBit{};
    for (std::size_t b = 0; b < keyOfBit.size(); ++b) {
        keyOfBit[b] = levelcheck::virtualKey(static_cast<std::uint8_t>(1U << b));
    }
    GameState state;
    state.level = level;
    return recordScriptedRun(state,
                             {.levelName = "Level 1", .msPerFrame = 25, .maxFrames = maxFrames},
                             holdKeys(*held, keyOfBit));
}

// The solution of Level 1 (no crash), and a run straight on into a block, back at the start
// after the explosion's dissolve and on into it again, left with Esc.
const char* const kSolution = "260U 20UL 192U 32UR 336U 1ULS 3UL 120U 1URS 3UR 147U";
const char* const kCrashing = "2000U";
constexpr int kCrashingPictures = 1500;

// Where a run stands between two frames: its state and where the recording is.
struct Standing {
    RunSnapshot run;
    std::size_t frame = 0;
    std::size_t at = 0;
};

// The replay played headless to `played` frames.
Standing headlessAt(const Replay& replay, const LevelRecord& level, int played) {
    struct Stop : FrameObserver {
        ReplayPlatform* player = nullptr;
        const Game* game = nullptr;
        int played = 0;
        std::optional<Standing> taken;
        void frameStarts() override {
            player->frameStarts();
            if (!taken && game->report().frames == played) {
                taken = Standing{game->snapshot(), player->position().frame, player->position().at};
            }
        }
    };
    GameState state;
    state.level = level;
    applyRunStart(replay.head.start, state);
    ReplayPlatform player(replay);
    Stop stop;
    stop.player = &player;
    stop.played = played;
    HeadlessRun run(state);
    run.onStart = [&stop](const Game& game) { stop.game = &game; };
    run.play(player, &stop, replay.head.seed);
    return *stop.taken;
}

// A viewer's action at a pause: a key tapped, or a click on the bar at a share of its track;
// or a key tapped at the next frame's start, while the viewer still replays its way to a place.
struct Act {
    int key = 0;
    double click = -1;
    bool nextFrame = false;
};
Act tap(int key) {
    return {key, -1};
}
Act clickAt(double share) {
    return {0, share};
}
Act tapInNextFrame(int key) {
    return {key, -1, true};
}

// The viewer's side of the window: a clock that moves only when slept on.
class RealSide : public ScriptedPlatform {
  public:
    RealSide() : ScriptedPlatform(0, 100000) {}
    void sleepMs(int ms) override {
        slept += ms;
        ScriptedPlatform::sleepMs(ms);
        if (ms == ReplayViewer::kPauseWaitMs && onPause) {
            onPause();
        }
    }
    int slept = 0;
    std::function<void()> onPause;
};

// A replay watched with a viewer: the run pauses when `pauseAt` frames are played, then the
// actions are done one at each look of the pause; when they are done the rig notes where the
// viewer stands and leaves with Esc (or, with `thenResume`, plays on to the end).
class Watch : public FrameObserver {
  public:
    // `room`: the snapshots' room, when not the replay's own.
    Watch(const Replay& replay, const LevelRecord& level, std::optional<std::size_t> room = {})
        : replay_(replay) {
        state.level = level;
        applyRunStart(replay.head.start, state);
        timeline.emplace(replay, state, room.value_or(ReplayTimeline::snapshotRoom(replay)));
        playback.emplace(replay, real);
        viewer.emplace(*timeline, *playback, real, display, voices, state.mode);
        display.recording = false;
        display.onFlip = [this] {
            frameCalls = std::exchange(display.calls, {});
            display.recording = recordCalls;
        };
        real.onPause = [this] { atPause(); };
    }

    void frameStarts() override {
        if (!pausedOnce && game->report().frames == pauseAt) {
            pausedOnce = true;
            press(vk::Space);
        }
        if (!acts.empty() && acts.front().nextFrame) {
            press(acts.front().key);
            acts.pop_front();
        }
        viewer->frameStarts();
    }

    RunReport play() {
        SoundEffects sound(state.settings, viewer->sound());
        RunDrawing runScreen{viewer->drawing()};
        Game run(state, Services{*playback, runScreen, sound, nullptr, this});
        run.random().seed(replay_.head.seed);
        game = &run;
        viewer->attach(run);
        run.spiel();
        game = nullptr;
        return run.report();
    }

    void press(int key) {
        real.pressKey(0, key);
        real.releaseKey(0, key);
    }

    void atPause() {
        if (!acts.empty() && !acts.front().nextFrame) {
            const Act act = acts.front();
            acts.pop_front();
            if (act.click >= 0) {
                // The middle of the bar's strip, at the share of the track.
                const double left = 200.0 / 640 * state.mode.screenw;
                const double right = 584.0 / 640 * state.mode.screenw;
                real.mouse = {static_cast<int>(left + act.click * (right - left) + 0.5),
                              static_cast<int>(450.0 / 480 * state.mode.screenh)};
                press(vk::LeftButton);
            } else {
                press(act.key);
            }
            return;
        }
        if (!stood) {
            stood = Standing{game->snapshot(), playback->replay().position().frame,
                             playback->replay().position().at};
            position = viewer->played();
            quarters = viewer->quarters();
            paused = viewer->paused();
            bar = viewer->barView();
            sleptAtResume = real.slept;
            voicesAtResume = voices.count;
            press(thenResume ? vk::Space : vk::Escape);
        }
    }

    GameState state;
    RealSide real;
    RecordingDrawing display;
    struct Voices : SoundBackend {
        void startVoice(int /*slot*/, int /*sound*/) override { ++count; }
        int count = 0;
    } voices;
    std::optional<ReplayTimeline> timeline;
    std::optional<PlaybackPlatform> playback;
    std::optional<ReplayViewer> viewer;
    Game* game = nullptr;

    int pauseAt = -1;
    std::deque<Act> acts;
    bool thenResume = false;
    bool recordCalls = false;
    std::vector<std::string> frameCalls; // the calls of the last picture shown

    bool pausedOnce = false;
    std::optional<Standing> stood;
    int position = -1;
    int quarters = 0;
    bool paused = false;
    BarView bar;
    int sleptAtResume = 0;
    int voicesAtResume = 0;

  private:
    const Replay& replay_;
};

class ReplayViewerTest : public ::testing::Test {
  protected:
    LevelRecord level = levelOne();
    Replay solution = recordedRun(level, kSolution);
    Replay crashing = recordedRun(level, kCrashing, kCrashingPictures);
};

TEST_F(ReplayViewerTest, TheTimelineKnowsTheRunsTimesCrashesAndSnapshots) {
    GameState state;
    state.level = level;
    applyRunStart(crashing.head.start, state);
    const ReplayTimeline timeline(crashing, state);
    EXPECT_EQ(timeline.frames() + 1, static_cast<int>(crashing.frameCount()));
    EXPECT_EQ(timeline.total().milliseconds(), crashing.head.gameTimeMs);
    ASSERT_EQ(static_cast<int>(timeline.crashFrames().size()), crashing.head.crashes);
    ASSERT_EQ(crashing.head.crashes, 2);
    // Snapshots every two seconds of game time, each the run as it stood then.
    const auto& snapshots = timeline.snapshots();
    ASSERT_GE(snapshots.size(), 2U);
    EXPECT_EQ(snapshots.front().played, 0);
    for (std::size_t k = 1; k < snapshots.size(); ++k) {
        const double apart = snapshots[k].run.report.gameTime.tenths() -
                             snapshots[k - 1].run.report.gameTime.tenths();
        EXPECT_GE(apart, ReplayTimeline::kSnapshotTenths);
        EXPECT_LT(apart, ReplayTimeline::kSnapshotTenths + 1);
    }
    const ViewerSnapshot& some = snapshots[snapshots.size() / 2];
    EXPECT_EQ(timeline.run(some), headlessAt(crashing, level, some.played).run);
    EXPECT_EQ(timeline.nearest(some.played + 1), &some);
    EXPECT_EQ(timeline.nearest(some.played), &some);
    EXPECT_EQ(timeline.nearest(some.played - 1), &some - 1);
    // A time maps to the fewest frames that reach it.
    const int at = timeline.playedAt(GameTime::fromTenths(100));
    EXPECT_GE(timeline.timeAt(at).tenths(), 100);
    EXPECT_LT(timeline.timeAt(at - 1).tenths(), 100);
}

// The heap a snapshot holds: the level's lanes, the console's lines and the typed keys.
std::size_t heapBytes(const RunSnapshot& run) {
    std::size_t bytes = run.state.typedkeys.capacity() * sizeof(char32_t);
    for (const auto& text : run.state.level.lines) {
        bytes += text.capacity();
    }
    for (const auto& text : run.state.console.consolelines) {
        bytes += text.capacity();
    }
    return bytes;
}

TEST_F(ReplayViewerTest, TheSnapshotsOfARunOnALongLevelHoldNoCopyOfIt) {
    // Level 1 drawn out to 100,000 rows: the crashing run never gets far, and plays the same.
    LevelRecord longLevel = level;
    for (std::string& lane : longLevel.lines) {
        lane.resize(100000, lane.empty() ? ' ' : lane.back());
    }
    const Replay run = recordedRun(longLevel, kCrashing, kCrashingPictures);
    GameState state;
    state.level = longLevel;
    applyRunStart(run.head.start, state);
    const ReplayTimeline timeline(run, state);
    ASSERT_GE(timeline.snapshots().size(), 3U);
    std::size_t held = 0;
    for (const ViewerSnapshot& snapshot : timeline.snapshots()) {
        held += heapBytes(snapshot.run);
    }
    EXPECT_LT(held, 100000U) << "all snapshots together, less than one lane";
    for (const ViewerSnapshot& snapshot : timeline.snapshots()) {
        EXPECT_TRUE(timeline.run(snapshot) == headlessAt(run, longLevel, snapshot.played).run);
    }
}

TEST_F(ReplayViewerTest, TheSnapshotsStayInTheirRoomFartherApartAndStillLandExactly) {
    GameState state;
    state.level = level;
    applyRunStart(crashing.head.start, state);
    const std::size_t one = ReplayTimeline::bytesOf(ReplayTimeline(crashing, state).snapshots()[1]);
    const std::size_t room = 2 * one + one / 2;
    const ReplayTimeline timeline(crashing, state, room);
    const auto& snapshots = timeline.snapshots();
    std::size_t bytes = 0;
    for (const ViewerSnapshot& snapshot : snapshots) {
        bytes += ReplayTimeline::bytesOf(snapshot);
    }
    EXPECT_EQ(timeline.snapshotBytes(), bytes);
    EXPECT_LE(bytes, room);
    ASSERT_GE(snapshots.size(), 2U);
    EXPECT_EQ(snapshots.front().played, 0);
    EXPECT_GT(timeline.snapshotTenths(), ReplayTimeline::kSnapshotTenths);
    for (std::size_t k = 1; k < snapshots.size(); ++k) {
        const double apart = snapshots[k].run.report.gameTime.tenths() -
                             snapshots[k - 1].run.report.gameTime.tenths();
        EXPECT_GE(apart, timeline.snapshotTenths() / 2) << "every other one gone";
        EXPECT_TRUE(timeline.run(snapshots[k]) ==
                    headlessAt(crashing, level, snapshots[k].played).run);
    }
    // The viewer goes back through the fewer snapshots to the same frames.
    const int middle = timeline.playedAt(GameTime::fromTenths(timeline.total().tenths() / 2));
    const struct {
        const char* name;
        int pauseAt;
        std::vector<Act> acts;
        int position;
    } cases[] = {
        {"step back", 300, {tap(vk::Left)}, 299},
        {"jump back to the middle", timeline.frames() - 50, {clickAt(0.5)}, middle},
        {"jump to the start", 400, {clickAt(0)}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Watch watch(crashing, level, room);
        watch.pauseAt = c.pauseAt;
        watch.acts.assign(c.acts.begin(), c.acts.end());
        watch.play();
        ASSERT_TRUE(watch.stood);
        EXPECT_EQ(watch.position, c.position);
        const Standing expected = headlessAt(crashing, level, c.position);
        EXPECT_TRUE(watch.stood->run == expected.run) << "the run's whole state";
        EXPECT_EQ(watch.stood->at, expected.at);
    }
}

TEST_F(ReplayViewerTest, ThePlaceTheViewerStopsAtIsThatFrameOfTheRunExactly) {
    GameState state;
    state.level = level;
    const int frames = static_cast<int>(crashing.frameCount()) - 1;
    const ReplayTimeline timeline(crashing, state);
    const int crash = timeline.crashFrames().at(0);
    const int middle = timeline.playedAt(GameTime::fromTenths(timeline.total().tenths() / 2));
    const struct {
        const char* name;
        int pauseAt;
        std::vector<Act> acts;
        int position; // frames played where the viewer stands at the end
        int quarters;
    } cases[] = {
        {"pause", 300, {}, 300, 4},
        {"step forward", 300, {tap(vk::Right)}, 301, 4},
        {"three steps forward", 300, {tap(vk::Right), tap(vk::Right), tap(vk::Right)}, 303, 4},
        {"step back", 300, {tap(vk::Left)}, 299, 4},
        {"step back and forward", 300, {tap(vk::Left), tap(vk::Right)}, 300, 4},
        {"step back twice, the second while the first replays its way",
         300,
         {tap(vk::Left), tapInNextFrame(vk::Left)},
         298,
         4},
        {"back over a crash",
         crash + 2,
         {tap(vk::Left), tap(vk::Left), tap(vk::Left)},
         crash - 1,
         4},
        {"back at the first frame stays", 1, {tap(vk::Left)}, 1, 4},
        {"Home", 500, {tap(vk::Home)}, 1, 4},
        {"faster", 10, {tap(vk::Up)}, 10, 8},
        {"fastest, and no further", 10, {tap(vk::Up), tap(vk::Up), tap(vk::Up)}, 10, 16},
        {"slowest, and no further",
         10,
         {tap(vk::Down), tap(vk::Down), tap(vk::Down), tap(vk::Down)},
         10,
         1},
        {"jump ahead to the middle", 10, {clickAt(0.5)}, middle, 4},
        {"jump back to the middle", frames - 50, {clickAt(0.5)}, middle, 4},
        {"jump to the end stops before the winning frame", 10, {clickAt(1)}, frames - 1, 4},
        {"jump to the start", 400, {clickAt(0)}, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Watch watch(crashing, level);
        watch.pauseAt = c.pauseAt;
        watch.acts.assign(c.acts.begin(), c.acts.end());
        const RunReport report = watch.play();
        EXPECT_FALSE(report.won) << "left with Esc";
        ASSERT_TRUE(watch.stood);
        EXPECT_TRUE(watch.paused);
        EXPECT_EQ(watch.position, c.position);
        EXPECT_EQ(watch.quarters, c.quarters);
        const Standing expected = headlessAt(crashing, level, c.position);
        EXPECT_TRUE(watch.stood->run == expected.run) << "the run's whole state";
        EXPECT_EQ(watch.stood->frame, expected.frame);
        EXPECT_EQ(watch.stood->at, expected.at);
    }
}

TEST_F(ReplayViewerTest, AStepBackAndForwardDrawsTheSameFrameAsNeverStepping) {
    // Each pair stands at the same place, one having gone back first; the frames drawn last
    // are compared call by call, the run's state whole.
    const struct {
        const char* name;
        int pauseAt;
        std::vector<Act> acts;
    } pairs[][2] = {
        {{"never stepped", 299, {tap(vk::Right)}},
         {"back and forward", 300, {tap(vk::Left), tap(vk::Right)}}},
        {{"never stepped, a snapshot just before", 160, {tap(vk::Right)}},
         {"back past a snapshot and forward", 162, {tap(vk::Left), tap(vk::Left), tap(vk::Right)}}},
    };
    for (const auto& pair : pairs) {
        std::vector<std::string> calls[2];
        std::optional<Standing> stood[2];
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(pair[k].name);
            Watch watch(crashing, level);
            watch.recordCalls = true;
            watch.pauseAt = pair[k].pauseAt;
            watch.acts.assign(pair[k].acts.begin(), pair[k].acts.end());
            watch.play();
            ASSERT_TRUE(watch.stood);
            calls[k] = watch.frameCalls;
            stood[k] = watch.stood;
        }
        EXPECT_FALSE(calls[0].empty());
        EXPECT_EQ(calls[0], calls[1]);
        EXPECT_TRUE(stood[0]->run == stood[1]->run);
        EXPECT_EQ(stood[0]->at, stood[1]->at);
    }
}

TEST_F(ReplayViewerTest, AReplayWatchedWithoutATouchPlaysAsRecordedAtItsPace) {
    for (const Replay* replay : {&solution, &crashing}) {
        Watch watch(*replay, level);
        const RunReport report = watch.play();
        EXPECT_EQ(watch.playback->finish(), PlaybackEnd::AsRecorded);
        EXPECT_TRUE(sameOutcome(replay->head, replay->frameCount(), report)) << outcomeText(report);
        EXPECT_GT(watch.voices.count, 0) << "heard at x1";
    }
}

TEST_F(ReplayViewerTest, AfterAPauseTheRunPlaysOnToItsEndAtTheChosenPace) {
    // Resumed at frame 100 of 1300, each frame 25 ms of recorded time: the real time the rest
    // takes, against the rest at x1 (plus frames gone back); heard only at x1.
    const struct {
        const char* name;
        std::vector<Act> acts;
        int quarters;
        int framesBack;
    } cases[] = {
        {"x1", {}, 4, 0},
        {"x2", {tap(vk::Up)}, 8, 0},
        {"x4", {tap(vk::Up), tap(vk::Up)}, 16, 0},
        {"x1/4", {tap(vk::Down), tap(vk::Down)}, 1, 0},
        {"stepped back first", {tap(vk::Left), tap(vk::Left), tap(vk::Left)}, 4, 3},
    };
    int restAtX1 = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Watch watch(solution, level);
        watch.pauseAt = 100;
        watch.acts.assign(c.acts.begin(), c.acts.end());
        watch.thenResume = true;
        const RunReport report = watch.play();
        EXPECT_EQ(watch.playback->finish(), PlaybackEnd::AsRecorded);
        EXPECT_TRUE(sameOutcome(solution.head, solution.frameCount(), report))
            << outcomeText(report);
        const int rest = watch.real.slept - watch.sleptAtResume;
        if (restAtX1 < 0) {
            restAtX1 = rest;
            EXPECT_GT(rest, 25 * 1000);
        }
        const int expected = (restAtX1 + 25 * c.framesBack) * 4 / c.quarters;
        EXPECT_NEAR(rest, expected, 10);
        const bool heard = watch.voices.count > watch.voicesAtResume;
        EXPECT_EQ(heard, c.quarters == 4);
    }
}

} // namespace
} // namespace tarvel
