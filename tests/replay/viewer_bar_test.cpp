// The replay viewer's bar: its figures, where a click on it points, and what it draws.

#include "graphics/recording_drawing.h"
#include "replay/viewer_bar.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvel {
namespace {

GameTime ms(double milliseconds) {
    return GameTime::fromTenths(milliseconds / 100);
}

TEST(ViewerBar, TheFigures) {
    const struct {
        double now, total; // ms
        int quarters;
        const char* times;
        const char* speed;
    } cases[] = {
        {12400, 42310, 4, "0:12,40 / 0:42,31", "\u00d71"},
        {0, 42310, 1, "0:00,00 / 0:42,31", "\u00d7\u00bc"},
        {42319, 42319, 2, "0:42,31 / 0:42,31", "\u00d7\u00bd"},
        {61999, 3723040, 8, "1:01,99 / 1:02:03,04", "\u00d72"},
        {5, 10, 16, "0:00,00 / 0:00,01", "\u00d74"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        EXPECT_EQ(barTimes(ms(c.now), ms(c.total)), c.times);
        EXPECT_EQ(speedText(c.quarters), c.speed);
    }
}

TEST(ViewerBar, AClickPointsAtTheShareOfTheTrackUnderIt) {
    const struct {
        DisplayMode mode;
        MousePosition pixel;
        std::optional<double> share;
    } cases[] = {
        {{640, 480, 16}, {200, 450}, 0.0},
        {{640, 480, 16}, {392, 450}, 0.5},
        {{640, 480, 16}, {584, 450}, 1.0},
        {{640, 480, 16}, {5, 450}, 0.0},    // left of the track: its start
        {{640, 480, 16}, {639, 445}, 1.0},  // right of it: its end
        {{640, 480, 16}, {392, 440}, {}},   // above the bar
        {{640, 480, 16}, {392, 459}, {}},   // below it, on the speed gauge
        {{1280, 960, 32}, {784, 900}, 0.5}, // a larger mode, the same place
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixel.x) + "," + std::to_string(c.pixel.y));
        const auto share = barPoint(c.mode, c.pixel);
        ASSERT_EQ(share.has_value(), c.share.has_value());
        if (share) {
            EXPECT_NEAR(*share, *c.share, 0.003);
        }
    }
    EXPECT_DOUBLE_EQ(trackShare(ms(500), ms(2000)), 0.25);
    EXPECT_DOUBLE_EQ(trackShare(ms(500), GameTime()), 0);
}

TEST(ViewerBar, DrawsThePlaceTheCrashesAndWhilePausedTheKeys) {
    RecordingDrawing drawing;
    BarView view;
    view.now = ms(10000);
    view.total = ms(40000);
    view.crashes = {ms(20000), ms(30000)};
    drawViewerBar(drawing, DisplayMode{}, view);
    const auto fills = drawing.callsStartingWith("fill Backbuffer");
    // The strip, the track, two crash marks (red), the place (white) last.
    ASSERT_EQ(fills.size(), 5U);
    EXPECT_EQ(fills[0], "fill Backbuffer 0 441 640 459 1052696");
    EXPECT_EQ(fills[2], "fill Backbuffer 391 445 393 455 14692400"); // half way
    EXPECT_EQ(fills[3], "fill Backbuffer 487 445 489 455 14692400"); // three quarters
    EXPECT_EQ(fills[4], "fill Backbuffer 295 443 297 457 16777215"); // a quarter
    const auto texts = drawing.callsStartingWith("smalltext");
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_NE(texts[0].find("0:10,00 / 0:40,00"), std::string::npos) << texts[0];

    RecordingDrawing paused;
    view.paused = true;
    drawViewerBar(paused, DisplayMode{}, view);
    EXPECT_EQ(paused.callsStartingWith("fill Backbuffer")[0],
              "fill Backbuffer 0 405 640 459 1052696");
    const auto pausedTexts = paused.callsStartingWith("smalltext");
    ASSERT_EQ(pausedTexts.size(), 4U);
    EXPECT_NE(pausedTexts[0].find("Leertaste"), std::string::npos) << pausedTexts[0];
    // The run's texts drawn after the bar (console, pause, frame rate) are red again.
    EXPECT_EQ(paused.callsStartingWith("textcolor").back(), "textcolor Backbuffer 255 0 0");
}

} // namespace
} // namespace tarvel
