// Tile effects, collisions, the crash with its explosion and the restart.

#include "common/numeric.h"
#include "game_fixture.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tarvel {
namespace {

// The explosion tests subtract this from the flips between crash and restart, so what remains
// counts only the explosion's own frames.
constexpr int kDissolveFlips = 501; // 500 steps and the final black picture

// Wraps trackWithLane with fixed arguments so each level below only spells out the tiles of lane
// 4.
std::vector<std::string> laneFourIs(const std::string& lane) {
    return trackWithLane(40, 4, lane);
}

class GapTest : public GameTest {
  protected:
    // Four floor tiles, then ten empty cells, with Up held from frame 0 so the runner speeds up
    // into the gap. At the explosion the hook takes a snapshot and lets go of Up, so the runner
    // starts again standing still.
    GapTest() {
        setLevel(laneFourIs("====" + std::string(10, ' ') + flatLane(26)), 0.05f);
        hold(0, vk::Up);
        backend.onPlay = [this](int n) {
            if (n == sound::Explosion) {
                atCrash = state.runner;
                crashFlips = drawing.flips;
                platform.keys().keyUp(vk::Up);
            }
        };
        // The first frame after the restart ends the run.
        drawing.onBeginScene = [this] {
            // The check on `restarted` keeps this to the first frame whose runner is no longer
            // crashed. Escape then ends spiel() with the snapshot taken.
            if (atCrash && !restarted && !state.runner.crashed) {
                restarted = state.runner;
                restartFlips = drawing.flips;
                keyDownNow(vk::Escape);
            }
        };
        escapeAt(3000); // the test's own safety stop
    }

    // Left empty until the explosion sound plays.
    std::optional<RunnerState> atCrash;
    std::optional<RunnerState> restarted;
    // Stays -1 until its hook fires.
    int crashFlips = -1;
    int restartFlips = -1;
};

TEST_F(GapTest, RunningIntoAGapFallsToTheBottomCrashesAndStartsAgain) {
    game.spiel();

    ASSERT_TRUE(atCrash);
    // The fall stops at a height of -5, where the crash comes.
    EXPECT_EQ(atCrash->ypos, -5.0f);
    // The landing and the explosion in the same frame.
    ASSERT_EQ(backend.count(sound::Impact), 1);
    ASSERT_EQ(backend.count(sound::Explosion), 1);
    // Both searches take the first entry of each sound, and each sound was asserted to play just
    // once.
    const auto impact = std::find_if(backend.played.begin(), backend.played.end(),
                                     [](const PlayedSound& p) { return p.sound == sound::Impact; });
    const auto explosion =
        std::find_if(backend.played.begin(), backend.played.end(),
                     [](const PlayedSound& p) { return p.sound == sound::Explosion; });
    EXPECT_EQ(impact->clock, explosion->clock);
    // Same clock, but the impact was recorded first.
    EXPECT_LT(impact - backend.played.begin(), explosion - backend.played.begin());

    ASSERT_TRUE(restarted);
    // 22 explosion steps of 0.4 (the clock from 1 to 9.8, about 0.85 seconds): the crash
    // frame and 21 explosion frames are shown, the 22nd step restarts before its picture.
    EXPECT_EQ(restartFlips - crashFlips - kDissolveFlips, 22);
    // Each of the 500 dissolve steps fills 11 worksurf cells.
    EXPECT_EQ(drawing.worksurfFills, 500 * 11);
    // Up was let go at the crash, so the runner stands at the start with no speed.
    EXPECT_EQ(restarted->zpos, 10.0f);
    EXPECT_EQ(restarted->xpos, 0.0f);
    EXPECT_EQ(restarted->ypos, 0.0f);
    EXPECT_EQ(restarted->zspeed, 0.0f);
    EXPECT_EQ(restarted->xspeed, 0.0f);
}

TEST_F(GapTest, EscapeStopsTheDissolveAfterItsFirstPicture) {
    // Escape pressed at the very first dissolve cell.
    drawing.onWorksurfFill = [this] { keyDownNow(vk::Escape); };
    game.spiel();
    // Escape during the dissolve cuts it short but still lets the run start again.
    ASSERT_TRUE(restarted);
    EXPECT_EQ(drawing.worksurfFills, 11);
    // 22 explosion frames plus one dissolve picture, against 22 + 501 without Escape.
    EXPECT_EQ(restartFlips - crashFlips, 22 + 1); // and a single dissolve picture
}

TEST_F(GameTest, TheExplosionShowsFramesOneToNineThenTheRunnerStartsAgain) {
    place(200, 2, 0, 3, 0.4f);
    state.runner.xspeed = 0.1f;
    rules.tot();

    // Paused, the explosion stands still.
    game.logicFrame(0);
    game.logicFrame(0);
    EXPECT_EQ(state.runner.animtime, 1.0f);

    std::vector<int> shown;
    // The cap of 40 ends the loop even if the crash never clears.
    for (int k = 0; k < 40 && state.runner.crashed; ++k) {
        game.logicFrame(0.4f);
        // Explosion cells are 64 × 64 squares in the top row, so left / 64 is the frame index.
        const Rect cell = game.rules().runnerCell();
        EXPECT_EQ(cell.top, 0);
        EXPECT_EQ(cell.bottom, 64);
        EXPECT_EQ(cell.right - cell.left, 64);
        shown.push_back(cell.left / 64);
    }
    // From 1 in steps of 0.4, the clock wraps past 9.8 after 22 steps.
    EXPECT_EQ(shown.size(), 22u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // Every frame from 1 to 9 shows at least once, and never frame 0.
    EXPECT_EQ(std::set<int>(shown.begin(), shown.end()),
              (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(state.runner.crashed);
    EXPECT_EQ(state.runner.zpos, 10.0f);
    EXPECT_EQ(state.runner.xpos, 0.0f);
    EXPECT_EQ(state.runner.xspeed, 0.0f);
}

TEST_F(GameTest, TheExplosionEndsAlsoWhenOneFrameTakesASecondOrMore) {
    struct Case {
        float frametime;
        int steps; // explosion steps until the runner starts again
    };
    // From the clock at 1: 0.4 wraps at 9.8 (22 steps), 2.5 at 11 (4 steps); a frame of 10 or
    // more units is longer than the whole explosion.
    for (const Case c : {Case{0.4f, 22}, Case{2.5f, 4}, Case{10, 1}, Case{10.5f, 1}, Case{40, 1}}) {
        SCOPED_TRACE(c.frametime);
        // Cleared before each case, because the previous case left the clock where its explosion
        // ended.
        state.runner.animtime = 0;
        place(200, 2, 0, 3, c.frametime);
        rules.tot();
        int steps = 0;
        // The cap of 100 keeps a never-ending explosion from hanging the test. For 2.5, the clock
        // goes 1, 3.5, 6, 8.5, 11: four steps.
        while (state.runner.crashed && steps < 100) {
            game.logicFrame(c.frametime);
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_FALSE(state.runner.crashed);
        EXPECT_EQ(state.runner.zpos, 10.0f);
        EXPECT_EQ(state.runner.xpos, 0.0f);
    }
}

TEST_F(GapTest, AtOneSecondFramesTheExplosionEndsAndTheRunnerStartsAgain) {
    platform.setMsPerFrame(1000);
    game.spiel();

    ASSERT_TRUE(atCrash);
    ASSERT_TRUE(restarted);
    // The frame after the crash ends the explosion, then the dissolve and the restart.
    EXPECT_EQ(restartFlips - crashFlips - kDissolveFlips, 1);
    EXPECT_EQ(restarted->zpos, 10.0f);
    EXPECT_EQ(restarted->xpos, 0.0f);
    EXPECT_EQ(restarted->ypos, 0.0f);
    EXPECT_EQ(backend.count(sound::Explosion), 1);
}

TEST_F(GameTest, ASecondCrashDuringTheExplosionDoesNothing) {
    place(10, 0, 0, 3, 0.4f);
    rules.tot();
    EXPECT_TRUE(state.runner.crashed);
    EXPECT_EQ(state.runner.zspeed, 0.0f);
    EXPECT_EQ(state.runner.animtime, 1.0f);

    // Moved mid-explosion, so a second tot() that restarted the explosion would be seen.
    state.runner.animtime = 5;
    rules.tot();
    EXPECT_EQ(state.runner.animtime, 5.0f);
    EXPECT_EQ(backend.count(sound::Explosion), 1);
}

TEST_F(GameTest, RunningIntoAHigherTileBumpsWhenSlowAndCrashesOtherwise) {
    struct Case {
        char tile;
        float ypos;
        float zspeed;
        bool crash;
        bool bump; // stepped back and stopped
    };
    // The blocked sideways probe costs 0.1 x frametime of speed before the collision is met.
    const std::vector<Case> cases = {
        {'2', 0, 0.5f, false, true}, {'2', 0, 1.5f, true, false}, {'2', 0, 0, true, false},
        {'T', 0, 2, false, false},   {'T', 0.5f, 2, true, false}, {'T', 0.5f, 0.5f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.tile << " at height " << c.ypos << ", speed " << c.zspeed);
        setLevel(laneFourIs(std::string("====") + c.tile + flatLane(20)), 0.05f);
        // A crash in the previous case would otherwise carry over.
        state.runner.crashed = false;
        place(19.5f, 0, c.ypos, c.zspeed, 0.4f);
        state.runner.yspeed = 0;
        // Sounds pile up across cases, so only the difference is compared.
        const int explosions = backend.count(sound::Explosion);

        rules.motionStep();

        EXPECT_EQ(state.runner.crashed, c.crash);
        EXPECT_EQ(backend.count(sound::Explosion) - explosions, c.crash ? 1 : 0);
        if (c.bump) {
            // With zspeed 0.5 and frametime 0.4: slowed = 0.5 - 0.04 = 0.46, and zpos = 19.5 - 0.4
            // × 0.46 = 19.316.
            const float slowed = single(c.zspeed - 0.4 * 0.1);
            EXPECT_EQ(state.runner.zpos, single(19.5 - 0.4 * slowed));
            EXPECT_EQ(state.runner.zspeed, 0.0f);
        } else if (!c.crash) {
            EXPECT_EQ(state.runner.zpos, 19.5f);
            EXPECT_EQ(state.runner.zspeed, c.zspeed);
        }
    }
}

TEST_F(GameTest, BoosterBrakeAndPushersActWhileTheRunnerStandsOnThem) {
    struct Case {
        char tile;
        float zspeed;
        float expectedZspeed; // after one second
        float expectedXpos;
    };
    const std::vector<Case> cases = {
        {'g', 0, 1.5f, 0}, {'g', 5, 6, 0}, {'b', 1, 0, 0}, {'>', 0, 0, 1}, {'<', 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        setLevel(laneFourIs(std::string(40, c.tile)), 0.05f);
        // Ten frames of frametime 1 make one second (0.4 is 40 ms). The booster gives +1.5 from 0
        // but +1 from 5, the brake stops, and the pushers shift xpos by one lane width.
        place(10, 0, 0, c.zspeed, 1);
        for (int k = 0; k < 10; ++k) {
            game.logicFrame(1);
        }
        EXPECT_NEAR(state.runner.zspeed, c.expectedZspeed, 1e-5);
        EXPECT_NEAR(state.runner.xpos, c.expectedXpos, 1e-5);
        EXPECT_FALSE(state.runner.crashed);
    }
}

TEST_F(GameTest, APusherThatCarriesTheRunnerOntoABlockMakesItRunIntoIt) {
    std::vector<std::string> lanes = trackWithLane(40, 4, std::string(40, '>'));
    lanes[4] = std::string(40, '2');
    setLevel(lanes, 0.05f);
    place(10, 0.95f, 0, 0, 1);
    game.logicFrame(1);
    // One frame at frametime 1 pushes the runner 0.1 sideways, from 0.95 onto the "2", without a
    // crash yet.
    EXPECT_FLOAT_EQ(state.runner.xpos, 1.05f); // now over the "2", below its top
    EXPECT_FALSE(state.runner.crashed);
    game.logicFrame(1);
    // The next frame's motion meets the block and crashes.
    EXPECT_TRUE(state.runner.crashed);
}

} // namespace
} // namespace tarvel
