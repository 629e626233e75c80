#pragma once
// A real display in a window of its own, on the test pictures, with a platform that records
// message boxes.

#include "common/display_mode.h"
#include "graphics/gl/gl_display.h"
#include "graphics/gl/test_images.h"
#include "levels/level.h"
#include "platform/sdl/sdl_platform.h"
#include "support/test_platform.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

namespace tarvel {

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

} // namespace tarvel

namespace tarvel::testing {

inline DisplayMode modeOf(int w, int h, int bits = 32) {
    DisplayMode m;
    m.screenw = static_cast<std::int16_t>(w);
    m.screenh = static_cast<std::int16_t>(h);
    m.screenbits = static_cast<std::int16_t>(bits);
    return m;
}

// Seven lanes of `length` "R" tiles and a lane 0 of 100 tiles, on background picture 1.
inline LevelRecord laneLevel(std::size_t length) {
    LevelRecord level;
    level.bgimg = 1;
    level.lines[0] = std::string(100, '.');
    for (int k = 1; k <= 7; ++k) {
        level.lines[static_cast<std::size_t>(k)] = std::string(length, 'R');
    }
    return level;
}

inline bool operator==(Rgb a, Colour b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class DisplayFixture : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(sdl.started()) << SDL_GetError(); }

    // Opens the display (initdx and init3d) in the given mode: a window of the mode's size on
    // the test pictures, unless the test asked for the desktop or the game's own images.
    GlDisplay& open(DisplayMode m, DisplayFailure failure = DisplayFailure::None) {
        mode = m;
        DisplayOptions options;
        options.windowed = windowed;
        options.vsync = false;
        if (!gameImages) {
            options.images = [this](std::string_view name) { return images(name); };
        }
        options.forcedFailure = failure;
        display = std::make_unique<GlDisplay>(mode, platform, options);
        display->showWindow();
        display->initdx();
        display->init3d();
        return *display;
    }

    // Switches the display's mode as the main form does: the game keeps the mode the display
    // reports.
    void selectMode(const DisplayMode& m) {
        if (const auto shown = display->SelectMode(m)) {
            mode = *shown;
        }
    }

    bool windowed = true;    // else the whole desktop
    bool gameImages = false; // the images built into the game instead of the test pictures
    SdlPlatform sdl;
    ObservedPlatform platform{sdl};
    TestImages images;
    DisplayMode mode;
    std::unique_ptr<GlDisplay> display;
};

} // namespace tarvel::testing
