// The runner's motion: speed keys, jumps, steering, the sideways limit and the joystick.

#include "common/numeric.h"
#include "game_fixture.h"

#include <cmath>
#include <optional>
#include <vector>

namespace tarvel {
namespace {

TEST_F(GameTest, SpeedKeysChangeTheSpeedByOnePerSecond) {
    struct Case {
        const char* name;
        bool up;
        bool down;
        int frames; // after the first frame, which has no time
        float zspeed;
    };
    const std::vector<Case> cases = {
        {"Up for one second", true, false, 25, 1.0f},
        {"Up for seven seconds stops at 6", true, false, 175, 6.0f},
        {"Up and Down cancel", true, true, 25, 0.0f},
        {"Down alone stays at 0", false, true, 25, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh track for each case. The frame count runs on across cases, so `first` is taken
        // from the platform.
        placeLanes(state.level, flatTrack(200));
        trace.clear();
        const int first = platform.frame() + 1;
        const int last = first + c.frames;
        if (c.up) {
            // Pressed one frame ahead, so the first timed frame already sees the key.
            hold(first - 1, vk::Up);
        }
        if (c.down) {
            hold(first - 1, vk::Down);
        }
        playTraced(last, last);
        ASSERT_EQ(trace.size(), 1u);
        // 25 frames × 0.4 = 10 units = one second at +1 per second. 175 frames would reach 7 but
        // stop at 6.
        EXPECT_NEAR(trace[0].zspeed, c.zspeed, 1e-4);
        // Lets go of the held keys and of Escape, so the next spiel() neither inherits them nor
        // stops at once.
        for (const int key : {vk::Up, vk::Down, vk::Escape}) {
            platform.releaseKey(platform.frame(), key);
        }
    }
}

TEST_F(GameTest, AJumpRisesAboutTwoAndAHalfAndLandsOnceOnTheFloor) {
    platform.setMsPerFrame(10); // frametime 0.1: close to the motion's own curve
    tapDuring(3, vk::Space);
    // 400 frames of 10 ms, four seconds, which is time enough for the whole jump.
    playTraced(400);

    float peak = 0;
    int airborne = 0;
    for (const RunnerState& r : trace) {
        peak = std::max(peak, r.ypos);
        airborne += r.ypos > 0 ? 1 : 0;
    }
    EXPECT_NEAR(peak, 2.6, 0.05);
    // Each traced frame lasts 0.01 seconds, so about 200 frames are spent in the air.
    EXPECT_NEAR(airborne * 0.01, 2.0, 0.1); // seconds in the air
    EXPECT_EQ(state.runner.ypos, 0.0f);
    EXPECT_EQ(state.runner.yspeed, 0.0f);
    EXPECT_EQ(backend.count(sound::Jump), 1);
    // One jump sound and one landing, so there is no bounce.
    EXPECT_EQ(backend.count(sound::Impact), 1);
}

TEST_F(GameTest, OnlyLevelsWithGravityBelowTwentyCanBeJumpedIn) {
    struct Case {
        double gravValue; // the level's "Grav=" number
        bool jumps;
    };
    for (const Case c : {Case{20, false}, Case{19, true}, Case{5, true}}) {
        SCOPED_TRACE(c.gravValue);
        // A "Grav=" value of 20 gives 0.2, where jumping stops. 19 gives 0.19, where it still
        // works.
        state.level.grav = single(c.gravValue / 100);
        place(10, 0, 0, 0, 0.1f);
        state.runner.yspeed = 0;
        keyDownNow(vk::Space);
        // Let go before the step, yet the step still sees the press.
        platform.keys().keyUp(vk::Space);
        rules.motionStep();
        EXPECT_EQ(state.runner.ypos > 0, c.jumps);
        EXPECT_EQ(state.runner.yspeed > 0, c.jumps);
    }
}

TEST_F(GameTest, AJumpHalvesTheSidewaysSpeedWhichThenKeepsDrifting) {
    place(10, 0, 0, 0, 1);
    state.runner.xspeed = 0.2f;
    keyDownNow(vk::Space);
    platform.keys().keyUp(vk::Space);
    rules.motionStep();
    // The jump halves 0.2 to 0.1, and one unit of frametime moves xpos by 0.1.
    EXPECT_EQ(state.runner.xspeed, 0.1f);
    EXPECT_FLOAT_EQ(state.runner.xpos, 0.1f);

    rules.motionStep(); // in the air with no key: no stop
    EXPECT_EQ(state.runner.xspeed, 0.1f);
    EXPECT_FLOAT_EQ(state.runner.xpos, 0.2f);
}

TEST_F(GameTest, SteeringOnTheGroundInTheAirInATunnelAndOnIce) {
    setLevel(trackWithLane(20, 4, "====OOO==="), 0.05f);
    struct Case {
        const char* name;
        float zpos;
        float ypos;
        float xspeed;
        std::optional<int> key;
        bool paused;
        float expected; // xspeed afterwards (zspeed 0, so s = 1; frametime 1)
    };
    // Per this table, on the ground a key against the drift first zeroes it, then adds 0.02 (-0.1
    // → 0.02). In the air a key adds only 0.005 (-0.1 → -0.095). On ice and while paused, xspeed
    // is untouched.
    const std::vector<Case> cases = {
        {"ground, Right while moving left resets first", 10, 0, -0.1f, vk::Right, false, 0.02f},
        {"ground, Left while moving right resets first", 10, 0, 0.1f, vk::Left, false, -0.02f},
        {"ground, Right adds on", 10, 0, 0.1f, vk::Right, false, 0.12f},
        {"ground, no key stops at once", 10, 0, 0.1f, std::nullopt, false, 0},
        {"air, Right only adds a little", 10, 3, -0.1f, vk::Right, false, -0.095f},
        {"air, no key keeps drifting", 10, 3, 0.1f, std::nullopt, false, 0.1f},
        {"ice, keys do nothing", 20, 0, 0.1f, vk::Left, false, 0.1f},
        {"ice, no key keeps sliding", 20, 0, -0.1f, std::nullopt, false, -0.1f},
        {"paused, no steering at all", 10, 0, 0.1f, vk::Left, true, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(c.zpos, 0, c.ypos, 0, 1);
        state.runner.xspeed = c.xspeed;
        state.runner.yspeed = 0;
        // Set in every case, so only the paused case runs paused.
        state.settings.paused = c.paused;
        if (c.key) {
            keyDownNow(*c.key);
        }
        rules.motionStep();
        EXPECT_FLOAT_EQ(state.runner.xspeed, c.expected);
        if (c.key) {
            // Let go, so the next case starts with no key held.
            platform.keys().keyUp(*c.key);
        }
    }
}

TEST_F(GameTest, APausedRunnerStandsStillSidewaysAndRunsOnSafelyAfterThePause) {
    // Right held long enough for a sideways speed that would carry the runner off the track
    // (lanes span -7 to 7) within the pause.
    hold(2, vk::Right);
    // Pause at frame 20, Right released at 21 while paused, unpause at frame 140.
    tapDuring(20, vk::Pause);
    platform.releaseKey(21, vk::Right);
    tapDuring(140, vk::Pause);
    playTraced(150);

    ASSERT_EQ(trace.size(), 150u);
    // The trace is zero-based, so index 19 is frame 20, the last frame before the pause.
    const RunnerState& pausedAt = trace[19];
    ASSERT_GT(pausedAt.xspeed, 0.1f);
    for (std::size_t k = 20; k < 140; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(trace[k].xpos, pausedAt.xpos);
        EXPECT_EQ(trace[k].xspeed, pausedAt.xspeed); // kept for after the pause
    }
    // The first frame after the pause stops on the ground as ever, with no key held.
    EXPECT_EQ(trace[140].xspeed, 0.0f);
    // Stopping at once keeps xpos where the pause left it, so the runner stays on the track.
    EXPECT_EQ(trace.back().xpos, pausedAt.xpos);
    EXPECT_EQ(trace.back().ypos, 0.0f);
    EXPECT_FALSE(trace.back().crashed);
    EXPECT_EQ(backend.count(sound::Explosion), 0);
}

TEST_F(GameTest, InsideATunnelTheRunnerSteersLikeOnTheGroundButCannotJump) {
    setLevel(trackWithLane(20, 4, "===T======"), 0.05f);
    place(10, 0, 0, 0, 1);
    state.runner.xspeed = 0.1f;
    keyDownNow(vk::Space);
    rules.motionStep();
    EXPECT_EQ(state.runner.xspeed, 0.0f); // no key on the ground: stopped
    EXPECT_EQ(state.runner.ypos, 0.0f);
    EXPECT_EQ(backend.count(sound::Jump), 0);
    EXPECT_FALSE(state.runner.crashed);
}

TEST_F(GameTest, TheSidewaysSpeedIsLimitedByTheForwardSpeed) {
    struct Case {
        float zspeed;
        float xspeed;
        int key;
        double limit;
    };
    // Both limits fit sqrt(zspeed + 1) / 4: zspeed 6 gives sqrt(7)/4 ≈ 0.661, zspeed 0 gives 0.25,
    // with the sign of the drift.
    for (const Case c : {Case{6, 1, vk::Right, std::sqrt(7.0) / 4}, Case{0, -1, vk::Left, -0.25}}) {
        SCOPED_TRACE(c.zspeed);
        place(10, 0, 0, c.zspeed, 0.1f);
        state.runner.xspeed = c.xspeed;
        keyDownNow(c.key);
        rules.motionStep();
        EXPECT_FLOAT_EQ(state.runner.xspeed, static_cast<float>(c.limit));
        platform.keys().keyUp(c.key);
    }
}

TEST_F(GameTest, TheJoystickSteersAndSpeedsUpOutsideItsDeadZone) {
    struct Case {
        const char* name;
        JoystickReading centre;
        JoystickReading moved;
        float xspeed; // after the first frame with time (frametime 0.4)
        float zspeed;
    };
    const std::vector<Case> cases = {
        {"full right", {32767, 32767, 0}, {65534, 32767, 0}, 0.008f, 0},
        {"within the dead zone", {32767, 32767, 0}, {36767, 28767, 0}, 0, 0},
        {"pushed forward", {32767, 32767, 0}, {32767, 0, 0}, 0, 0.04f},
        // A centre of 0 gives no ratio: the stick is ignored rather than steering infinitely.
        {"centre reading 0", {0, 0, 0}, {30000, 30000, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        // The reading the run starts with, taken as the stick's centre.
        platform.joystick = c.centre;
        const int first = platform.frame() + 1;
        const JoystickReading moved = c.moved;
        // The moved reading arrives at the first flip, so the next frame, the one traced, steers
        // with it.
        atFlip(first, [this, moved] { platform.joystick = moved; });
        playTraced(first + 1, first + 1);
        platform.releaseKey(platform.frame(), vk::Escape);
        ASSERT_EQ(trace.size(), 1u);
        EXPECT_FLOAT_EQ(trace[0].xspeed, c.xspeed);
        EXPECT_FLOAT_EQ(trace[0].zspeed, c.zspeed);
        // With a centre of 0, this check also shows that no division blew xpos up.
        EXPECT_TRUE(std::isfinite(trace[0].xpos));
    }
}

TEST_F(GameTest, JoystickButtonOneJumps) {
    platform.joystick = JoystickReading{32767, 32767, 1};
    place(10, 0, 0, 0, 0.1f);
    rules.motionStep();
    EXPECT_GT(state.runner.ypos, 0.0f);
    EXPECT_EQ(backend.count(sound::Jump), 1);
}

TEST_F(GameTest, WithoutAJoystickTheLastReadingIsKept) {
    // A reading left from before, which must survive a step with no joystick present.
    state.joystick = JoystickReading{1, 2, 0};
    platform.joystick.reset();
    place(10, 0, 0, 0, 0.1f);
    rules.motionStep();
    EXPECT_EQ(state.joystick.x, 1);
    EXPECT_EQ(state.joystick.y, 2);
}

TEST_F(GameTest, TheRunnersFrameFollowsItsClockWhichRunsOnlyOnTheGround) {
    setLevel(trackWithLane(20, 4, "===T======"), 0.05f);
    struct Case {
        const char* name;
        float zpos; // 10: the tunnel, 20: plain floor
        float ypos;
        float zspeed;
        float animtime;
        Rect cell;
        float animtimeAfter; // frametime 0.4
    };
    // In these cases the clock gains zspeed × frametime / 2: 0.5 → +0.1, 1 → +0.2, 2 → +0.4. The
    // tunnel and its roof count as ground, and only the air case stands still.
    const std::vector<Case> cases = {
        {"walking: three frames per clock unit", 20, 0, 0.5f, 1.5f, {256, 128, 320, 192}, 1.6f},
        {"running", 20, 0, 2, 13.7f, {192, 192, 256, 256}, 14.1f},
        {"running from speed 1", 20, 0, 1, 0.2f, {0, 192, 64, 256}, 0.4f},
        {"in the air the frame stands", 20, 2, 2, 13.7f, {192, 192, 256, 256}, 13.7f},
        {"inside a tunnel", 10, 0, 2, 13.7f, {192, 192, 256, 256}, 14.1f},
        {"on the tunnel roof", 10, 1, 2, 13.7f, {192, 192, 256, 256}, 14.1f},
        {"a negative clock still picks frames 0 to 9",
         20,
         0,
         0,
         -0.5f,
         {512, 128, 576, 192},
         -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(c.zpos, 0, c.ypos, c.zspeed, 0.4f);
        state.runner.animtime = c.animtime;
        // The clock is advanced first, but runnerCell() below picks the cell from the clock as it
        // stood before.
        rules.runnerAnimation();
        EXPECT_EQ(rules.runnerCell(), c.cell);
        EXPECT_FLOAT_EQ(state.runner.animtime, c.animtimeAfter);
    }
}

} // namespace
} // namespace tarvel
