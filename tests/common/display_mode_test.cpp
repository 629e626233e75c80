/*
 * Checks the conversion between a display mode's three numbers and its text, the parser's handling
 * of short or odd text, the filter that keeps only modes with a positive width and height, and the
 * scaling between pixels and a layout space. The scaling cases show that the layout space is 640
 * by 480: in a 640x480 mode both directions map a value to itself.
 */
#include "common/display_mode.h"

#include <gtest/gtest.h>

#include <utility>

namespace tarvel {
namespace {

TEST(DisplayModeText, IsBuiltFromThreeNumbers) {
    EXPECT_EQ(displayModeText(640, 480, 16), "640x480, 16 Bit");
    EXPECT_EQ(displayModeText(1024, 768, 32), "1024x768, 32 Bit");
    EXPECT_EQ(displayModeText(640, 480, 8), "640x480, 8 Bit");
}

// Expected fields are plain ints here and are cast to std::int16_t when compared, matching the
// type of DisplayMode's fields.
struct ParseCase {
    const char* text;
    int w, h, bits;
};

TEST(DisplayModeText, ParsesWidthHeightAndTwoDepthCharacters) {
    const ParseCase cases[] = {
        {"640x480, 16 Bit", 640, 480, 16},
        {"800x600, 32 Bit", 800, 600, 32},
        {"1024x768, 24 Bit", 1024, 768, 24},
        {"1280x1024, 32 Bit", 1280, 1024, 32},
        {"640x480, 8 Bit", 640, 480, 8},       // one digit: the digit and the blank
        {"640x480, 128 Bit", 640, 480, 12},    // only two characters are read
        {"640x480,", 640, 480, 0},             // nothing after the comma
        {"99999x480, 16 Bit", 32767, 480, 16}, // clamped into 16 bits
    };
    for (const auto& c : cases) {
        const auto mode = parseDisplayMode(c.text);
        ASSERT_TRUE(mode.has_value()) << c.text;
        EXPECT_EQ(*mode,
                  (DisplayMode{static_cast<std::int16_t>(c.w), static_cast<std::int16_t>(c.h),
                               static_cast<std::int16_t>(c.bits)}))
            << c.text;
    }
}

// Parsing needs an "x" and a comma after it; without either it yields no mode at all rather than a
// mode of zeros.
TEST(DisplayModeText, WithoutXOrCommaCannotBeApplied) {
    EXPECT_FALSE(parseDisplayMode("640 480, 16 Bit").has_value());
    EXPECT_FALSE(parseDisplayMode("640x480 16 Bit").has_value());
    EXPECT_FALSE(parseDisplayMode("").has_value());
    // A comma before the "x" does not count.
    EXPECT_FALSE(parseDisplayMode("6,40x480").has_value());
}

// usableDisplayMode keeps a parsed mode only when width and height are both above zero, and then
// returns exactly what parseDisplayMode gives, as the inner check confirms.
TEST(DisplayModeText, IsAUsableModeOnlyWithAWidthAndAHeight) {
    const std::pair<const char*, bool> cases[] = {
        {"640x480, 16 Bit", true}, {"1024x768,32 Bit", true}, {"640x480,", true},
        {"0x480, 16 Bit", false},  {"640x0, 16 Bit", false},  {"-640x480, 16 Bit", false},
        {"x480, 16 Bit", false},   {"kaputt", false},         {"800x600 32 Bit", false},
    };
    for (const auto& [text, usable] : cases) {
        EXPECT_EQ(usableDisplayMode(text).has_value(), usable) << text;
        if (usable) {
            EXPECT_EQ(usableDisplayMode(text), parseDisplayMode(text)) << text;
        }
    }
}

TEST(VirtualCoordinates, ScaleBetweenPixelsAndTheLayoutSpace) {
    const DisplayMode vga{640, 480, 16};
    EXPECT_EQ(rex(vga, 100), 100.0f);
    EXPECT_EQ(myy(vga, 480), 480.0f);

    const DisplayMode svga{800, 600, 32};
    EXPECT_EQ(myx(svga, 640), 800.0f);
    // In 800x600 a layout value scales by 800/640 across and 600/480 down, so 50 times 600/480 is
    // 62.5; rex and rey divide back, 400 times 640/800 being 320.
    EXPECT_EQ(myy(svga, 50), 62.5f);
    EXPECT_EQ(rex(svga, 400), 320.0f);
    EXPECT_EQ(rey(svga, 300), 240.0f);
    EXPECT_EQ(myx(svga, -32), -40.0f);

    const DisplayMode xga{1024, 768, 32};
    // 1024/640 is 1.6, so 105 becomes 168, and with 768/480 also 1.6, 210 becomes 336.
    EXPECT_EQ(myx(xga, 105), 168.0f);
    EXPECT_EQ(myy(xga, 210), 336.0f);
}

} // namespace
} // namespace tarvel
