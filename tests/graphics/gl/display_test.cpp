// The display and its 2D drawing on real OpenGL: sizes per mode, the four set-up failures,
// copies with and without the transparent colour, fills, text, the rounded outline, the fit
// of the picture into the window.

#include "graphics/gl/display_fixture.h"
#include "graphics/gl/letterbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvel {
namespace {

using testing::DisplayFixture;
using testing::kBlue;
using testing::kMagenta;
using testing::kNavy;
using testing::kOrange;
using testing::modeOf;

class GlDisplayTest : public DisplayFixture {};

TEST_F(GlDisplayTest, SurfacesFontAndBackgroundsFollowTheMode) {
    struct Case {
        int w, h, fontSize;
    };
    for (const Case c : {Case{640, 480, 20}, Case{800, 600, 25}, Case{1024, 768, 32}}) {
        GlDisplay& d = open(modeOf(c.w, c.h));
        SCOPED_TRACE(c.w);
        EXPECT_EQ(d.surfaceSize(SurfaceId::Backbuffer).w, c.w);
        EXPECT_EQ(d.surfaceSize(SurfaceId::Backbuffer).h, c.h);
        EXPECT_EQ(d.surfaceSize(SurfaceId::Worksurf).w, c.w + 200);
        EXPECT_EQ(d.surfaceSize(SurfaceId::Worksurf).h, c.h + 200);
        EXPECT_EQ(d.surfaceSize(SurfaceId::Background2).w, c.w);
        EXPECT_EQ(d.surfaceSize(SurfaceId::Background2).h, c.h);
        EXPECT_EQ(d.surfaceSize(SurfaceId::Tiles).w, 640);
        EXPECT_EQ(d.surfaceSize(SurfaceId::Tiles).h, 480);
        EXPECT_EQ(d.surfaceSize(SurfaceId::Start).h, 680);
        EXPECT_EQ(d.surfaceSize(SurfaceId::Select).h, 530);
        EXPECT_EQ(d.surfaceSize(SurfaceId::Texture4).w, 64);
        EXPECT_EQ(d.fontSize(), c.fontSize);
        // The background is scaled over the whole screen.
        EXPECT_EQ(d.readPixel(SurfaceId::Background1, c.w - 1, c.h - 1), kBlue);
        EXPECT_EQ(d.readPixel(SurfaceId::Background1, c.w / 2, c.h / 2), testing::kYellow);
        EXPECT_EQ(d.readPixel(SurfaceId::Background2, 0, 0), kNavy);
    }
}

TEST_F(GlDisplayTest, SelectModeRebuildsEverythingAtTheNewSize) {
    GlDisplay& d = open(modeOf(640, 480, 16));
    selectMode(modeOf(800, 600, 32));
    EXPECT_EQ(mode, modeOf(800, 600, 32));
    EXPECT_EQ(d.surfaceSize(SurfaceId::Backbuffer).w, 800);
    EXPECT_EQ(d.surfaceSize(SurfaceId::Background1).h, 600);
    EXPECT_EQ(d.readPixel(SurfaceId::Background1, 799, 599), kBlue);
    // The tile faces are cut again.
    EXPECT_EQ(d.readPixel(SurfaceId::Texture3, 10, 10), testing::kWhite);
    EXPECT_EQ(d.fontSize(), 25);
}

TEST_F(GlDisplayTest, AModeItCannotShowIsRefusedWithItsMessageAndTheGameGoesOn) {
    GlDisplay& d = open(modeOf(800, 600, 32));
    // Larger than any GL allows a texture (the composition surface is 200 pixels larger), and
    // no size at all.
    const DisplayMode refused[] = {modeOf(32767, 480, 16), modeOf(640, 32767, 16),
                                   modeOf(0, 480, 16), modeOf(640, -480, 16)};
    for (const DisplayMode& m : refused) {
        SCOPED_TRACE(std::to_string(m.screenw) + "x" + std::to_string(m.screenh));
        platform.messages.clear();
        selectMode(m);
        EXPECT_EQ(platform.messages, std::vector<std::string>{"Grafikmodus nicht erlaubt."});
        EXPECT_EQ(mode, modeOf(800, 600, 32));
        ASSERT_TRUE(d.setUp());
        EXPECT_EQ(d.surfaceSize(SurfaceId::Backbuffer).w, 800);
        d.fill(SurfaceId::Backbuffer, Rect{0, 0, 800, 600}, kWhite);
        EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 799, 599), testing::kWhite);
    }
}

TEST_F(GlDisplayTest, EachSetUpFailureShowsItsMessageAndEndsTheProgram) {
    struct Case {
        DisplayFailure failure;
        const char* message;
    };
    const Case cases[] = {
        {DisplayFailure::Mode, "Grafikmodus nicht erlaubt."},
        {DisplayFailure::Acceleration, "Keine 3D-Beschleunigung bei diesem Grafikmodus."},
        {DisplayFailure::DepthBuffer, "Z-Buffer bei diesem Grafikmodus nicht verfügbar."},
        {DisplayFailure::Device, "Für diesen Grafikmodus ist leider keine 3D-Funktionalität "
                                 "verfügbar. Bitte wähle einen anderen."},
    };
    for (const Case& c : cases) {
        platform.messages.clear();
        try {
            open(modeOf(640, 480), c.failure);
            ADD_FAILURE() << "the program went on after: " << c.message;
        } catch (const ProcessExit& exit) {
            EXPECT_NE(exit.code, 0);
        }
        EXPECT_EQ(platform.messages, std::vector<std::string>{c.message});
    }
}

TEST_F(GlDisplayTest, AModeOfNoSizeIsRefused) {
    try {
        open(modeOf(0, 480));
        ADD_FAILURE() << "a mode without width was set up";
    } catch (const ProcessExit&) {
    }
    EXPECT_EQ(platform.messages, std::vector<std::string>{"Grafikmodus nicht erlaubt."});
}

TEST_F(GlDisplayTest, KeyedCopyLeavesMagentaOutAndAPlainCopyKeepsIt) {
    GlDisplay& d = open(modeOf(640, 480));
    // The pointer cell of the sheet has a magenta border around white.
    d.fill(SurfaceId::Worksurf, Rect{0, 0, 840, 680}, kBlack);
    d.copy(SurfaceId::Worksurf, 100, 100, SurfaceId::Tiles, Rect{256, 64, 320, 128}, true);
    EXPECT_EQ(d.readPixel(SurfaceId::Worksurf, 101, 101), testing::kBlack);
    EXPECT_EQ(d.readPixel(SurfaceId::Worksurf, 130, 130), testing::kWhite);
    d.copy(SurfaceId::Worksurf, 100, 100, SurfaceId::Tiles, Rect{256, 64, 320, 128}, false);
    EXPECT_EQ(d.readPixel(SurfaceId::Worksurf, 101, 101), kMagenta);
    // START is not keyed: its magenta pixel is drawn as magenta.
    d.stretch(SurfaceId::Worksurf, Rect{100, 100, 740, 580}, SurfaceId::Start, Rect{0, 0, 640, 480},
              false);
    EXPECT_EQ(d.readPixel(SurfaceId::Worksurf, 105, 105), kMagenta);
    EXPECT_EQ(d.readPixel(SurfaceId::Worksurf, 106, 105), kOrange);
}

TEST_F(GlDisplayTest, CopiesReachingBeyondTheSourceDrawWhatLiesInside) {
    GlDisplay& d = open(modeOf(640, 480));
    d.fill(SurfaceId::Backbuffer, Rect{0, 0, 640, 480}, kWhite);
    // The sheet's last row is magenta; 40 rows lie beyond its bottom.
    d.copy(SurfaceId::Backbuffer, 0, 0, SurfaceId::Tiles, Rect{0, 400, 64, 520}, false);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 10, 79), kMagenta);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 10, 80), testing::kWhite);
}

TEST_F(GlDisplayTest, CopyWithinOneSurface) {
    GlDisplay& d = open(modeOf(640, 480));
    d.fill(SurfaceId::Backbuffer, Rect{0, 0, 640, 480}, kBlack);
    d.fill(SurfaceId::Backbuffer, Rect{0, 0, 20, 20}, kWhite);
    d.copy(SurfaceId::Backbuffer, 10, 10, SurfaceId::Backbuffer, Rect{0, 0, 20, 20}, false);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 29, 29), testing::kWhite);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 30, 30), testing::kBlack);
}

// The back buffer and the backgrounds are stored in the window's byte order, the other
// surfaces are not; a scaled copy must pick the same texels in both kinds (the backgrounds in
// the larger modes, their zoom when a level is won).
TEST_F(GlDisplayTest, AScaledCopyLooksTheSameInTheBackBufferAsInAnyOtherSurface) {
    gameImages = true;
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{800, 600}}) {
        GlDisplay& d = open(modeOf(w, h));
        for (const int zoom : {14, 16, 29, 48}) {
            SCOPED_TRACE(::testing::Message() << w << " x " << h << ", zoomed by " << zoom);
            const Rect source{zoom * w / 160, zoom * h / 160, w - zoom * w / 160,
                              h - zoom * h / 160};
            const Rect whole{0, 0, w, h};
            d.stretch(SurfaceId::Backbuffer, whole, SurfaceId::Background1, source, false);
            d.stretch(SurfaceId::Worksurf, whole, SurfaceId::Background1, source, false);
            const std::vector<std::uint8_t> back = d.readSurface(SurfaceId::Backbuffer);
            const std::vector<std::uint8_t> work = d.readSurface(SurfaceId::Worksurf);
            const std::size_t row = static_cast<std::size_t>(w) * 4;
            const std::size_t workRow = static_cast<std::size_t>(w + 200) * 4;
            int differing = 0;
            for (int y = 0; y < h; ++y) {
                differing += !std::equal(back.begin() + static_cast<std::ptrdiff_t>(row * y),
                                         back.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)),
                                         work.begin() + static_cast<std::ptrdiff_t>(workRow * y));
            }
            EXPECT_EQ(differing, 0) << "rows differ";
        }
    }
}

TEST_F(GlDisplayTest, FillCoversLeftAndTopEdgesButNotRightAndBottom) {
    GlDisplay& d = open(modeOf(640, 480));
    d.fill(SurfaceId::Backbuffer, Rect{0, 0, 640, 480}, kBlack);
    d.fill(SurfaceId::Backbuffer, Rect{290, 465, 351, 475}, kWhite);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 290, 465), testing::kWhite);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 350, 474), testing::kWhite);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 351, 470), testing::kBlack);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 300, 475), testing::kBlack);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 289, 470), testing::kBlack);
}

TEST_F(GlDisplayTest, TextInItsColourOnATransparentBackground) {
    GlDisplay& d = open(modeOf(640, 480));
    d.fill(SurfaceId::Backbuffer, Rect{0, 0, 640, 480}, kWhite);
    d.setTextColor(SurfaceId::Backbuffer, Rgb{255, 0, 0});
    d.drawText(SurfaceId::Backbuffer, 100, 100, "MMMM");
    const int h = d.textHeight();
    EXPECT_GE(h, 20);
    int red = 0;
    int other = 0;
    for (int y = 100; y < 100 + h; ++y) {
        for (int x = 100; x < 170; ++x) {
            const Rgb p = d.readPixel(SurfaceId::Backbuffer, x, y);
            if (p == testing::Colour{255, 0, 0}) {
                ++red;
            } else if (!(p.r == 255 && p.g == p.b)) {
                ++other; // only red, white and the blend between them
            }
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_EQ(other, 0);
    // Nothing above or left of the text's corner.
    for (int x = 90; x < 170; ++x) {
        EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, x, 99), testing::kWhite);
    }
    // The same text drawn again comes from the cache and looks the same.
    const auto first = d.readSurface(SurfaceId::Backbuffer);
    d.fill(SurfaceId::Backbuffer, Rect{0, 0, 640, 480}, kWhite);
    d.drawText(SurfaceId::Backbuffer, 100, 100, "MMMM");
    EXPECT_EQ(d.readSurface(SurfaceId::Backbuffer), first);
}

// The box of the pixels in a surface that are not white.
Rect inkBox(GlDisplay& d, SurfaceId surface, int w, int h) {
    Rect box{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (d.readPixel(surface, x, y) != testing::kWhite) {
                box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
            }
        }
    }
    return box;
}

TEST_F(GlDisplayTest, SmallPrintIsTheScreenTextAtTwoThirdsOfItsSizeInTheSameColour) {
    GlDisplay& d = open(modeOf(640, 480));
    d.setTextColor(SurfaceId::Backbuffer, Rgb{255, 0, 0});
    d.fill(SurfaceId::Backbuffer, Rect{0, 0, 640, 480}, kWhite);
    d.drawText(SurfaceId::Backbuffer, 100, 100, "Bestzeit 0:42,31");
    const Rect screen = inkBox(d, SurfaceId::Backbuffer, 640, 480);
    d.fill(SurfaceId::Backbuffer, Rect{0, 0, 640, 480}, kWhite);
    d.drawSmallText(SurfaceId::Backbuffer, 100, 100, "Bestzeit 0:42,31");
    const Rect small = inkBox(d, SurfaceId::Backbuffer, 640, 480);

    ASSERT_GT(small.right, small.left);
    EXPECT_GE(small.left, 100);
    EXPECT_GE(small.top, 100);
    const double widthRatio = static_cast<double>(small.right - small.left) /
                              static_cast<double>(screen.right - screen.left);
    const double heightRatio = static_cast<double>(small.bottom - small.top) /
                               static_cast<double>(screen.bottom - screen.top);
    EXPECT_NEAR(widthRatio, 13.0 / 20.0, 0.08);
    EXPECT_NEAR(heightRatio, 13.0 / 20.0, 0.12);
    int red = 0;
    for (int y = small.top; y < small.bottom; ++y) {
        for (int x = small.left; x < small.right; ++x) {
            red += d.readPixel(SurfaceId::Backbuffer, x, y) == testing::Colour{255, 0, 0} ? 1 : 0;
        }
    }
    EXPECT_GT(red, 50);
}

// A console-length line: characters that all differ from their neighbours.
std::string longLine(std::size_t chars) {
    static constexpr std::string_view kPattern = "Tarvel 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
    std::string line;
    while (line.size() < chars) {
        line += kPattern;
    }
    line.resize(chars);
    return line;
}

TEST_F(GlDisplayTest, ATextWiderThanTheLargestTextureShowsItsStartAsAShortOneDoes) {
    GlDisplay& d = open(modeOf(640, 480));
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // Every character is wider than 8 pixels at this size.
    const std::string line = longLine(static_cast<std::size_t>(maxTexture) / 8 + 100);
    // A start still far wider than any of the surfaces, yet a texture of its own.
    const std::string start = line.substr(0, 120);
    struct Case {
        SurfaceId surface;
        int x;
    };
    for (const Case c : {Case{SurfaceId::Backbuffer, 10}, Case{SurfaceId::Backbuffer, -300},
                         Case{SurfaceId::Worksurf, 10}}) {
        SCOPED_TRACE(c.x);
        const GlDisplay::Size size = d.surfaceSize(c.surface);
        const Rect whole{0, 0, size.w, size.h};
        d.setTextColor(c.surface, Rgb{255, 0, 0});
        d.fill(c.surface, whole, kWhite);
        d.drawText(c.surface, c.x, 100, start);
        const auto expected = d.readSurface(c.surface);
        d.fill(c.surface, whole, kWhite);
        const std::size_t before = d.textCacheUse().texels;
        d.drawText(c.surface, c.x, 100, line);
        EXPECT_TRUE(d.readSurface(c.surface) == expected);
        // The long line keeps no more than what shows on its surface.
        EXPECT_LE(d.textCacheUse().texels, before + static_cast<std::size_t>(size.w) *
                                                        static_cast<std::size_t>(d.textHeight()));
        // Red and white alternate along the line, red and white across its glyphs.
        int red = 0;
        int white = 0;
        for (int x = 0; x < size.w; ++x) {
            const Rgb p = d.readPixel(c.surface, x, 100 + d.textHeight() / 2);
            red += p == testing::Colour{255, 0, 0} ? 1 : 0;
            white += p == testing::kWhite ? 1 : 0;
        }
        EXPECT_GT(red, size.w / 20);
        EXPECT_GT(white, size.w / 4);
    }
}

TEST_F(GlDisplayTest, TheTextCacheStaysWithinItsBoundsAndDrawsEvictedTextsAgain) {
    GlDisplay& d = open(modeOf(640, 480));
    const Rect whole{0, 0, 640, 480};
    d.fill(SurfaceId::Backbuffer, whole, kWhite);
    d.drawText(SurfaceId::Backbuffer, 100, 100, "Level 1");
    const auto first = d.readSurface(SurfaceId::Backbuffer);

    // Many short texts (the frame rate), then many long ones (a console line as it is typed).
    std::size_t mostEntries = 0;
    std::size_t mostTexels = 0;
    const auto draw = [&](const std::string& text) {
        d.drawText(SurfaceId::Backbuffer, 10, 200, text);
        mostEntries = std::max(mostEntries, d.textCacheUse().entries);
        mostTexels = std::max(mostTexels, d.textCacheUse().texels);
    };
    for (std::size_t i = 0; i < TextCache::kEntries + 50; ++i) {
        draw(std::to_string(i) + " fps");
    }
    EXPECT_EQ(mostEntries, TextCache::kEntries);
    const std::string line = longLine(600);
    for (std::size_t i = 0; i < 100; ++i) {
        draw(line.substr(0, 500 + i));
    }
    EXPECT_LE(mostEntries, TextCache::kEntries);
    EXPECT_LE(mostTexels, TextCache::kTexels);
    EXPECT_GT(mostTexels, TextCache::kTexels * 3 / 4);

    d.fill(SurfaceId::Backbuffer, whole, kWhite);
    d.drawText(SurfaceId::Backbuffer, 100, 100, "Level 1");
    EXPECT_TRUE(d.readSurface(SurfaceId::Backbuffer) == first);
}

TEST_F(GlDisplayTest, RoundedOutlineRunsAlongTheEdgesWithRoundCorners) {
    GlDisplay& d = open(modeOf(640, 480));
    d.fill(SurfaceId::Backbuffer, Rect{0, 0, 640, 480}, kBlack);
    d.setTextColor(SurfaceId::Backbuffer, Rgb{255, 0, 0});
    d.roundedOutline(SurfaceId::Backbuffer, Rect{0, 0, 640, 210}, 10, 10);
    const testing::Colour red{255, 0, 0};
    const testing::Colour black = testing::kBlack;
    // The straight parts: top, bottom (row 209), left, right (column 639).
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 320, 0), red);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 320, 209), red);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 0, 105), red);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 639, 105), red);
    // One pixel wide, nothing beyond the rectangle, the corners cut round.
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 320, 1), black);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 320, 208), black);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 320, 210), black);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 0, 209), black);
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 639, 0), black);
}

TEST(Letterbox, FitKeepsTheAspectAndCentres) {
    struct Case {
        int srcW, srcH, dstW, dstH;
        Letterbox expected;
    };
    const Case cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}},
        {640, 480, 1280, 1024, {0, 32, 1280, 960}},   // bars above and below
        {640, 480, 1920, 1080, {240, 0, 1440, 1080}}, // bars left and right
        {800, 600, 640, 480, {0, 0, 640, 480}},       // smaller window
        // Windows the player resized: any shape, odd sizes centred on whole pixels.
        {640, 480, 641, 480, {0, 0, 640, 480}},
        {640, 480, 1001, 480, {180, 0, 640, 480}},
        {640, 480, 300, 700, {0, 237, 300, 225}},
        {640, 480, 1, 1, {0, 0, 1, 1}},
        {640, 480, 0, 480, {0, 0, 0, 0}}, // minimised: nothing to draw into
    };
    for (const Case& c : cases) {
        const Letterbox box = fitLetterbox(c.srcW, c.srcH, c.dstW, c.dstH);
        EXPECT_EQ(box.x, c.expected.x);
        EXPECT_EQ(box.y, c.expected.y);
        EXPECT_EQ(box.w, c.expected.w);
        EXPECT_EQ(box.h, c.expected.h);
    }
    // The pointer through the inverse: window pixel -> back-buffer pixel.
    const Letterbox box = fitLetterbox(640, 480, 1280, 1024);
    int x = 0;
    int y = 0;
    unfitLetterbox(box, 640, 480, 0, 32, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    unfitLetterbox(box, 640, 480, 1279, 991, x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
    unfitLetterbox(box, 640, 480, 640, 10, x, y); // on the bar above the picture
    EXPECT_EQ(x, 320);
    EXPECT_LT(y, 0);
    // A window of 1280x720 units with 2560x1440 pixels: the sharp scale triples the picture
    // in pixels (1920x1440 from x 320), which the pointer's units must follow.
    const Letterbox dense = sharpLetterbox(640, 480, 2560, 1440);
    unfitLetterbox(dense, 640, 480, 160, 0, x, y, 2, 2);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    unfitLetterbox(dense, 640, 480, 1119, 719, x, y, 2, 2);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
}

// Alt+Enter's switch: the same display goes to the whole desktop and back to a window of the
// mode's size that the player may resize; the pointer follows the picture's place every time.
TEST_F(GlDisplayTest, SwitchesBetweenTheDesktopAndAResizableWindow) {
    GlDisplay& d = open(modeOf(640, 480));
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    const auto windowSize = [&d] {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(d.window(), &w, &h);
        return std::pair{w, h};
    };
    const auto mapped = [&d](int x, int y) {
        const MousePosition p = d.windowToBackbuffer(x, y);
        return std::pair{p.x, p.y};
    };
    d.fill(SurfaceId::Backbuffer, Rect{0, 0, 640, 480}, kWhite);
    EXPECT_TRUE(d.windowed());
    EXPECT_NE(SDL_GetWindowFlags(d.window()) & SDL_WINDOW_RESIZABLE, 0u);

    d.setWindowed(false);
    EXPECT_FALSE(d.windowed());
    EXPECT_EQ(windowSize(), std::pair(desktop.w, desktop.h));
    EXPECT_NE(SDL_GetWindowFlags(d.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    const Letterbox box = fitLetterbox(640, 480, desktop.w, desktop.h);
    EXPECT_EQ(mapped(box.x, box.y), std::pair(0, 0));
    EXPECT_EQ(mapped(box.x + box.w - 1, box.y + box.h - 1), std::pair(639, 479));

    d.setWindowed(true);
    EXPECT_TRUE(d.windowed());
    EXPECT_EQ(windowSize(), std::pair(640, 480));
    EXPECT_EQ(SDL_GetWindowFlags(d.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(mapped(639, 479), std::pair(639, 479));

    // Made wider by the player: bars left and right.
    SDL_SetWindowSize(d.window(), 960, 480);
    EXPECT_EQ(mapped(160, 0), std::pair(0, 0));
    EXPECT_EQ(mapped(799, 479), std::pair(639, 479));
    // What was drawn before the switches is still there to be shown.
    d.flip();
    EXPECT_EQ(d.readPixel(SurfaceId::Backbuffer, 5, 5), testing::kWhite);
}

// Xvfb has no refresh to wait for: a display that asks for vsync there paces its flips itself,
// one that does not (the tests, the draw benchmark) never does.
TEST_F(GlDisplayTest, FlipsArePacedWhereTheSwapDoesNotWait) {
    GlDisplay& d = open(modeOf(640, 480));
    for (int i = 0; i < FramePacer::kFastSwapsToPace + 5; ++i) {
        d.flip();
    }
    EXPECT_FALSE(d.pacing());
    d.setVsync(true);
    for (int i = 0; i < FramePacer::kFastSwapsToPace + 5; ++i) {
        d.flip();
    }
    EXPECT_TRUE(d.pacing());
}

} // namespace
} // namespace tarvel
