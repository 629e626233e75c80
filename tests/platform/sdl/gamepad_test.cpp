// The pad through SDL's game-controller layer, with SDL's virtual joysticks: the run's joystick
// reading from the stick and the d-pad, the buttons as keys in a run and on the screens, a pad
// plugged in or pulled out while the program runs, the raw joystick SDL has no mapping for,
// and the pointer the pad moves on the screens.

#include "platform/key_codes.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/virtual_pad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace tarvel {

// Lets gtest show a failing JoystickReading field by field. It is declared in namespace tarvel so
// lookup finds it next to the type.
static void PrintTo(const JoystickReading& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", buttons " << r.buttons << "}";
}

namespace {

using testing::VirtualPad;

// Each test gets a new SdlPlatform. SetUp requires that SDL started and that no joystick is
// attached yet, so a virtual device left over from an earlier test fails here.
class GamepadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(platform.started()) << SDL_GetError();
        ASSERT_EQ(SDL_NumJoysticks(), 0);
        pump();
    }
    // Lets SDL take the virtual device's state and the platform see the events.
    void pump() {
        // Typed text from the pump is of no interest to these tests.
        std::u32string ignored;
        platform.pumpMessages(ignored);
    }
    JoystickReading read() {
        // Starts from values no case expects, so a readJoystick that left a field unchanged would
        // show in the comparison.
        JoystickReading reading{-1, -1, 99};
        EXPECT_TRUE(platform.readJoystick(reading));
        return reading;
    }
    SdlPlatform platform;
};

// A reading maps each SDL axis value in -32768..32767 onto 0..65535 by adding 32768. At rest that
// gives 32768, and half right (16384) gives 49152. A held d-pad direction gives the full extent
// and wins over the stick held the other way. The south button sets bit 1 and the east button bit
// 2.
TEST_F(GamepadTest, StickDpadAndFaceButtonsMakeTheRunsReading) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, Sint16>> axes;
        std::vector<int> buttons;
        JoystickReading expected;
    };
    const Case cases[] = {
        {"at rest", {}, {}, {32768, 32768, 0}},
        {"stick left and forward", {{0, -32768}, {1, -32768}}, {}, {0, 0, 0}},
        {"stick right and back", {{0, 32767}, {1, 32767}}, {}, {65535, 65535, 0}},
        {"stick half right", {{0, 16384}}, {}, {49152, 32768, 0}},
        {"d-pad left and up",
         {},
         {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP},
         {0, 0, 0}},
        {"d-pad right and down over a stick held the other way",
         {{0, -20000}, {1, -20000}},
         {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
         {65535, 65535, 0}},
        {"south jumps", {}, {SDL_CONTROLLER_BUTTON_A}, {32768, 32768, 1}},
        {"east is the cheat modifier", {}, {SDL_CONTROLLER_BUTTON_B}, {32768, 32768, 2}},
        {"west and north are no run buttons",
         {},
         {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_A},
         {32768, 32768, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case plugs in a new pad, which is removed when the loop body ends. The reading is
        // taken without a pump, so readJoystick must see the pad's current state directly.
        VirtualPad pad;
        ASSERT_TRUE(pad.plugged()) << SDL_GetError();
        for (const auto& [axis, value] : c.axes) {
            pad.axis(axis, value);
        }
        for (const int button : c.buttons) {
            pad.button(button, true);
        }
        EXPECT_EQ(read(), c.expected);
    }
}

// setRunOn picks the mapping. In a run only Start (Pause) and Back (Escape) hold keys down. On the
// screens A is the left mouse button plus Enter, B is Escape, Back adds PadBack to Escape, and the
// d-pad left and right give the arrow keys, while up gives none of the watched keys.
TEST_F(GamepadTest, ButtonsAreKeysStartAndBackAlwaysFaceButtonsAndDpadOnlyOnTheScreens) {
    struct Case {
        int button;
        bool inRun;
        std::vector<int> down; // the keys the button holds down
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_START, true, {vk::Pause}},
        {SDL_CONTROLLER_BUTTON_BACK, true, {vk::Escape}},
        {SDL_CONTROLLER_BUTTON_A, true, {}},
        {SDL_CONTROLLER_BUTTON_B, true, {}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, true, {}},
        {SDL_CONTROLLER_BUTTON_START, false, {vk::Pause}},
        {SDL_CONTROLLER_BUTTON_BACK, false, {vk::Escape, vk::PadBack}},
        {SDL_CONTROLLER_BUTTON_A, false, {vk::LeftButton, vk::Enter}},
        {SDL_CONTROLLER_BUTTON_B, false, {vk::Escape}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, false, {vk::Left}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false, {vk::Right}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, false, {}},
    };
    // Every watched key not listed for a case must stay up, so a button holding a wrong extra key
    // fails.
    const int watched[] = {vk::Pause, vk::Escape, vk::LeftButton, vk::Enter,  vk::Left,
                           vk::Right, vk::Up,     vk::Space,      vk::PadBack};
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    pump();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << SDL_GameControllerGetStringForButton(
                                                 static_cast<SDL_GameControllerButton>(c.button))
                                          << (c.inRun ? " in a run" : " on the screens"));
        platform.setRunOn(c.inRun);
        pad.button(c.button, true);
        pump();
        for (const int vk : watched) {
            const bool expected = std::find(c.down.begin(), c.down.end(), vk) != c.down.end();
            EXPECT_EQ(keyDown(platform.keyState(vk)), expected) << "key " << vk;
        }
        // Let go, the key is up, and its press still counts once.
        pad.button(c.button, false);
        pump();
        for (const int vk : c.down) {
            EXPECT_FALSE(keyDown(platform.keyState(vk))) << "key " << vk;
        }
    }
    // Leaves the platform out of run mode once the cases are done.
    platform.setRunOn(false);
}

// The player's bindings move Jump to Y and Pause to the left shoulder, so A and Start lose those
// roles. RunScope keeps the platform in run mode until the end of the test.
TEST_F(GamepadTest, ThePlayersJumpAndPauseButtonsActInARun) {
    KeyBindings keys;
    ASSERT_EQ(keys.bindPad(PadAction::Jump, SDL_CONTROLLER_BUTTON_Y).refusal, BindRefusal::None);
    ASSERT_EQ(keys.bindPad(PadAction::Pause, SDL_CONTROLLER_BUTTON_LEFTSHOULDER).refusal,
              BindRefusal::None);
    platform.setKeyBindings(keys);
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    pump();
    const SdlPlatform::RunScope run(platform);
    JoystickReading reading;
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pump();
    ASSERT_TRUE(platform.readJoystick(reading));
    EXPECT_EQ(reading.buttons & 1U, 0U) << "A no longer jumps";
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    pad.button(SDL_CONTROLLER_BUTTON_Y, true);
    pump();
    ASSERT_TRUE(platform.readJoystick(reading));
    EXPECT_EQ(reading.buttons & 1U, 1U) << "Y jumps";
    pad.button(SDL_CONTROLLER_BUTTON_Y, false);
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    pump();
    EXPECT_FALSE(keyDown(platform.keyState(vk::Pause))) << "Start no longer pauses";
    pad.button(SDL_CONTROLLER_BUTTON_START, false);
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    pump();
    EXPECT_TRUE(keyDown(platform.keyState(vk::Pause)));
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    pump();
    // After the left shoulder, the last button let go, is taken once, nothing is left and -1 comes
    // back.
    EXPECT_EQ(platform.takePadButton(), SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(platform.takePadButton(), -1);
}

TEST_F(GamepadTest, ATapBetweenTwoQueriesStillPausesOnce) {
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    pump();
    const SdlPlatform::RunScope run(platform);
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    pump();
    pad.button(SDL_CONTROLLER_BUTTON_START, false);
    pump();
    // Down and up between two queries leave only the pressed bit, so the first query reads 1 and
    // the second 0.
    EXPECT_EQ(platform.keyState(vk::Pause), 1);
    EXPECT_EQ(platform.keyState(vk::Pause), 0);
}

TEST_F(GamepadTest, APadPulledOutInARunReadsAsTheRunsCentreWithNoButton) {
    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->plugged()) << SDL_GetError();
    // The player rests the stick a little off centre when the run starts.
    pad->axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);
    // The run takes the stick's position at its start as its centre: 3000 right gives x = 32768 +
    // 3000 = 35768.
    const SdlPlatform::RunScope run(platform);
    const JoystickReading centre = read();
    EXPECT_EQ(centre, (JoystickReading{35768, 32768, 0}));
    pad->axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad->button(SDL_CONTROLLER_BUTTON_B, true);
    pad->button(SDL_CONTROLLER_BUTTON_START, true);
    pump();
    // Full left still reads 0 rather than being shifted by the centre. The 2 is the east button's
    // bit.
    EXPECT_EQ(read(), (JoystickReading{0, 32768, 2}));
    EXPECT_TRUE(keyDown(platform.keyState(vk::Pause)));
    pad->unplug();
    // Read over and over: not the last deflection, and no button held on.
    EXPECT_EQ(read(), centre);
    EXPECT_EQ(read(), centre);
    EXPECT_FALSE(keyDown(platform.keyState(vk::Pause)));
}

// Outside a run a pulled pad means no joystick, and the reading keeps its earlier values.
TEST_F(GamepadTest, APadPulledOutOutsideARunIsNoJoystick) {
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    read();
    pad.unplug();
    JoystickReading reading{1, 2, 3};
    EXPECT_FALSE(platform.readJoystick(reading));
    EXPECT_EQ(reading, (JoystickReading{1, 2, 3}));
    // Without any device a run reads no joystick either, as before there were pads.
    const SdlPlatform::RunScope run(platform);
    // In a run with no device there is no centre to report, so readJoystick still returns false.
    EXPECT_FALSE(platform.readJoystick(reading));
}

TEST_F(GamepadTest, PadsPluggedInLaterAreTakenAndTheNextRunCentresOnTheNewOne) {
    JoystickReading reading;
    EXPECT_FALSE(platform.readJoystick(reading));
    {
        VirtualPad first;
        ASSERT_TRUE(first.plugged()) << SDL_GetError();
        first.button(SDL_CONTROLLER_BUTTON_A, true);
        EXPECT_EQ(read(), (JoystickReading{32768, 32768, 1}));
    }
    // Once the first pad is destroyed there is no joystick until another one is plugged in.
    EXPECT_FALSE(platform.readJoystick(reading));
    VirtualPad second;
    ASSERT_TRUE(second.plugged()) << SDL_GetError();
    second.axis(SDL_CONTROLLER_AXIS_LEFTY, -12000);
    const SdlPlatform::RunScope run(platform);
    const JoystickReading centre = read();
    // The new pad is read without any pump. Its stick held at -12000 when the run starts becomes
    // the centre: 32768 - 12000 = 20768.
    EXPECT_EQ(centre, (JoystickReading{32768, 20768, 0}));
    // And its buttons are keys.
    second.button(SDL_CONTROLLER_BUTTON_BACK, true);
    pump();
    EXPECT_TRUE(keyDown(platform.keyState(vk::Escape)));
    second.unplug();
    EXPECT_EQ(read(), centre);
}

TEST_F(GamepadTest, AJoystickWithoutAMappingIsReadRawAndAPadTakesOver) {
    // VirtualPad(false) plugs in a joystick SDL has no controller mapping for, as the
    // SDL_IsGameController check confirms.
    VirtualPad stick(false);
    ASSERT_TRUE(stick.plugged()) << SDL_GetError();
    ASSERT_EQ(SDL_IsGameController(0), SDL_FALSE);
    stick.axis(0, -32768);
    stick.axis(1, 32767);
    stick.button(1, true);
    stick.button(2, true);
    // Raw axes 0 and 1 are read like the pad's stick, and raw button 1 sets the bit of value 2.
    EXPECT_EQ(read(), (JoystickReading{0, 65535, 2})); // the third button is not read
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    // Once a mapped pad is plugged in, the reading comes from it, not from the raw joystick.
    EXPECT_EQ(read(), (JoystickReading{32768, 32768, 1}));
}

TEST_F(GamepadTest, OnTheScreensThePadMovesThePointerAcrossInASecondUntilTheMouseMoves) {
    std::uint32_t clock = 1000;
    // The injected clock lets the test choose exactly how much time passes between pointer
    // updates.
    platform.setPointerClock([&clock] { return clock; });
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    pump();
    const MousePosition mouse = platform.mousePosition();
    // Without a window the pointer moves in 640 x 480 pixels.
    const auto hold = [&](int ms) {
        // Each 25 ms step pumps events and asks for the position, so the pointer is moved in small
        // time slices.
        for (int t = 0; t < ms; t += 25) {
            clock += 25;
            pump();
            platform.mousePosition();
        }
        return platform.mousePosition();
    };
    // A stick resting in its dead zone leaves the mouse in charge.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 6000);
    // 6000 lies inside the dead zone, so after half a second the pointer is exactly where the
    // mouse left it.
    MousePosition p = hold(500);
    EXPECT_EQ(p.x, mouse.x);
    EXPECT_EQ(p.y, mouse.y);
    // Full right for a quarter second: a quarter of the width.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    p = hold(250);
    // Full deflection crosses the 640-pixel width in one second, so 250 ms gives 640 * 250 / 1000
    // = 160 pixels.
    EXPECT_EQ(p.x, mouse.x + 160);
    EXPECT_EQ(p.y, mouse.y);
    // Down with the stick for a second: the whole height, and no further.
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    p = hold(1000);
    EXPECT_EQ(p.x, mouse.x + 160);
    // A full second down would cover all 480 rows. The pointer stops at the last row, 479.
    EXPECT_EQ(p.y, 479);
    // A long gap between two questions is no leap.
    clock += 5000;
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pump();
    EXPECT_GE(platform.mousePosition().y, 479 - 30);
    // In a run the stick steers the runner, not the pointer.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    p = platform.mousePosition();
    {
        // Inside the scope the d-pad held left for half a second leaves x unchanged.
        const SdlPlatform::RunScope run(platform);
        pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
        const MousePosition inRun = hold(500);
        EXPECT_EQ(inRun.x, p.x);
    }
    // The mouse moved: it has the pointer again.
    SDL_Event motion{};
    // A mouse motion event gives control back to the mouse, and the position returns to the
    // mouse's own x.
    motion.type = SDL_MOUSEMOTION;
    SDL_PushEvent(&motion);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    pump();
    EXPECT_EQ(platform.mousePosition().x, mouse.x);
}

// The user's mapping file goes under the XDG config folder when that is set and not empty.
// Otherwise it goes under the home folder's .config, and with neither the path is empty.
TEST(GamepadMappings, TheUsersFileLivesInTheConfigFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/cfg", "/home/p", "/x/cfg/tarvel/gamecontrollerdb.txt"},
        {nullptr, "/home/p", "/home/p/.config/tarvel/gamecontrollerdb.txt"},
        {"", "/home/p", "/home/p/.config/tarvel/gamecontrollerdb.txt"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(userMappingFile(c.xdg, c.home).string(), c.expected)
            << (c.xdg ? c.xdg : "(none)") << " " << (c.home ? c.home : "(none)");
    }
}

} // namespace
} // namespace tarvel
