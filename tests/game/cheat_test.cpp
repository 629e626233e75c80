// Cheat mode: its decision at the run start, the lane keys, the cheat sound, flying and
// immunity; and the typed-key buffer.

#include "common/numeric.h"
#include "game_fixture.h"

#include <climits>
#include <string>
#include <vector>

namespace tarvel {
namespace {

// decideCheatmode(t0, t1) turns cheat mode on only for the exact clipboard text and more than 4000
// ms between the clocks. cheatmode starts as the opposite of the expected result, so each case
// must write it.
TEST_F(GameTest, CheatModeNeedsTheExactPhraseAndMoreThanFourSeconds) {
    struct Case {
        const char* clipboard;
        std::int32_t t0;
        std::int32_t t1;
        bool on;
    };
    // The wrap case runs 1000 ms up to INT32_MAX, 1 ms to INT32_MIN, then 3500 ms, which makes
    // 4501 ms and so more than four seconds.
    const std::vector<Case> cases = {
        {"Give Me Power!", 1000, 5500, true},
        {"Give Me Power!", 1000, 5000, false}, // exactly four seconds is not more
        {"Give Me Power!", 1000, 1010, false},
        {"Something else", 1000, 5500, false},
        {"give me power!", 1000, 5500, false},
        {"Give Me Power!\n", 1000, 5500, false},
        {"Give Me Power! ", 1000, 5500, false},
        {"", 1000, 5500, false},
        {"Give Me Power!", INT32_MAX - 1000, INT32_MIN + 3500, true}, // across the clock wrap
    };
    for (const Case& c : cases) {
        // Subtracting through 0LL works in long long, so the wrap case prints its unwrapped
        // difference without int overflow.
        SCOPED_TRACE(testing::Message() << '"' << c.clipboard << "\" " << c.t1 - 0LL - c.t0);
        platform.clipboard = c.clipboard;
        state.settings.cheatmode = !c.on;
        rules.decideCheatmode(c.t0, c.t1);
        EXPECT_EQ(state.settings.cheatmode, c.on);
    }
}

// The button is held down at the run start. Each poll before the first scene moves the clock 100
// ms and releases the button after heldPolls polls. So 45 polls (4500 ms) turn cheat mode on and
// 39 (3900 ms) do not, and the banner must be drawn at 2,2.
TEST_F(GameTest, TheMouseButtonHeldAtTheRunStartDecidesCheatModeAndTheBannerShowsAtOnce) {
    struct Case {
        const char* clipboard;
        int heldPolls; // message-pump rounds of 100 ms with the button down
        bool on;
    };
    const std::vector<Case> cases = {
        {"Give Me Power!", 45, true},
        {"Give Me Power!", 39, false},
        {"Give Me Power!", 0, false},
        {"Other text", 45, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipboard << ", " << c.heldPolls);
        platform.clipboard = c.clipboard;
        drawing.recording = true;
        drawing.calls.clear();
        const int scenesBefore = drawing.scenes;
        int held = 0;
        if (c.heldPolls > 0) {
            keyDownNow(vk::LeftButton);
        }
        // Polls count only while no scene has been drawn. So held == heldPolls shows that the
        // first frame waited for the release.
        music.onPoll = [&] {
            if (drawing.scenes == scenesBefore && held < c.heldPolls) {
                platform.advanceClock(100);
                if (++held == c.heldPolls) {
                    platform.keys().keyUp(vk::LeftButton);
                }
            }
        };
        // Escape ends spiel a frame in and is released after it, so it is not still down in the
        // next case.
        escapeAt(platform.frame() + 1);
        game.spiel();
        platform.releaseKey(platform.frame(), vk::Escape);
        music.onPoll = nullptr;

        EXPECT_EQ(held, c.heldPolls); // the first frame waited for the button
        EXPECT_EQ(state.settings.cheatmode, c.on);
        const auto texts = drawing.callsStartingWith("text Backbuffer 2 2 ");
        EXPECT_EQ(texts.size(), c.on ? 1u : 0u);
        if (c.on) {
            EXPECT_EQ(texts[0], "text Backbuffer 2 2 *** CHEAT MODE ENABLED ***");
        }
    }
}

// In cheat mode, Ctrl or joystick buttons value 2 with digit d puts xpos at 2*d-8. So 7 gives 6, 1
// gives -6 and 3 gives -2. With 2 and 6 pressed the later digit wins, giving 4. Without either
// condition xpos stays 0.
TEST_F(GameTest, TheDigitKeysWithTheModifierPutTheRunnerOnALane) {
    struct Case {
        const char* name;
        bool cheatmode;
        bool ctrl;
        std::uint32_t buttons;
        std::vector<int> digits;
        float xpos;
    };
    const std::vector<Case> cases = {
        {"Ctrl+7", true, true, 0, {7}, 6},
        {"Ctrl+1", true, true, 0, {1}, -6},
        {"the last of several wins", true, true, 0, {2, 6}, 4},
        {"joystick button 2 is the modifier too", true, false, 2, {3}, -2},
        {"without cheat mode", false, true, 0, {7}, 0},
        {"without the modifier", true, false, 0, {7}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.settings.cheatmode = c.cheatmode;
        state.joystick.buttons = c.buttons;
        place(10, 0, 0, 0, 0.1f);
        if (c.ctrl) {
            keyDownNow(vk::Control);
        }
        for (const int d : c.digits) {
            keyDownNow(vk::Digit0 + d);
        }
        rules.motionStep();
        EXPECT_EQ(state.runner.xpos, c.xpos);
        // Keys are released so they do not carry into the next case.
        platform.keys().releaseAll();
    }
}

// cheattick is when the sound last played, and carries over from an earlier run. A new sound needs
// more than 2000 ms since it. Long ago, it plays at 0, then 2100 and 4200, because the 100 ms
// steps miss the exact 2000. At 1500 ms ago, 500 is exactly 2000 and too early, so 600 comes
// first, then 2700 and 4800.
TEST_F(GameTest, TheCheatSoundPlaysAtOnceThenAtMostEveryTwoSeconds) {
    struct Case {
        const char* name;
        std::int32_t lastSoundAgo;          // when the previous run last played it
        std::vector<std::int32_t> expected; // clock offsets of the sounds
    };
    const std::vector<Case> cases = {
        {"long ago", 100000, {0, 2100, 4200}},
        {"1.5 seconds ago, in an earlier run", 1500, {600, 2700, 4800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.played.clear();
        state.settings.cheatmode = true;
        const std::int32_t start = platform.msclock();
        state.cheattick = start - c.lastSoundAgo;
        keyDownNow(vk::Control);
        for (int k = 0; k < 50; ++k) {
            place(10, 0, 0, 0, 1);
            rules.motionStep();
            platform.advanceClock(100);
        }
        platform.keys().releaseAll();
        std::vector<std::int32_t> offsets;
        for (const PlayedSound& p : backend.played) {
            if (p.sound == sound::Cheat) {
                offsets.push_back(p.clock - start);
            }
        }
        EXPECT_EQ(offsets, c.expected);
    }
}

TEST_F(GameTest, WithTheModifierAndSpaceTheRunnerHoversOrIsPushedUpAgain) {
    struct Case {
        const char* name;
        bool cheatmode;
        bool space;
        float yspeed;
        float expectedYspeed; // grav 0.05, frametime 1, from height 3
        float expectedYpos;
    };
    // Gravity takes 0.05 off yspeed, then ypos moves by yspeed. Without cheat mode, 0.02 becomes
    // -0.03 and ypos 2.97. At 0.3 the runner climbs to 0.25 and 3.25. Falling at -0.3 with Space
    // gives a push to 0.5 and 3.5; without Space it falls to -0.35 and 2.65.
    const std::vector<Case> cases = {
        {"top of the climb: hovers", true, true, 0.02f, 0, 3},
        {"still climbing: gravity", true, true, 0.3f, 0.25f, 3.25f},
        {"falling: a fresh push", true, true, -0.3f, 0.5f, 3.5f},
        {"falling without Space", true, false, -0.3f, -0.35f, 2.65f},
        {"no cheat mode", false, true, 0.02f, -0.03f, 2.97f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.settings.cheatmode = c.cheatmode;
        place(10, 0, 3, 0, 1);
        state.runner.yspeed = c.yspeed;
        keyDownNow(vk::Control);
        if (c.space) {
            keyDownNow(vk::Space);
        }
        rules.motionStep();
        EXPECT_FLOAT_EQ(state.runner.yspeed, c.expectedYspeed);
        EXPECT_FLOAT_EQ(state.runner.ypos, c.expectedYpos);
        platform.keys().releaseAll();
    }
}

TEST_F(GameTest, TheModifierInCheatModeSavesTheRunnerFromEveryCrash) {
    struct Case {
        const char* name;
        char tile;
        float ypos;
        float zspeed;
        bool cheatmode;
        bool ctrl;
        std::uint32_t buttons;
        bool crash;
        float expectedYpos;
    };
    // Per the case names, the deadly floor and the gaps do not crash with the modifier, and ypos
    // keeps -5 in a gap. Running into block '2' at zspeed 2 lifts the runner to ypos 2. Without
    // cheat mode or the modifier it crashes.
    const std::vector<Case> cases = {
        {"deadly floor, Ctrl", 'r', 0, 0, true, true, 0, false, 0},
        {"deadly floor, button 2", 'r', 0, 0, true, false, 2, false, 0},
        {"deadly floor, no modifier", 'r', 0, 0, true, false, 0, true, 0},
        {"deadly floor, no cheat mode", 'r', 0, 0, false, true, 0, true, 0},
        {"bottom of a gap", ' ', -5, 0, true, true, 0, false, -5},
        {"empty space", '.', -5, 0, true, true, 0, false, -5},
        {"into a block: lifted onto it", '2', 0, 2, true, true, 0, false, 2},
        {"into a block without the modifier", '2', 0, 2, true, false, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new level for each case puts this case's tile among the '=' tiles of lane 4.
        setLevel(trackWithLane(20, 4, std::string("===") + c.tile + "======"), 0.05f);
        state.runner.crashed = false;
        state.settings.cheatmode = c.cheatmode;
        state.joystick.buttons = c.buttons;
        place(10, 0, c.ypos, c.zspeed, 0.1f);
        state.runner.yspeed = 0;
        if (c.ctrl) {
            keyDownNow(vk::Control);
        }
        rules.motionStep();
        EXPECT_EQ(state.runner.crashed, c.crash);
        if (!c.crash) {
            EXPECT_EQ(state.runner.ypos, c.expectedYpos);
        }
        platform.keys().releaseAll();
    }
}

// Lane 4 has four '=' tiles, ten blank ones, then flat track, and Ctrl is held. The runner must
// sink to -5 in the gap and come back to 0 after it, with one Impact and no Explosion. The loop
// stops at zpos 130 or after 80 frames.
TEST_F(GameTest, WithTheModifierTheRunnerWalksThroughAGapAndIsLiftedOutOfIt) {
    setLevel(trackWithLane(40, 4, "====" + std::string(10, ' ') + flatLane(20)), 0.05f);
    state.settings.cheatmode = true;
    keyDownNow(vk::Control);
    place(19.5f, 0, 0, 2, 1);
    float lowest = 0;
    for (int k = 0; k < 80 && state.runner.zpos < 130; ++k) {
        game.logicFrame(1);
        lowest = std::min(lowest, state.runner.ypos);
    }
    EXPECT_FALSE(state.runner.crashed);
    EXPECT_EQ(lowest, -5.0f);
    EXPECT_EQ(state.runner.ypos, 0.0f); // back on the floor after the gap
    EXPECT_EQ(backend.count(sound::Impact), 1);
    EXPECT_EQ(backend.count(sound::Explosion), 0);
}

// keyPress appends each character as given: a non-ASCII letter stays whole and 13 becomes '\r'.
TEST_F(GameTest, TypedCharactersCollectInTheBufferUntilTheConsoleTakesThem) {
    game.keyPress(U'a');
    game.keyPress(U'\u00e4');
    game.keyPress(13);
    EXPECT_EQ(state.typedkeys, U"a\u00e4\r");
}

} // namespace
} // namespace tarvel
