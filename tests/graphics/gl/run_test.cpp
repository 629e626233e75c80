// Whole runs of the real game on the real platform and display: keys come as SDL events, the
// picture is read back from the back buffer after each frame's flip (at the message pump that
// follows it).

#include "graphics/gl/run_fixture.h"
#include "platform/key_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace tarvel {
namespace {

using testing::Colour;
using testing::modeOf;
using testing::pushKey;
using testing::pushMouseButton;

// Seven lanes of "R" and a lane 0 of 100 tiles.
LevelRecord plainLevel() {
    return testing::laneLevel(100);
}

using RunTest = testing::RunFixture;

TEST_F(RunTest, SpeedGaugeFrameAndBarAtTheBottomCentre) {
    struct Case {
        int w, h;
        Rect frame; // black, right and bottom excluded
        Rect bar;   // white at speed 0
    };
    const Case cases[] = {
        {640, 480, {289, 464, 351, 476}, {290, 465, 291, 475}},
        {800, 600, {361, 580, 439, 595}, {362, 581, 364, 594}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        Rgb frameTopLeft, frameBottomRight, barTopLeft, barBottomRight, afterBar, belowFrame;
        play(modeOf(c.w, c.h), plainLevel(),
             {{3, [&] {
                   frameTopLeft = pixel(c.frame.left, c.frame.top);
                   frameBottomRight = pixel(c.frame.right - 1, c.frame.bottom - 1);
                   barTopLeft = pixel(c.bar.left, c.bar.top);
                   barBottomRight = pixel(c.bar.right - 1, c.bar.bottom - 1);
                   afterBar = pixel(c.bar.right, c.bar.top);
                   belowFrame = pixel(c.frame.left, c.frame.bottom);
                   escape();
               }}});
        EXPECT_EQ(frameTopLeft, testing::kBlack);
        EXPECT_EQ(frameBottomRight, testing::kBlack);
        EXPECT_EQ(barTopLeft, testing::kWhite);
        EXPECT_EQ(barBottomRight, testing::kWhite);
        EXPECT_EQ(afterBar, testing::kBlack);
        EXPECT_NE(belowFrame, testing::kBlack); // the track shows below the frame
    }
}

TEST_F(RunTest, PauseKeyShowsPausedAtItsPlace) {
    // At 800 x 600 the text starts at (312, 262).
    const Rect textBox{312, 262, 312 + 6 * 15, 262 + 25};
    int before = -1;
    int after = -1;
    int aboveOrLeft = -1;
    SDL_TimerID releaseLater = 0;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    play(modeOf(800, 600), plainLevel(),
         {{2,
           [&] {
               before = redPixels(textBox);
               pushKey(SDLK_PAUSE, SDL_SCANCODE_PAUSE, true);
               // Let go while the game waits for the release (it pumps no messages then).
               releaseLater = SDL_AddTimer(
                   100,
                   [](Uint32, void*) -> Uint32 {
                       pushKey(SDLK_PAUSE, SDL_SCANCODE_PAUSE, false);
                       return 0;
                   },
                   nullptr);
           }},
          {4, [&] {
               after = redPixels(textBox);
               aboveOrLeft =
                   redPixels(Rect{300, 250, 312, 300}) + redPixels(Rect{300, 250, 420, 262});
               escape();
           }}});
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, 100);
    EXPECT_EQ(aboveOrLeft, 0);
    EXPECT_TRUE(state.settings.paused);
    EXPECT_NE(releaseLater, 0);
    SDL_QuitSubSystem(SDL_INIT_TIMER);
}

TEST_F(RunTest, ConsolePanelOpensWithHomeAndSnapsOpenWithShiftCtrl) {
    Rgb panel, outline, belowPanel;
    int prompt = -1;
    play(modeOf(640, 480), plainLevel(),
         {{2,
           [&] {
               pushKey(SDLK_HOME, SDL_SCANCODE_HOME, true);
               pushKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, true);
               pushKey(SDLK_LCTRL, SDL_SCANCODE_LCTRL, true);
           }},
          {3, [&] { pushKey(SDLK_HOME, SDL_SCANCODE_HOME, false); }},
          {4, [&] {
               panel = pixel(320, 100);
               outline = pixel(320, 209);
               belowPanel = pixel(320, 211);
               // The prompt ">_" on the last line, at virtual (10, 170).
               prompt = redPixels(Rect{10, 170, 50, 200});
               escape();
           }}});
    EXPECT_EQ(state.console.consolepos, 210);
    EXPECT_EQ(panel, testing::kBlack);
    EXPECT_EQ(outline, (Colour{255, 0, 0}));
    EXPECT_NE(belowPanel, testing::kBlack);
    EXPECT_GT(prompt, 20);
}

TEST_F(RunTest, CheatBannerNeedsThePhraseAndTheButtonHeldOverFourSeconds) {
    struct Case {
        const char* clipboard;
        int heldMs;
        bool cheat;
    };
    const Case cases[] = {
        {"Give Me Power!", 4500, true},
        {"Give Me Power!", 1000, false},
        {"give me power!", 4500, false},
    };
    const Rect banner{2, 2, 400, 30};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard + std::string(" ") + std::to_string(c.heldMs));
        sdl.setClipboardText(c.clipboard);
        // The button is down when the run starts and let go after the hold.
        pushMouseButton(true);
        int red = -1;
        play(modeOf(640, 480), plainLevel(),
             {{1,
               [&] {
                   platform.advanceClock(c.heldMs);
                   pushMouseButton(false);
               }},
              {3, [&] {
                   red = redPixels(banner);
                   escape();
               }}});
        EXPECT_EQ(state.settings.cheatmode, c.cheat);
        if (c.cheat) {
            EXPECT_GT(red, 200);
        } else {
            EXPECT_EQ(red, 0);
        }
    }
}

// Where the scene's points land at 640 x 480 (camera at (0, 4, -1), 1.9 radians).
struct ScreenPoint {
    int x, y;
};
ScreenPoint project(double x, double y, double z) {
    const double k = 1 / std::tan(0.95);
    return {static_cast<int>(std::floor(320 * (1 + k * x / (z + 1)))),
            static_cast<int>(std::floor(240 * (1 - k * (y - 4) / (z + 1))))};
}

TEST_F(RunTest, TopTintsAndTheShadowThatGoesWhileExploding) {
    LevelRecord level = plainLevel();
    level.lines[2][4] = 'r';
    level.lines[6][4] = 'O';
    level.lines[4][3] = 'r'; // the runner's start tile: the first motion step crashes it
    const ScreenPoint rTop = project(-4, 0, 7);
    const ScreenPoint oTop = project(4, 0, 7);
    const ScreenPoint shadowRim = project(-0.8, 0.1, 3.5);
    Rgb red, black, shadowAlive, shadowExploding;
    play(modeOf(640, 480), level,
         {{2,
           [&] {
               red = pixel(rTop.x, rTop.y);
               black = pixel(oTop.x, oTop.y);
               shadowAlive = pixel(shadowRim.x, shadowRim.y);
           }},
          {3, [&] {
               shadowExploding = pixel(shadowRim.x, shadowRim.y);
               escape();
           }}});
    EXPECT_EQ(red, (Colour{255, 0, 0}));
    EXPECT_EQ(black, testing::kBlack);
    EXPECT_EQ(shadowAlive, testing::kGreen);
    EXPECT_TRUE(state.runner.crashed);
    // The "R" floor under the shadow's place.
    EXPECT_EQ(shadowExploding, (Colour{153, 0, 0}));
    EXPECT_EQ(sound.played, std::vector<int>{sound::Explosion});
}

TEST_F(RunTest, WinZoomsIntoTheBackgroundAndEndsWithLevelStepOne) {
    struct Case {
        bool escapeDuringZoom;
        std::int16_t levelstep;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.escapeDuringZoom);
        // A lane 0 without tiles: the first frame is already past its end.
        LevelRecord level = plainLevel();
        level.lines[0].clear();
        std::vector<Rgb> corners;
        std::map<int, std::function<void()>> script;
        for (int n = 2; n < 300; ++n) {
            script[n] = [&] {
                corners.push_back(pixel(0, 0));
                if (c.escapeDuringZoom) {
                    escape();
                }
            };
        }
        // 100 ms frames: the zoom's 1.6 seconds are 16 of them.
        play(modeOf(640, 480), level, script, 100);
        EXPECT_EQ(state.settings.levelstep, c.levelstep);
        ASSERT_FALSE(corners.empty());
        EXPECT_EQ(corners.front(), testing::kBlue);
        if (!c.escapeDuringZoom) {
            // Zoomed into the yellow middle of the picture.
            EXPECT_EQ(corners.back(), testing::kYellow);
            EXPECT_EQ(corners.size(), 16u);
        } else {
            EXPECT_EQ(corners.size(), 1u);
        }
    }
}

TEST_F(RunTest, AfterALostDisplayTheImagesAreLoadedAgain) {
    LevelRecord level = plainLevel();
    level.lines[2][4] = 'r';
    const ScreenPoint rTop = project(-4, 0, 7);
    Rgb restored;
    play(modeOf(640, 480), level,
         {{2,
           [&] {
               // The top face texture gets spoiled, then the window goes away.
               display->fill(SurfaceId::Texture3, Rect{0, 0, 64, 64}, kBlack);
               testing::pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
           }},
          {3, [&] { testing::pushWindowEvent(SDL_WINDOWEVENT_RESTORED); }},
          {5, [&] {
               restored = pixel(rTop.x, rTop.y);
               escape();
           }}});
    // Without the reload the tops would stay black.
    EXPECT_EQ(restored, (Colour{255, 0, 0}));
}

} // namespace
} // namespace tarvel
