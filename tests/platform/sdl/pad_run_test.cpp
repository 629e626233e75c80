// Runs played with a virtual pad through the real SDL platform: the stick and the d-pad steer
// and speed the runner exactly as the same joystick readings do, the south button jumps,
// Start pauses, Back leaves, and a pad pulled out in mid-run leaves the runner unsteered.

#include "game/game_fixture.h"
#include "game/game_state.h"
#include "levels/track_fixture.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/virtual_pad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarvel {
namespace {

using testing::VirtualPad;

using PadPlatform = testing::WithSdlPlatform<ScriptedPlatform>;

// One game on a flat track, the runner noted at the end of every run frame.
struct Rig {
    explicit Rig(ScriptedPlatform& p) : platform(p) {
        drawing.recording = false;
        drawing.onFlip = [this] {
            platform.nextFrame();
            if (drawing.scenes > traced) {
                traced = drawing.scenes;
                trace.push_back(state.runner);
            }
        };
        placeLanes(state.level, flatTrack(400));
        state.level.grav = 0.05f;
        state.level.bgimg = 1;
    }
    // Plays until Escape at frame `last` (or until the run is left before).
    void play(int last) {
        platform.pressKey(last, vk::Escape);
        game.spiel();
    }

    ScriptedPlatform& platform;
    GameState state;
    HookedDrawing drawing;
    RecordingSoundBackend backend{platform};
    SoundEffects sound{state.settings, backend};
    CountingMusic music;
    RunDrawing runScreen{drawing};
    Game game{state, Services{platform, runScreen, sound, &music}};
    std::vector<RunnerState> trace;
    int traced = 0;
};

// Down and up again between two of the game's questions: SDL sees both.
void tap(VirtualPad& pad, int button) {
    pad.button(button, true);
    SDL_JoystickUpdate();
    pad.button(button, false);
    SDL_JoystickUpdate();
}

constexpr int kMsPerFrame = 40;
constexpr int kFrames = 12;
constexpr JoystickReading kRest{32768, 32768, 0};

class PadRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sdl.started()) << SDL_GetError();
        ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    }

    SdlPlatform sdl;
    const SdlPlatform::RunScope inRun{sdl};
    VirtualPad pad;
    PadPlatform platform{sdl, kMsPerFrame};
    Rig rig{platform};
};

TEST_F(PadRunTest, StickDpadAndSouthButtonPlayAsTheJoystickReadingsTheRulesKnow) {
    struct Case {
        const char* what;
        std::function<void(VirtualPad&)> press;
        JoystickReading reading;
        std::function<bool(const RunnerState&)> shows;
    };
    const Case cases[] = {
        {"stick right",
         [](VirtualPad& p) { p.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767); },
         {65535, 32768, 0},
         [](const RunnerState& r) { return r.xspeed > 0; }},
        {"d-pad left",
         [](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); },
         {0, 32768, 0},
         [](const RunnerState& r) { return r.xspeed < 0; }},
        {"stick forward",
         [](VirtualPad& p) { p.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768); },
         {32768, 0, 0},
         [](const RunnerState& r) { return r.zspeed > 0; }},
        {"d-pad up",
         [](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true); },
         {32768, 0, 0},
         [](const RunnerState& r) { return r.zspeed > 0; }},
        {"south",
         [](VirtualPad& p) { p.button(SDL_CONTROLLER_BUTTON_A, true); },
         {32768, 32768, 1},
         [](const RunnerState& r) { return r.yspeed != 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualPad casePad;
        ASSERT_TRUE(casePad.plugged());
        pad.unplug();
        PadPlatform padPlatform{sdl, kMsPerFrame};
        Rig withPad{padPlatform};
        padPlatform.at(2, [&] { c.press(casePad); });
        withPad.play(kFrames);

        ScriptedPlatform scripted{kMsPerFrame};
        scripted.joystick = kRest;
        scripted.at(2, [&] { scripted.joystick = c.reading; });
        Rig withReading{scripted};
        withReading.play(kFrames);

        ASSERT_EQ(withPad.trace.size(), withReading.trace.size());
        bool shown = false;
        for (std::size_t k = 0; k < withPad.trace.size(); ++k) {
            const RunnerState& a = withPad.trace[k];
            const RunnerState& b = withReading.trace[k];
            EXPECT_EQ(a.xpos, b.xpos) << "frame " << k + 1;
            EXPECT_EQ(a.xspeed, b.xspeed) << "frame " << k + 1;
            EXPECT_EQ(a.ypos, b.ypos) << "frame " << k + 1;
            EXPECT_EQ(a.zpos, b.zpos) << "frame " << k + 1;
            EXPECT_EQ(a.zspeed, b.zspeed) << "frame " << k + 1;
            shown = shown || c.shows(a);
        }
        EXPECT_TRUE(shown);
        casePad.unplug();
    }
}

TEST_F(PadRunTest, StartPausesAndResumes) {
    platform.at(2, [&] { pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768); });
    // Tapped while frames 5 and 11 are under way (the game waits for Start to be let go).
    rig.drawing.onBeginScene = [&] {
        const int frame = platform.frame() + 1;
        if (frame == 5 || frame == 11) {
            tap(pad, SDL_CONTROLLER_BUTTON_START);
        }
    };
    rig.play(16);
    ASSERT_EQ(rig.trace.size(), 16u);
    const RunnerState& pausedAt = rig.trace[4];
    EXPECT_TRUE(pausedAt.zspeed > 0);
    for (std::size_t k = 5; k < 10; ++k) {
        EXPECT_EQ(rig.trace[k].zpos, pausedAt.zpos) << "frame " << k + 1;
    }
    EXPECT_GT(rig.trace[15].zpos, pausedAt.zpos);
    EXPECT_FALSE(rig.state.settings.paused);
}

TEST_F(PadRunTest, BackLeavesTheRun) {
    platform.at(3, [&] { pad.button(SDL_CONTROLLER_BUTTON_BACK, true); });
    rig.play(40);
    EXPECT_LE(rig.trace.size(), 4u);
}

TEST_F(PadRunTest, APadPulledOutInMidRunLeavesTheRunnerUnsteered) {
    platform.at(2, [&] { pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767); });
    platform.at(6, [&] { pad.unplug(); });
    rig.play(kFrames);
    ASSERT_EQ(rig.trace.size(), static_cast<std::size_t>(kFrames));
    EXPECT_GT(rig.trace[4].xspeed, 0);
    const RunnerState& last = rig.trace.back();
    EXPECT_EQ(last.xspeed, 0);
    EXPECT_EQ(rig.trace[kFrames - 2].xpos, last.xpos);
    EXPECT_EQ(rig.state.joystick.x, kRest.x);
}

// Cheat mode turned on as a player does it: the phrase on the clipboard and the mouse button
// held at the run's start for longer than the hold time.
void cheatStart(ScriptedPlatform& p) {
    p.clipboard = std::string(kCheatPhrase);
    p.keys().keyDown(vk::LeftButton);
    const std::int32_t from = p.msclock();
    p.onSleep = [&p, from] {
        if (clockDiff(p.msclock(), from) > 4100) { // the hold time is four seconds
            p.keys().keyUp(vk::LeftButton);
        }
    };
}

TEST_F(PadRunTest, EastIsTheCheatModifierNotEscape) {
    // In cheat mode, 2 with the east button held puts the runner on lane 2 (x = -4); without the
    // east button the digit does nothing. The run goes on either way.
    for (const bool east : {true, false}) {
        SCOPED_TRACE(east ? "east held" : "east not held");
        PadPlatform padPlatform{sdl, kMsPerFrame};
        Rig run{padPlatform};
        cheatStart(padPlatform);
        padPlatform.at(2, [&] { pad.button(SDL_CONTROLLER_BUTTON_B, east); });
        padPlatform.pressKey(3, vk::Digit0 + 2);
        run.play(kFrames);
        pad.button(SDL_CONTROLLER_BUTTON_B, false);
        EXPECT_TRUE(run.state.settings.cheatmode);
        ASSERT_EQ(run.trace.size(), static_cast<std::size_t>(kFrames));
        EXPECT_EQ(run.trace.back().xpos, east ? -4.0f : 0.0f);
    }
}

} // namespace
} // namespace tarvel
