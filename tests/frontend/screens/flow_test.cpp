// The screens calling one another: a session through every transition between them, driven by
// what is on show.

#include "screens_fixture.h"

#include <deque>

namespace tarvel {
namespace {

class FlowTest : public ScreensTest {
  protected:
    // A step waits until its screen is on show, then acts once.
    struct Step {
        SurfaceId on;
        std::function<void()> act;
    };
    void clickAt(int x, int y) {
        platform.pointAt(x, y);
        platform.tap(vk::LeftButton);
    }

    Screens screens{state, platform, drawing, effects, displayModes(), host};
};

TEST_F(FlowTest, EveryTransitionBetweenTheScreens) {
    host.names = catalogueOf(26);
    store.set("DisplayMode", " ", "Erlaubte Grafikmodi");
    store.set("DisplayMode", "mode1", "640x480, 16 Bit");
    store.set("DisplayMode", "mode2", "800x600, 32 Bit");

    std::vector<std::int16_t> runSteps = {1, 0};
    host.onSpiel = [&] {
        state.settings.levelstep = runSteps.front();
        runSteps.erase(runSteps.begin());
    };
    std::deque<Step> steps = {
        {SurfaceId::Start, [&] { clickAt(320, 225); }},        // start band: level selection
        {SurfaceId::Select, [&] { platform.tap(vk::Enter); }}, // a won run: stays open
        {SurfaceId::Select, [&] { platform.tap(vk::Enter); }}, // Esc in the run: start screen
        {SurfaceId::Start, [&] { clickAt(320, 225); }},
        {SurfaceId::Select, [&] { platform.tap(vk::Escape); }}, // Esc: start screen
        {SurfaceId::Start, [&] { clickAt(320, 275); }},         // the settings
        {SurfaceId::Options, [&] { clickAt(300, 450); }},       // back
        {SurfaceId::Start, [&] { clickAt(320, 275); }},
        {SurfaceId::Options, [&] { clickAt(100, 326); }}, // the display modes behind them
        // (drawn on the same artwork: two pumps for the options to take the click's release)
        {SurfaceId::Options, [] {}},
        {SurfaceId::Options, [] {}},
        {SurfaceId::Options, [&] { clickAt(300, 183); }}, // a mode chosen: back in the settings
        {SurfaceId::Options, [] {}},
        {SurfaceId::Options, [] {}},
        {SurfaceId::Options, [&] { clickAt(300, 450); }}, // back
        {SurfaceId::Start, [&] { clickAt(320, 425); }},   // info
        {SurfaceId::Info, [&] { platform.tap(vk::Space); }},
        {SurfaceId::Start, [&] { clickAt(320, 425); }},
        {SurfaceId::Info, [&] { clickAt(320, 425); }},  // left with a click on the info band
        {SurfaceId::Start, [&] { clickAt(320, 325); }}, // end
    };
    // One step per pump, once the previous tap has been seen.
    host.onPump = [&] {
        if (steps.empty() || drawing.onShow() != steps.front().on || platform.tapPending()) {
            return;
        }
        steps.front().act();
        steps.pop_front();
    };
    screens.mainscreen();

    EXPECT_TRUE(steps.empty());
    const std::vector<SurfaceId> expectedScreens = {
        SurfaceId::Start, SurfaceId::Select,  SurfaceId::Start, SurfaceId::Select,
        SurfaceId::Start, SurfaceId::Options, SurfaceId::Start, SurfaceId::Options,
        SurfaceId::Start, SurfaceId::Info,    SurfaceId::Start, SurfaceId::Info,
        SurfaceId::Start};
    EXPECT_EQ(drawing.screens, expectedScreens);
    const std::vector<std::string> expectedCalls = {"loadlevel ",
                                                    "loadlevel L0",
                                                    "spiel",
                                                    "loadlevel L1",
                                                    "spiel",
                                                    "loadlevel ",
                                                    "SelectMode 800x600, 32 Bit"};
    EXPECT_EQ(host.calls, expectedCalls);
    // The level selection kept its place after the run left with Esc.
    EXPECT_EQ(screens.levelindex, 1);
    // Seven clicks on the start screen, three in the settings and the mode chosen in the
    // options; the info screen is silent.
    EXPECT_EQ(sounds.clicks(), 11);
    EXPECT_EQ(store.get("DisplayMode", "Default"), "640x480, 16 Bit");
}

} // namespace
} // namespace tarvel
