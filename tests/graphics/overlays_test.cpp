/*
 * Checks the in-run overlays (speed gauge, progress bars, cheat banner, paused text, frame-rate
 * text and console panel) through a recording drawing target that stores each call as a line of
 * text naming the surface, coordinates and colour, where 0 is black and 16777215 white. The
 * Overlays fixture keeps one runner, level and settings that each test changes between draws.
 * firstOverlays returns one frame's calls in order: gauge frame, gauge bar, then any progress bars
 * and text. The 800 x 600 values are the 640 x 480 ones times 1.25, with halves rounded to the
 * even neighbour.
 */
#include "graphics/overlays.h"

#include "graphics/recording_drawing.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

constexpr DisplayMode kMode640{640, 480, 16};
constexpr DisplayMode kMode800{800, 600, 32};

struct Overlays : ::testing::Test {
    RecordingDrawing drawing;
    RunnerState runner;
    LevelRecord level;
    RunSettings settings;

    // Drawing appends to the recorder, so it is cleared first; otherwise a second call in the same
    // test would also return the first call's lines.
    std::vector<std::string> firstOverlays(const DisplayMode& mode) {
        drawing.calls.clear();
        drawFirstOverlays(drawing, mode, runner, level, settings);
        return drawing.calls;
    }
};

struct GaugeCase {
    DisplayMode mode;
    float zspeed;
    const char* frame;
    const char* bar;
};

// At 640 x 480 the bar starts at x 290 and is 1 + 10 × zspeed pixels wide. Speed 0 gives 291, and
// speed 6 gives 61 pixels, ending at 351, the frame's right edge.
TEST_F(Overlays, SpeedGaugeFrameAndBar) {
    const GaugeCase cases[] = {
        {kMode640, 0, "fill Backbuffer 289 464 351 476 0",
         "fill Backbuffer 290 465 291 475 16777215"},
        {kMode640, 6, "fill Backbuffer 289 464 351 476 0",
         "fill Backbuffer 290 465 351 475 16777215"},
        // n = 3.5 -> 4 and 8.5 -> 8: halves go to the even neighbour.
        {kMode640, 0.25f, "fill Backbuffer 289 464 351 476 0",
         "fill Backbuffer 290 465 294 475 16777215"},
        {kMode640, 0.75f, "fill Backbuffer 289 464 351 476 0",
         "fill Backbuffer 290 465 298 475 16777215"},
        // 361.25 .. 438.75 and 362.5 (to 362) .. 363.75 at 800 x 600.
        {kMode800, 0, "fill Backbuffer 361 580 439 595 0",
         "fill Backbuffer 362 581 364 594 16777215"},
        {kMode800, 6, "fill Backbuffer 361 580 439 595 0",
         "fill Backbuffer 362 581 439 594 16777215"},
        // An odd width: h = 1023 / 2 is cut to 511.
        {DisplayMode{1023, 768, 32}, 0, "fill Backbuffer 461 742 561 762 0",
         "fill Backbuffer 463 744 465 760 16777215"},
    };
    // runner carries over from case to case and only zspeed is set; the size check guards the
    // reads of calls[0] and calls[1].
    for (const GaugeCase& c : cases) {
        runner.zspeed = c.zspeed;
        const auto calls = firstOverlays(c.mode);
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0], c.frame) << c.mode.screenw << " " << c.zspeed;
        EXPECT_EQ(calls[1], c.bar) << c.mode.screenw << " " << c.zspeed;
    }
}

TEST_F(Overlays, ProgressBarsGrowFromTheBottomWithTheDistance) {
    level.lines[0] = std::string(149, '.');
    runner.zpos = 10; // about 0.6 % of the height: 477.07 .. 480
    // The bars are 2 pixels wide at both screen edges and rise from the bottom by their share of
    // the height.
    auto calls = firstOverlays(kMode640);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2], "fill Backbuffer 0 477 2 480 16777215");
    EXPECT_EQ(calls[3], "fill Backbuffer 638 477 640 480 16777215");

    // 1490 is ten times the 149 tiles; 10/11 of 600 is 545.45, so the top lands at 600 − 545.45,
    // rounded to 55.
    runner.zpos = 1490; // the finish: 10/11 of the height
    calls = firstOverlays(kMode800);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2], "fill Backbuffer 0 55 2 600 16777215");
    EXPECT_EQ(calls[3], "fill Backbuffer 798 55 800 600 16777215");
}

// The default level's lane 0 has no tiles, so only the gauge's frame and bar are drawn.
TEST_F(Overlays, NoProgressBarsForAnEmptyOffTrackLane) {
    runner.zpos = 10;
    EXPECT_EQ(firstOverlays(kMode640).size(), 2u);
}

TEST_F(Overlays, CheatBannerAndPausedText) {
    // With ten tiles in lane 0 the progress bars are among the calls too, so only calls that start
    // with "text " are compared.
    level.lines[0] = "..........";
    firstOverlays(kMode800);
    EXPECT_TRUE(drawing.callsStartingWith("text ").empty());

    settings.cheatmode = true;
    settings.paused = true;
    firstOverlays(kMode800);
    // 312.5 and 262.5 go to the even neighbours.
    EXPECT_EQ(drawing.callsStartingWith("text "),
              (std::vector<std::string>{"text Backbuffer 2 2 *** CHEAT MODE ENABLED ***",
                                        "text Backbuffer 312 262 PAUSED"}));
    // The paused text comes after the banner and is the last call of the whole frame.
    EXPECT_EQ(drawing.calls.back(), "text Backbuffer 312 262 PAUSED");
}

TEST(FrameRateText, RightAlignedInNineCharacters) {
    const struct {
        float frametime;
        const char* text;
    } cases[] = {
        {0.25f, " 40.0 fps"}, {1, " 10.0 fps"},       {0.3f, " 33.3 fps"},
        {10, "  1.0 fps"},    {1000, "  0.0 fps"},    {0.1f, "100.0 fps"},
        {0.01f, "000.0 fps"}, {0.0025f, "000.0 fps"}, // 1000 and 4000: leading digits lost
    };
    for (const auto& c : cases) {
        const std::string text = frameRateText(c.frametime);
        EXPECT_EQ(text, c.text) << c.frametime;
        EXPECT_EQ(text.size(), 9u);
    }
}

TEST(FrameRateText, UsesTheGivenDecimalSeparatorAndCountsCharacters) {
    EXPECT_EQ(frameRateText(0.25f, ","), " 40,0 fps");
    // A two-byte separator (U+066B) is one character of the nine.
    EXPECT_EQ(frameRateText(0.25f, "\xd9\xab"), " 40\xd9\xab"
                                                "0 fps");
    // At 1000 fps the leading 1 is dropped here too, since the nine are counted in characters, not
    // bytes.
    EXPECT_EQ(frameRateText(0.01f, "\xd9\xab"), "000\xd9\xab"
                                                "0 fps");
}

TEST_F(Overlays, FrameRateOnlyWhenSwitchedOnAndTimeRuns) {
    runner.frametime = 0.25f;
    drawFrameRate(drawing, kMode800, runner, settings);
    EXPECT_TRUE(drawing.calls.empty());

    settings.showfps = true;
    drawFrameRate(drawing, kMode800, runner, settings);
    EXPECT_EQ(drawing.calls, std::vector<std::string>{"text Backbuffer 625 2  40.0 fps"});

    // drawFrameRate does not clear the recorder, so the earlier call is removed before the paused
    // case.
    drawing.calls.clear();
    runner.frametime = 0; // paused
    drawFrameRate(drawing, kMode800, runner, settings);
    EXPECT_TRUE(drawing.calls.empty());
}

struct ConsoleCase {
    DisplayMode mode;
    std::int16_t consolepos;
    std::vector<std::string> expected;
};

// With consolepos 210 at 640 x 480, the panel fills down to y 210, the outline keeps a 10-pixel
// border, and the six lines start at (10, 10), 32 pixels apart. At a negative consolepos the fill
// stays clipped at y 0 while the outline and lines keep their negative coordinates.
TEST(ConsolePanel, PanelOutlineAndLines) {
    const ConsoleCase cases[] = {
        {kMode640,
         210,
         {"fill Backbuffer 0 0 640 210 0", "outline Backbuffer 0 0 640 210 10 10",
          "text Backbuffer 10 10 l0 ", "text Backbuffer 10 42 l1 ", "text Backbuffer 10 74 l2 ",
          "text Backbuffer 10 106 l3 ", "text Backbuffer 10 138 l4 ",
          "text Backbuffer 10 170 >_ "}},
        // Closing, halfway up: the outline's top edge lies off screen, the upper lines too.
        {kMode640,
         -100,
         {"fill Backbuffer 0 0 640 100 0", "outline Backbuffer 0 -110 640 100 10 10",
          "text Backbuffer 10 -100 l0 ", "text Backbuffer 10 -68 l1 ", "text Backbuffer 10 -36 l2 ",
          "text Backbuffer 10 -4 l3 ", "text Backbuffer 10 28 l4 ", "text Backbuffer 10 60 >_ "}},
        // 800 x 600: every value ends in .5 and goes to the even neighbour.
        {kMode800,
         210,
         {"fill Backbuffer 0 0 800 262 0", "outline Backbuffer 0 0 800 262 12 12",
          "text Backbuffer 12 12 l0 ", "text Backbuffer 12 52 l1 ", "text Backbuffer 12 92 l2 ",
          "text Backbuffer 12 132 l3 ", "text Backbuffer 12 172 l4 ",
          "text Backbuffer 12 212 >_ "}},
    };
    // Each case gets a new recorder and console, so no calls or lines carry over.
    for (const ConsoleCase& c : cases) {
        RecordingDrawing drawing;
        ConsoleState console;
        console.consolelines = {"l0", "l1", "l2", "l3", "l4", ">_"};
        console.consolepos = c.consolepos;
        drawConsole(drawing, c.mode, console);
        EXPECT_EQ(drawing.calls, c.expected) << c.mode.screenw << " " << c.consolepos;
    }
}

// -32768 is the smallest int16 consolepos. All eight calls are still made, and the fill's bottom
// comes out as 32767, the int16 maximum.
TEST(ConsolePanel, ExtremePositionDoesNotOverflow) {
    RecordingDrawing drawing;
    ConsoleState console;
    console.consolepos = -32768;
    drawConsole(drawing, kMode640, console);
    ASSERT_EQ(drawing.calls.size(), 8u);
    EXPECT_EQ(drawing.calls[0], "fill Backbuffer 0 0 640 32767 0");
}

} // namespace
} // namespace tarvel
