// The display modes as SDL reports them, on the X display the tests run under, with the video
// held as the program holds it.

#include "frontend/dialog/dialog_support.h"
#include "frontend/dialog/sdl_mode_source.h"
#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>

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
