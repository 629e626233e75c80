// The screens with nothing but a virtual pad: the pad's pointer reaches a band of the start
// screen and the south button clicks it, the d-pad steps the level selection's carousel, the
// south button plays, the east button goes back, and the start screen's ENDE ends the session.

#include "frontend/screens/screens_fixture.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/virtual_pad.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace tarvel {
namespace {

using testing::VirtualPad;

using PadScreenPlatform = testing::WithSdlPlatform<ScreenPlatform>;

class PadScreensTest : public ::testing::Test {
  protected:
    PadScreensTest() : store(home.path(), "Tarvel") { state.mode = DisplayMode{640, 480, 16}; }
    void SetUp() override {
        ASSERT_TRUE(sdl.started()) << SDL_GetError();
        ASSERT_TRUE(pad.plugged()) << SDL_GetError();
        sdl.setPointerClock([this] { return static_cast<std::uint32_t>(platform.msclock()); });
    }

    // Each step waits for its screen, then holds its button for a few pumps, as a finger
    // does, and on until its aim is reached.
    struct Step {
        SurfaceId on;
        int button;
        std::function<bool()> done = [] { return true; };
    };
    static constexpr int kPressPumps = 3;
    VirtualPoint pointer() { return virtualPoint(state.mode, sdl.mousePosition()); }
    void drive() {
        host.onPump = [this] {
            if (steps.empty()) {
                return;
            }
            if (held) {
                if (++heldPumps >= kPressPumps && steps.front().done()) {
                    pad.button(steps.front().button, false);
                    held = false;
                    steps.pop_front();
                }
                return;
            }
            if (drawing.onShow() == steps.front().on) {
                pad.button(steps.front().button, true);
                held = true;
                heldPumps = 0;
            }
        };
    }

    std::deque<Step> steps;
    bool held = false;
    int heldPumps = 0;
    testing::TempFolder home;
    SettingsStore store;
    GameState state;
    SdlPlatform sdl;
    VirtualPad pad;
    PadScreenPlatform platform{sdl, 10};
    ScreenDrawing drawing;
    CountingSound sounds;
    SoundEffects effects{state.settings, sounds};
    FakeHost host{platform};
    Screens screens{state, platform, drawing, effects, DisplayModeSettings(store), host};
};

TEST_F(PadScreensTest, FromTheStartScreenToAWonLevelAndBackToEndeWithThePadAlone) {
    host.names = catalogueOf(3);
    host.onSpiel = [&] { state.settings.levelstep = 1; };
    steps = {
        // To the middle and down onto the start band (virtual y 200 to 250); click it.
        {SurfaceId::Start, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, [&] { return pointer().x > 300; }},
        {SurfaceId::Start, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [&] { return pointer().y > 205; }},
        {SurfaceId::Start, SDL_CONTROLLER_BUTTON_A},
        // Below the names; one step to the right; play it; back.
        {SurfaceId::Select, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [&] { return pointer().y > 260; }},
        {SurfaceId::Select, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
         [&] { return screens.levelindex == 1; }},
        {SurfaceId::Select, SDL_CONTROLLER_BUTTON_A, [&] { return host.calls.size() == 3; }},
        {SurfaceId::Select, SDL_CONTROLLER_BUTTON_B},
        // On down to ENDE (300 to 350), and click it.
        {SurfaceId::Start, SDL_CONTROLLER_BUTTON_DPAD_DOWN, [&] { return pointer().y > 305; }},
        {SurfaceId::Start, SDL_CONTROLLER_BUTTON_A},
    };
    drive();
    screens.mainscreen();

    EXPECT_TRUE(steps.empty() || (steps.size() == 1 && held));
    const std::vector<SurfaceId> expectedScreens = {SurfaceId::Start, SurfaceId::Select,
                                                    SurfaceId::Start};
    EXPECT_EQ(drawing.screens, expectedScreens);
    // Stepped once to the right, played it, won: the selection moved on.
    const std::vector<std::string> expectedCalls = {"loadlevel ", "loadlevel L1", "spiel"};
    EXPECT_EQ(host.calls, expectedCalls);
    EXPECT_EQ(screens.levelindex, 2);
    // ENDE stores the mode in force: the session ended there.
    EXPECT_EQ(store.get("DisplayMode", "Default"), "640x480, 16 Bit");
}

} // namespace
} // namespace tarvel
