// The sharp scale: where the picture lands for desktop and mode sizes, and what a window shows
// with it on real OpenGL (whole pixels, black bars, the pointer following the picture).

#include "graphics/gl/display_fixture.h"
#include "graphics/gl/letterbox.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace tarvel {
namespace {

using testing::DisplayFixture;
using testing::modeOf;

TEST(SharpLetterbox, LargestWholeFactorCentredElseTheAspectFit) {
    struct Case {
        int srcW, srcH, dstW, dstH;
        Letterbox expected;
    };
    const Case cases[] = {
        {640, 480, 1280, 1024, {0, 32, 1280, 960}},     // 2x, the test's screen
        {640, 480, 1920, 1080, {320, 60, 1280, 960}},   // 2x
        {640, 480, 2560, 1440, {320, 0, 1920, 1440}},   // 3x, the height decides
        {1024, 768, 1920, 1080, {448, 156, 1024, 768}}, // 1x
        {1024, 768, 2560, 1440, {768, 336, 1024, 768}}, // 1x: 2x would need 1536 rows
        {640, 480, 1279, 960, {319, 240, 640, 480}},    // a pixel short of 2x: 1x, odd bars
        {640, 480, 640, 480, {0, 0, 640, 480}},         // the window of the mode's size
        {640, 480, 1080, 1920, {220, 720, 640, 480}},   // portrait: 1x
        {640, 480, 1440, 2560, {80, 800, 1280, 960}},   // portrait: 2x
        // Not even 1x fits: nearest sampling at the aspect-fit size.
        {1024, 768, 800, 600, {0, 0, 800, 600}},
        {1024, 768, 1000, 1000, {0, 125, 1000, 750}},
        {1024, 768, 768, 1366, {0, 395, 768, 576}}, // portrait and smaller
        {640, 480, 0, 480, {0, 0, 0, 0}},           // minimised: nothing to draw into
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.srcW << "x" << c.srcH << " on " << c.dstW << "x" << c.dstH);
        const Letterbox box = placePicture(c.srcW, c.srcH, c.dstW, c.dstH, true);
        EXPECT_EQ(box.x, c.expected.x);
        EXPECT_EQ(box.y, c.expected.y);
        EXPECT_EQ(box.w, c.expected.w);
        EXPECT_EQ(box.h, c.expected.h);
    }
}

class SharpScaleTest : public DisplayFixture {
  protected:
    // The window's picture as (r, g, b) at a window pixel, rows from the top.
    static Rgb at(const std::vector<std::uint8_t>& window, int w, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(x)) *
                              4;
        return Rgb{window[i], window[i + 1], window[i + 2]};
    }
};

// A window the player made 1300x1000: 640x480 at 2x is 1280x960, at (10, 20).
TEST_F(SharpScaleTest, ShowsWholePixelsCentredAndThePointerFollows) {
    GlDisplay& d = open(modeOf(640, 480));
    SDL_SetWindowSize(d.window(), 1300, 1000);
    // The window's own buffers take the new size at a swap.
    d.flip();
    d.setSharpScale(true);
    EXPECT_TRUE(d.sharpScale());
    d.fill(SurfaceId::Backbuffer, Rect{0, 0, 640, 480}, kWhite);
    d.fill(SurfaceId::Backbuffer, Rect{1, 1, 2, 2}, kBlack);
    const std::vector<std::uint8_t> window = d.readWindow();
    ASSERT_EQ(window.size(), std::size_t{1300} * 1000 * 4);
    const Rgb white{255, 255, 255};
    const Rgb black{0, 0, 0};
    // The black pixel is a 2x2 block with sharp edges: bilinear filtering would grey them.
    for (const auto& [x, y] : {std::pair{12, 22}, std::pair{13, 23}, std::pair{12, 23}}) {
        EXPECT_EQ(at(window, 1300, x, y), black) << x << ", " << y;
    }
    for (const auto& [x, y] : {std::pair{11, 22}, std::pair{14, 23}, std::pair{13, 21},
                               std::pair{12, 24}, std::pair{10, 20}, std::pair{1289, 979}}) {
        EXPECT_EQ(at(window, 1300, x, y), white) << x << ", " << y;
    }
    // The bars.
    for (const auto& [x, y] :
         {std::pair{9, 500}, std::pair{1290, 500}, std::pair{600, 19}, std::pair{600, 980}}) {
        EXPECT_EQ(at(window, 1300, x, y), black) << x << ", " << y;
    }
    const auto mapped = [&d](int x, int y) {
        const MousePosition p = d.windowToBackbuffer(x, y);
        return std::pair{p.x, p.y};
    };
    EXPECT_EQ(mapped(13, 23), std::pair(1, 1));
    EXPECT_EQ(mapped(14, 24), std::pair(2, 2));
    EXPECT_EQ(mapped(1289, 979), std::pair(639, 479));

    // Back to the fitted picture: 1300x975 at (0, 12), and the pointer with it.
    d.setSharpScale(false);
    EXPECT_EQ(mapped(0, 12), std::pair(0, 0));
    EXPECT_EQ(mapped(1299, 986), std::pair(639, 479));
}

// Whole factors are drawn on the software rasteriser's fast path, from a back buffer in the
// window's byte order: every window pixel must be its back-buffer pixel, in the mode's own
// window (1x) as in a larger one with the sharp scale (2x).
TEST_F(SharpScaleTest, EveryWindowPixelIsItsBackBufferPixel) {
    struct Case {
        int windowW, windowH;
        bool sharp;
        int factor, left, top;
    };
    gameImages = true;
    for (const Case c : {Case{640, 480, false, 1, 0, 0}, Case{1300, 1000, true, 2, 10, 20}}) {
        SCOPED_TRACE(::testing::Message() << c.windowW << "x" << c.windowH);
        GlDisplay& d = open(modeOf(640, 480));
        SDL_SetWindowSize(d.window(), c.windowW, c.windowH);
        d.flip();
        d.setSharpScale(c.sharp);
        d.copy(SurfaceId::Backbuffer, 0, 0, SurfaceId::Background1, Rect{0, 0, 640, 480}, false);
        d.copy(SurfaceId::Backbuffer, 100, 100, SurfaceId::Tiles, Rect{0, 0, 320, 240}, true);
        const std::vector<std::uint8_t> back = d.readSurface(SurfaceId::Backbuffer);
        const std::vector<std::uint8_t> window = d.readWindow();
        ASSERT_EQ(window.size(), static_cast<std::size_t>(c.windowW) * c.windowH * 4);
        int differing = 0;
        for (int y = 0; y < 480 * c.factor; ++y) {
            for (int x = 0; x < 640 * c.factor; ++x) {
                const std::size_t b = (static_cast<std::size_t>(y / c.factor) * 640 +
                                       static_cast<std::size_t>(x / c.factor)) *
                                      4;
                const Rgb shown = at(window, c.windowW, c.left + x, c.top + y);
                differing += shown != Rgb{back[b], back[b + 1], back[b + 2]};
            }
        }
        EXPECT_EQ(differing, 0) << "window pixels differ from the back buffer";
    }
}

} // namespace
} // namespace tarvel
