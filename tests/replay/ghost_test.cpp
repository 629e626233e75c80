// The ghost beside a run: the run plays and records exactly as without it, and the ghost stands
// where the best run was drawn at the same game time, across a crash and after its finish; the
// gap at the tenths of the track.

#include "levels/catalogue.h"
#include "replay/ghost_track.h"
#include "replay/headless_playback.h"
#include "replay/key_runs.h"
#include "replay/scripted_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace tarvel {
namespace {

constexpr std::string_view kLevel1Keys = "260U 20UL 192U 32UR 336U 1ULS 3UL 120U 1URS 3UR 147U";

// Notes each drawn frame of a run (the runner and its game time) and what the ghost beside it
// showed, when there is one.
class FrameNotes : public RunWatcher {
  public:
    explicit FrameNotes(RunWatcher* ghost = nullptr) : ghost_(ghost) {}

    const GhostView* frameDrawn(const RunnerState& runner, const Rect& cell) override {
        tenths_ += static_cast<double>(runner.frametime);
        runs.push_back({tenths_, {runner.xpos, runner.ypos, runner.zpos, cell}});
        const GhostView* view = ghost_ != nullptr ? ghost_->frameDrawn(runner, cell) : nullptr;
        shown.push_back(view != nullptr ? *view : GhostView{});
        return view;
    }

    std::vector<GhostFrame> runs;
    std::vector<GhostView> shown;

  private:
    RunWatcher* ghost_;
    double tenths_ = 0;
};

bool samePlace(const GhostFigure& a, const GhostFigure& b) {
    return a.xpos == b.xpos && a.ypos == b.ypos && a.zpos == b.zpos && a.cell == b.cell;
}

class GhostRunTest : public ::testing::Test {
  protected:
    GhostRunTest() {
        applyBuiltinLevel(state.level, builtinLevelEntries(builtinLevelText()).at(0));
        for (std::size_t b = 0; b < keyOfBit.size(); ++b) {
            keyOfBit[b] = levelcheck::virtualKey(static_cast<std::uint8_t>(1U << b));
        }
        best = record(keys(), bestFrames);
    }

    std::vector<std::uint8_t> keys(std::string_view text = kLevel1Keys) const {
        return *levelcheck::decodeInputs(text);
    }

    // The keys played from a fresh start on Level 1 at 25 ms a frame.
    Replay record(const std::vector<std::uint8_t>& held, FrameNotes& notes, int maxFrames = 5000) {
        GameState fresh;
        fresh.level = state.level;
        return recordScriptedRun(
            fresh,
            {.levelName = "Level 1", .msPerFrame = 25, .maxFrames = maxFrames, .watcher = &notes},
            holdKeys(held, keyOfBit));
    }

    GameState state;
    std::array<int, 5> keyOfBit{};
    FrameNotes bestFrames;
    Replay best;
};

TEST_F(GhostRunTest, ARunBesideAGhostPlaysAndRecordsExactlyAsWithout) {
    ASSERT_TRUE(best.head.won);
    const std::optional<GhostTrack> track = ghostTrackOf(best, state);
    ASSERT_TRUE(track);
    Ghost ghost(*track, state.level.lines[0].size());
    FrameNotes beside(&ghost);
    const Replay withGhost = record(keys(), beside);

    EXPECT_TRUE(withGhost == best) << "the recorded answers or the head differ";
    ASSERT_EQ(beside.runs.size(), bestFrames.runs.size());
    for (std::size_t k = 0; k < beside.runs.size(); ++k) {
        ASSERT_EQ(beside.runs[k].tenths, bestFrames.runs[k].tenths) << "frame " << k;
        ASSERT_TRUE(samePlace(beside.runs[k].figure, bestFrames.runs[k].figure)) << "frame " << k;
    }
    // The ghost was there all along, and the run beside it verifies as any other.
    EXPECT_EQ(ghost.tenths(), withGhost.head.gameTimeMs / 100.0);
    GameState fresh;
    fresh.level = state.level;
    const HeadlessPlayback played = playHeadless(withGhost, fresh);
    EXPECT_TRUE(played.asRecorded) << played.divergence;
    EXPECT_TRUE(sameOutcome(withGhost.head, withGhost.frameCount(), played.report));
}

// The best run's drawn place at a game time, from its own frames as they were recorded: the
// frame of that very time, else in proportion between the two around it; the last after its
// finish.
GhostFigure recordedPlace(const std::vector<GhostFrame>& frames, double tenths) {
    if (tenths >= frames.back().tenths) {
        return frames.back().figure;
    }
    std::size_t k = 0;
    while (frames[k].tenths < tenths) {
        ++k;
    }
    if (frames[k].tenths == tenths || k == 0) {
        return frames[k].figure;
    }
    const GhostFrame& a = frames[k - 1];
    const GhostFrame& b = frames[k];
    const double share = (tenths - a.tenths) / (b.tenths - a.tenths);
    const auto mix = [share](float x, float y) {
        return static_cast<float>(x + (static_cast<double>(y) - x) * share);
    };
    return {mix(a.figure.xpos, b.figure.xpos), mix(a.figure.ypos, b.figure.ypos),
            mix(a.figure.zpos, b.figure.zpos), a.figure.cell};
}

TEST_F(GhostRunTest, TheGhostStandsWhereTheBestRunWasAtTheSameGameTime) {
    const std::optional<GhostTrack> track = ghostTrackOf(best, state);
    ASSERT_TRUE(track);
    const double finish = bestFrames.runs.back().tenths;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> held;
        // The gaps shown at the tenths passed, while the run follows the best one's path.
        std::vector<std::string> gaps;
    };
    std::vector<std::uint8_t> delayed(40, 0); // a second standing at the start
    std::vector<std::uint8_t> crashing = keys("400U");
    for (const std::uint8_t k : keys()) {
        delayed.push_back(k);
        crashing.push_back(k);
    }
    // Standing a second at the start, the run keeps to the best run's path (a little less than
    // a second behind: the first step counts the time from the start) until a jump comes too
    // late at the eighth tenth; running straight on, it passes the first tenth level with the
    // best run, which steers away after it, crashes, and passes it again after the restart.
    const std::vector<std::string> behind(7, "+0,98");
    for (const Case& c : {Case{"the same keys a second later", delayed, behind},
                          Case{"a crash first", crashing, {"\u00b10,00", "+7,67"}}}) {
        SCOPED_TRACE(c.what);
        Ghost ghost(*track, state.level.lines[0].size());
        FrameNotes live(&ghost);
        const Replay run = record(c.held, live, 3000);
        EXPECT_GT(run.head.crashes, 0);
        ASSERT_GT(live.runs.back().tenths, finish + 5) << "the run ends before the ghost's finish";

        int checked = 0;
        for (std::size_t k = 0; k < live.runs.size(); ++k) {
            const GhostFigure expected = recordedPlace(bestFrames.runs, live.runs[k].tenths);
            const GhostFigure& drawn = live.shown[k].figure;
            ASSERT_NEAR(drawn.zpos, expected.zpos, 1e-4) << "at " << live.runs[k].tenths;
            ASSERT_NEAR(drawn.xpos, expected.xpos, 1e-4) << "at " << live.runs[k].tenths;
            ASSERT_NEAR(drawn.ypos, expected.ypos, 1e-4) << "at " << live.runs[k].tenths;
            ASSERT_EQ(drawn.cell, expected.cell) << "at " << live.runs[k].tenths;
            ++checked;
        }
        EXPECT_EQ(checked, static_cast<int>(live.runs.size()));

        // Each tenth of the track passed shows the gap for two seconds of game time.
        std::vector<std::string> gaps;
        int shownFrames = 0;
        for (std::size_t k = 0; k < live.shown.size(); ++k) {
            const std::string& gap = live.shown[k].gap;
            shownFrames += gap.empty() ? 0 : 1;
            if (!gap.empty() && (k == 0 || live.shown[k - 1].gap != gap)) {
                gaps.push_back(gap);
                EXPECT_FALSE(live.shown[k].ahead);
            }
        }
        EXPECT_EQ(gaps, c.gaps);
        // 25 ms frames: 80 of them to two seconds, the passing frame among them.
        EXPECT_EQ(shownFrames, 81 * static_cast<int>(c.gaps.size()));
    }
}

TEST(GhostTrackTest, PlacesBetweenFramesAcrossARestartAndBeyondTheEnds) {
    GhostTrack track;
    const Rect runCell{0, 192, 64, 256};
    const Rect blast{64, 0, 128, 64};
    track.add({1, {0, 0, 20, runCell}});
    track.add({2, {2, 1, 40, runCell}});
    track.add({3, {2, 1, 40, blast}});   // exploding where it crashed
    track.add({4, {0, 0, 10, runCell}}); // back at the start
    track.add({5, {0, 0, 30, runCell}});
    const struct {
        double tenths;
        GhostFigure place;
    } cases[] = {
        {0, {0, 0, 20, runCell}}, // before the first frame
        {1.25, {0.5f, 0.25f, 25, runCell}},
        {2.5, {2, 1, 40, runCell}}, // standing, the earlier frame's cell
        {3.5, {2, 1, 40, blast}},   // no place between the crash and the restart
        {4.5, {0, 0, 20, runCell}},
        {9, {0, 0, 30, runCell}}, // after the finish
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tenths);
        EXPECT_TRUE(samePlace(track.at(c.tenths), c.place));
    }
    // The tenths of the track are timed by the last pass, the one that went on to the finish.
    EXPECT_EQ(track.lastPassing(20), 4.5);
    EXPECT_EQ(track.lastPassing(35), 1.75);
    EXPECT_EQ(track.lastPassing(50), std::nullopt);
}

TEST(GhostTrackTest, GapTexts) {
    const struct {
        double tenths;
        const char* text;
    } cases[] = {
        {-3.1, "\u22120,31"},  {5.2, "+0,52"},    {0.04, "\u00b10,00"},
        {-0.06, "\u22120,01"}, {125.0, "+12,50"}, {-600.9, "\u221260,09"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gapText(c.tenths), c.text) << c.tenths;
    }
}

} // namespace
} // namespace tarvel
