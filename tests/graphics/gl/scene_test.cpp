// The run scene drawn by the real OpenGL back end: where tiles land on the screen, their
// tints, the runner and its shadow, the culling of faces seen from behind.

#include "graphics/gl/display_fixture.h"
#include "graphics/scene.h"
#include "levels/track.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvel {
namespace {

using testing::Colour;
using testing::DisplayFixture;
using testing::modeOf;

// Where a scene point lands in a w x h picture: the camera at (0, 4, -1) looking along +z,
// the 1.9-radian field of view spanning the picture's height and width alike.
struct ScreenPoint {
    int x, y;
};
ScreenPoint project(double x, double y, double z, int w, int h) {
    const double k = 1 / std::tan(0.95);
    const double depth = z + 1;
    return {static_cast<int>(std::floor(w / 2.0 * (1 + k * x / depth))),
            static_cast<int>(std::floor(h / 2.0 * (1 - k * (y - 4) / depth)))};
}

bool near(Rgb got, Colour expected) {
    return std::abs(got.r - expected.r) <= 1 && std::abs(got.g - expected.g) <= 1 &&
           std::abs(got.b - expected.b) <= 1;
}

// Seven lanes of "R" with a few marked tiles on row 5 (0-based row 4); lane 1 has a gap
// there, lane 4 ends after row 4.
LevelRecord fixtureLevel() {
    LevelRecord level = testing::laneLevel(40);
    level.lines[2][4] = 'r';
    level.lines[6][4] = 'O';
    level.lines[7][4] = 'g';
    level.lines[1][4] = '.';
    return level;
}

class SceneTest : public DisplayFixture {
  protected:
    // One frame of the scene with the runner standing at the start.
    void drawFrame(GlDisplay& d, const LevelRecord& level, RunnerState runner,
                   RunSettings settings = {}) {
        runner.ypos = bhoehe(level, runner);
        sceneSetup(d);
        sceneStart(d, Rect{0, 128, 64, 192}, level.bgimg, mode);
        drawTrack(d, level, runner, settings);
    }

    // The centre of the top of tile row r (0-based) in lane k with the runner at zpos 10.
    static ScreenPoint topCentre(int k, int r, double height, int w, int h) {
        return project(2 * k - 8, height, 2 * r - 2 + 1, w, h);
    }
};

TEST_F(SceneTest, TopsShowTheirTintOverTheWhiteFace) {
    struct Case {
        int lane;
        Colour expected;
    };
    const Case cases[] = {
        {2, {255, 0, 0}}, // "r": full red
        {3, {153, 0, 0}}, // "R": 0.6 red
        {6, {0, 0, 0}},   // "O": black whatever the texture
        {7, {0, 255, 0}}, // "g"
    };
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1024, 768}}) {
        GlDisplay& d = open(modeOf(w, h));
        drawFrame(d, fixtureLevel(), RunnerState{});
        for (const Case& c : cases) {
            const ScreenPoint p = topCentre(c.lane, 4, 0, w, h);
            const Rgb got = d.readPixel(SurfaceId::Backbuffer, p.x, p.y);
            EXPECT_TRUE(near(got, c.expected)) << "lane " << c.lane << " at " << w << ": " << got;
        }
    }
}

TEST_F(SceneTest, BoxesShowTheirFrontFacesThroughAGap) {
    GlDisplay& d = open(modeOf(640, 480));
    LevelRecord level = fixtureLevel();
    RunSettings settings;
    // Through the gap in lane 1 the front face of the next tile's box: the grey side texture
    // at half.
    drawFrame(d, level, RunnerState{}, settings);
    const ScreenPoint gap = topCentre(1, 4, 0, 640, 480);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, gap.x, gap.y), (Colour{64, 64, 64}));
    // Without boxes the background shows through.
    settings.showboxes = false;
    drawFrame(d, level, RunnerState{}, settings);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, gap.x, gap.y), testing::kBlue);
}

TEST_F(SceneTest, ADigitBlockStandsAtItsHeight) {
    GlDisplay& d = open(modeOf(640, 480));
    LevelRecord level = fixtureLevel();
    level.lines[2][8] = '3';
    drawFrame(d, level, RunnerState{});
    // Its top at height 3 carries the block tint (0.6, 0.1, 0.6).
    const ScreenPoint top = topCentre(2, 8, 3, 640, 480);
    const Rgb got = d.readPixel(SurfaceId::Backbuffer, top.x, top.y);
    EXPECT_TRUE(near(got, Colour{153, 25, 153})) << got;
}

TEST_F(SceneTest, RunnerBillboardAndShadowButNoShadowWhileExploding) {
    GlDisplay& d = open(modeOf(640, 480));
    const LevelRecord level = fixtureLevel();
    // The middle of the billboard: the cyan runner frame at full tint.
    const ScreenPoint body = project(0, 0.5, 3.5, 640, 480);
    // Beside the runner, on the shadow's green rim.
    const ScreenPoint shadow = project(-0.8, 0.1, 3.5, 640, 480);

    drawFrame(d, level, RunnerState{});
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, body.x, body.y), testing::kCyan);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, shadow.x, shadow.y), testing::kGreen);

    RunnerState crashed;
    crashed.crashed = true;
    drawFrame(d, level, crashed);
    // The "R" floor under it shows instead.
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, shadow.x, shadow.y), (Colour{153, 0, 0}));
}

// A ghost nearer the camera than the runner's shadow: the shadow still shows through the ghost,
// so the pixel there differs from the same frame without a shadow (a crashed runner has none).
TEST_F(SceneTest, TheRunnersShadowShowsThroughAGhostInFrontOfIt) {
    GlDisplay& d = open(modeOf(640, 480));
    const LevelRecord level = fixtureLevel();
    const ScreenPoint rim = project(-0.8, 0.1, 3.5, 640, 480);
    const Rect cell{0, 128, 64, 192};
    RunnerState runner;
    runner.ypos = bhoehe(level, runner);
    // Half a scene unit nearer than the runner, beside it over the shadow's rim.
    const GhostFigure ghost{-0.8f, runner.ypos, runner.zpos - 2.5f, cell};
    const auto pixelAtTheRim = [&](bool crashed) {
        RunnerState drawn = runner;
        drawn.crashed = crashed;
        sceneSetup(d);
        sceneStart(d, cell, level.bgimg, mode, &ghost);
        drawTrack(d, level, drawn, RunSettings{}, &ghost);
        return d.readPixel(SurfaceId::Backbuffer, rim.x, rim.y);
    };
    const Rgb overShadow = pixelAtTheRim(false);
    const Rgb overFloor = pixelAtTheRim(true);
    EXPECT_NE(overShadow, overFloor);
}

TEST_F(SceneTest, PushersTiltToOppositeSides) {
    GlDisplay& d = open(modeOf(640, 480));
    LevelRecord level = fixtureLevel();
    level.lines[3][6] = '>';
    level.lines[5][6] = '<';
    RunSettings settings;
    settings.showboxes = false;
    drawFrame(d, level, RunnerState{}, settings);
    // Points 0.7 from a tile's middle, turned by 0.5 radians about the lane's axis: ">" lifts
    // its right edge, "<" its left edge. Above a lowered edge the row behind shows.
    const Colour pusher{255, 25, 255};
    const Colour floorBehind{153, 0, 0};
    const double dx = 0.7 * std::cos(0.5);
    const double dy = 0.7 * std::sin(0.5);
    struct Case {
        double x;
        Colour expected;
    };
    const Case cases[] = {
        {-2 + dx, pusher},      // ">" in lane 3, right side up
        {-2 - dx, floorBehind}, // its left side is down
        {2 - dx, pusher},       // "<" in lane 5, left side up
        {2 + dx, floorBehind},
    };
    for (const Case& c : cases) {
        const ScreenPoint p = project(c.x, dy, 11, 640, 480);
        const Rgb got = d.readPixel(SurfaceId::Backbuffer, p.x, p.y);
        EXPECT_TRUE(near(got, c.expected)) << "x " << c.x << ": " << got;
    }
}

TEST_F(SceneTest, TheSkyShowsTheBackgroundPictureOrBlack) {
    struct Case {
        int bgimg;
        Colour sky;
    };
    const Case cases[] = {
        {1, testing::kBlue}, {2, testing::kNavy}, {0, testing::kBlack}, {7, testing::kBlack}};
    GlDisplay& d = open(modeOf(640, 480));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bgimg);
        // What the screen before left behind.
        d.fill(SurfaceId::Backbuffer, Rect{0, 0, 640, 480}, kWhite);
        LevelRecord level = fixtureLevel();
        level.bgimg = static_cast<std::uint8_t>(c.bgimg);
        drawFrame(d, level, RunnerState{});
        EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 320, 20), c.sky);
        EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 5, 5), c.sky);
    }
}

} // namespace
} // namespace tarvel
