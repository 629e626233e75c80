// The display modes as SDL reports them, on the X display the tests run under, with the video
// held as the program holds it.

#include "frontend/dialog/dialog_support.h"
#include "frontend/dialog/sdl_mode_source.h"
#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace tarvel {
namespace {

TEST(ModeDepth, StorageBitsOfAPixel) {
    struct Case {
        int bitsPerPixel;
        int bytesPerPixel;
        int depth;
    };
    const Case cases[] = {
        {24, 4, 32}, // XRGB8888, the usual desktop
        {32, 4, 32}, // ARGB8888
        {30, 4, 32}, // ARGB2101010
        {24, 3, 24}, // packed RGB24
        {16, 2, 16}, // RGB565
        {15, 2, 16}, // XRGB1555
        {8, 1, 8},   // palettised
        {4, 0, 4},   // less than a byte per pixel
    };
    for (const Case& c : cases) {
        EXPECT_EQ(modeDepth(c.bitsPerPixel, c.bytesPerPixel), c.depth)
            << c.bitsPerPixel << " bits in " << c.bytesPerPixel << " bytes";
    }
}

TEST(DesktopMode, IsOfferedWhenTheDriverLeavesItOut) {
    const ScreenMode desktop{1280, 800, 32};
    const std::vector<ScreenMode> listed = {{1024, 768, 32}, {800, 600, 32}, {640, 480, 32}};
    struct Case {
        const char* what;
        std::vector<ScreenMode> listed;
        std::optional<ScreenMode> desktop;
        std::vector<ScreenMode> offered;
    };
    std::vector<ScreenMode> withIt = listed;
    withIt.push_back(desktop);
    const Case cases[] = {
        {"left out: after the listed ones", listed, desktop, withIt},
        {"listed already: once", withIt, desktop, withIt},
        {"an empty list", {}, desktop, {desktop}},
        {"the same size in another depth", {{1280, 800, 16}}, desktop, {{1280, 800, 16}, desktop}},
        {"no desktop known", listed, std::nullopt, listed},
        {"a desktop of no size", listed, ScreenMode{0, 0, 32}, listed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withDesktopMode(c.listed, c.desktop), c.offered) << c.what;
    }
}

TEST(SdlModeSource, ListsTheDisplaysModesOnlyWhileOpenAndLeavesTheVideoToTheProgram) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs an X display (the tests run under xvfb-run)";
    }
    // The program's own hold on the video, from before the dialog to its end.
    SdlVideo video;
    ASSERT_TRUE(video.started()) << video.error();
    SdlModeSource source;
    EXPECT_TRUE(source.modes().empty());
    source.open();
    const std::vector<ScreenMode> modes = source.modes();
    ASSERT_FALSE(modes.empty());
    // Whatever the X screen's size (the tests' 1280x1024, a 16:10 1280x800), its own mode is
    // among them.
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    EXPECT_TRUE(std::any_of(modes.begin(), modes.end(),
                            [&](const ScreenMode& mode) {
                                return mode.width == desktop.w && mode.height == desktop.h;
                            }))
        << desktop.w << "x" << desktop.h;
    for (const ScreenMode& mode : modes) {
        EXPECT_GT(mode.width, 0);
        EXPECT_GT(mode.height, 0);
        EXPECT_TRUE(mode.bits == 16 || mode.bits == 24 || mode.bits == 32) << mode.bits;
    }
    source.close();
    EXPECT_TRUE(source.modes().empty());
    // The display is still held: an X server whose last client left would reset, and the
    // game's window would find none.
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    // Open again after a release, as a second dialog would.
    source.open();
    EXPECT_EQ(source.modes(), modes);
}

} // namespace
} // namespace tarvel
