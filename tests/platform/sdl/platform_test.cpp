// The SDL platform: key state from events (also without a message pump), typed characters in
// order, the mouse button, display loss, quit requests, the clock, clipboard and joystick.

#include "platform/key_codes.h"
#include "platform/quit_signal.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_platform.h"
#include "support/test_platform.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace tarvel {
namespace {

using testing::pushKey;
using testing::pushMouseButton;
using testing::pushText;
using testing::pushWindowEvent;

// keyState packs two facts: the high bit is set while the key is held, the low bit once for a
// press not yet read. So a first query after a press gives down-and-pressed, the next only down,
// and a tap between queries gives 1.
constexpr std::int16_t kDownAndPressed = static_cast<std::int16_t>(0x8001);
constexpr std::int16_t kDown = static_cast<std::int16_t>(0x8000);

class SdlPlatformTest : public ::testing::Test {
  protected:
    // Pumps once and reads every code from 0 to 255, so that presses latched by events SDL queued
    // at start-up are consumed before each test begins.
    void SetUp() override {
        ASSERT_TRUE(platform.started()) << SDL_GetError();
        std::u32string ignored;
        platform.pumpMessages(ignored);
        for (int vk = 0; vk < 256; ++vk) {
            platform.keyState(vk);
        }
    }
    SdlPlatform platform;
};

// keyState takes in pending SDL events itself, so pushed events are seen without calling
// pumpMessages.
TEST_F(SdlPlatformTest, KeyEventsReachTheQueryWithoutAMessagePump) {
    pushKey(SDLK_UP, SDL_SCANCODE_UP, true);
    EXPECT_EQ(platform.keyState(vk::Up), kDownAndPressed);
    EXPECT_EQ(platform.keyState(vk::Up), kDown);
    // Auto-repeat while held is no new press.
    pushKey(SDLK_UP, SDL_SCANCODE_UP, true, true);
    EXPECT_EQ(platform.keyState(vk::Up), kDown);
    pushKey(SDLK_UP, SDL_SCANCODE_UP, false);
    EXPECT_EQ(platform.keyState(vk::Up), 0);
    // A tap between two queries still counts once.
    pushKey(SDLK_PAUSE, SDL_SCANCODE_PAUSE, true);
    pushKey(SDLK_PAUSE, SDL_SCANCODE_PAUSE, false);
    EXPECT_EQ(platform.keyState(vk::Pause), 1);
    EXPECT_EQ(platform.keyState(vk::Pause), 0);
}

TEST_F(SdlPlatformTest, EitherCtrlKeyHoldsTheOneCtrlCodeUntilBothAreUp) {
    pushKey(SDLK_LCTRL, SDL_SCANCODE_LCTRL, true);
    pushKey(SDLK_RCTRL, SDL_SCANCODE_RCTRL, true);
    pushKey(SDLK_LCTRL, SDL_SCANCODE_LCTRL, false);
    EXPECT_EQ(platform.keyState(vk::Control), kDownAndPressed);
    pushKey(SDLK_RCTRL, SDL_SCANCODE_RCTRL, false);
    EXPECT_EQ(platform.keyState(vk::Control), 0);
}

// During a run, a bound key reads as the game's key for its action: Jump's key as vk::Space, and
// the console key as Home while the console is closed and End once it is open. The key itself and
// unbound keys read as nothing; outside a run every key reads as itself.
TEST_F(SdlPlatformTest, InThePlayersRunTheBoundKeyIsTheGameKeyAndTheScreensSeeTheKeyItself) {
    KeyBindings keys;
    ASSERT_EQ(keys.bind(Action::Jump, 'J').refusal, BindRefusal::None);
    ASSERT_EQ(keys.bind(Action::Console, vk::F1 + 4).refusal, BindRefusal::None);
    platform.setKeyBindings(keys);
    {
        const SdlPlatform::RunScope run(platform);
        pushKey(SDLK_j, SDL_SCANCODE_J, true);
        pushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, true);
        EXPECT_EQ(platform.keyState(vk::Space), kDownAndPressed) << "J jumps";
        EXPECT_EQ(platform.keyState('J'), 0);
        pushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, false);
        EXPECT_EQ(platform.keyState(vk::Space), kDown) << "Space is nothing now; J still held";
        // Let go after the run ended: the release still lets go of the key its press meant.
    }
    // The release is matched to what the press meant, so vk::Space goes up even though the run is
    // over and J alone would now mean J.
    pushKey(SDLK_j, SDL_SCANCODE_J, false);
    EXPECT_EQ(platform.keyState(vk::Space), 0);
    EXPECT_EQ(platform.keyState('J'), 0);
    // On the screens J is J.
    pushKey(SDLK_j, SDL_SCANCODE_J, true);
    EXPECT_EQ(platform.keyState('J'), kDownAndPressed);
    pushKey(SDLK_j, SDL_SCANCODE_J, false);
    {
        // F5 opens the console, and closes it once the run says it is open.
        const SdlPlatform::RunScope run(platform);
        pushKey(SDLK_F5, SDL_SCANCODE_F5, true);
        pushKey(SDLK_F5, SDL_SCANCODE_F5, false);
        EXPECT_EQ(platform.keyState(vk::Home), 1);
        platform.tellConsoleOpen(true);
        pushKey(SDLK_F5, SDL_SCANCODE_F5, true);
        pushKey(SDLK_F5, SDL_SCANCODE_F5, false);
        EXPECT_EQ(platform.keyState(vk::End), 1);
        EXPECT_EQ(platform.keyState(vk::Home), 0);
    }
    {
        // A watched replay's viewer reads the keys themselves.
        const SdlPlatform::RunScope watching(platform, false);
        pushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, true);
        pushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, false);
        EXPECT_EQ(platform.keyState(vk::Space), 1);
    }
}

TEST_F(SdlPlatformTest, LosingTheFocusReleasesEveryKey) {
    pushKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT, true);
    pushMouseButton(true);
    // Losing focus drops held keys, the mouse button and their unread presses, which is why both
    // read 0 rather than 1.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(platform.keyState(vk::Right), 0);
    EXPECT_EQ(platform.keyState(vk::LeftButton), 0);
}

TEST_F(SdlPlatformTest, LeftMouseButtonIsCodeOne) {
    pushMouseButton(true);
    EXPECT_EQ(platform.keyState(vk::LeftButton), kDownAndPressed);
    pushMouseButton(false);
    EXPECT_EQ(platform.keyState(vk::LeftButton), 0);
}

TEST_F(SdlPlatformTest, TypedCharactersArriveInEventOrderWithEnterAndBackspace) {
    pushText("a");
    pushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    pushText("\xC3\xBC=1");
    pushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true);
    pushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, false);
    // pumpMessages appends to what typed already holds, in event order. Return adds a carriage
    // return and Backspace a backspace character, and key releases add nothing.
    std::u32string typed = U"x";
    platform.pumpMessages(typed);
    EXPECT_EQ(typed, U"xa\r\u00FC=1\b");
    // Key state was kept all the same.
    EXPECT_EQ(platform.keyState(vk::Enter), kDownAndPressed);
}

TEST_F(SdlPlatformTest, MinimisedOrHiddenWindowIsALostDisplayUntilRestored) {
    EXPECT_FALSE(platform.displayLost());
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(platform.displayLost());
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(platform.displayLost());
    pushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    EXPECT_TRUE(platform.displayLost());
    pushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    EXPECT_FALSE(platform.displayLost());
}

// Not on the fixture: each case needs a fresh platform and a cleared quit flag. The reset after
// the loop keeps a raised signal from reaching later tests.
TEST(SdlPlatformQuit, TheWindowsCloseBoxSdlsQuitAndTheSignalsAreAQuitRequest) {
    struct Case {
        const char* what;
        std::function<void()> request;
    };
    const Case cases[] = {
        {"close box", [] { pushWindowEvent(SDL_WINDOWEVENT_CLOSE); }},
        {"SDL_QUIT",
         [] {
             SDL_Event e{};
             e.type = SDL_QUIT;
             SDL_PushEvent(&e);
         }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"SIGINT", [] { std::raise(SIGINT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quitsignal::reset();
        // The platform is built after the reset, so whatever it sets up for signals starts from a
        // cleared flag.
        SdlPlatform platform;
        ASSERT_TRUE(platform.started()) << SDL_GetError();
        std::u32string ignored;
        platform.pumpMessages(ignored);
        EXPECT_FALSE(platform.quitRequested());
        c.request();
        EXPECT_TRUE(platform.quitRequested());
        // Still there at the next question: every loop on the way out sees it.
        platform.pumpMessages(ignored);
        EXPECT_TRUE(platform.quitRequested());
    }
    quitsignal::reset();
}

TEST_F(SdlPlatformTest, ClockIsSdlsMillisecondTicks) {
    // The clock is bracketed by two SDL tick readings taken just before and after it.
    const Uint32 before = SDL_GetTicks();
    const std::int32_t clock = platform.msclock();
    const Uint32 after = SDL_GetTicks();
    EXPECT_GE(clock, static_cast<std::int32_t>(before));
    EXPECT_LE(clock, static_cast<std::int32_t>(after));
}

TEST_F(SdlPlatformTest, ClipboardRoundTrip) {
    platform.setClipboardText("Give Me Power!");
    EXPECT_EQ(platform.clipboardText(), "Give Me Power!");
}

TEST_F(SdlPlatformTest, JoystickAxesAndFirstTwoButtons) {
    JoystickReading reading{1, 2, 3};
    // With no joystick present, readJoystick fails and leaves reading as it was.
    if (SDL_NumJoysticks() == 0) {
        EXPECT_FALSE(platform.readJoystick(reading));
        EXPECT_EQ(reading.x, 1); // left as it was
    }
    // A virtual stick with 2 axes, 3 buttons and no hats; it is detached at the end so later tests
    // start without it.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 3, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* virtualStick = SDL_JoystickOpen(index);
    ASSERT_NE(virtualStick, nullptr);
    SDL_JoystickSetVirtualAxis(virtualStick, 0, -32768);
    SDL_JoystickSetVirtualAxis(virtualStick, 1, 32767);
    SDL_JoystickSetVirtualButton(virtualStick, 1, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(virtualStick, 2, SDL_PRESSED);
    ASSERT_TRUE(platform.readJoystick(reading));
    // Axes shift by 32768 into 0 to 65535: -32768 reads 0 and 32767 reads 65535.
    EXPECT_EQ(reading.x, 0);
    EXPECT_EQ(reading.y, 65535);
    // buttons is a bit mask of buttons 0 and 1: button 1 pressed sets bit 1, giving 2, and button
    // 2 is dropped.
    EXPECT_EQ(reading.buttons, 2u); // the third button is not read
    SDL_JoystickClose(virtualStick);
    SDL_JoystickDetachVirtual(index);
}

TEST(SdlKeys, KeysTheGameAsksAbout) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        int vk;
    };
    const Case cases[] = {
        {SDLK_LEFT, SDL_SCANCODE_LEFT, vk::Left},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, vk::Down},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, vk::Space},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, vk::Shift},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, vk::Control},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, vk::Escape},
        {SDLK_PAUSE, SDL_SCANCODE_PAUSE, vk::Pause},
        {SDLK_HOME, SDL_SCANCODE_HOME, vk::Home},
        {SDLK_END, SDL_SCANCODE_END, vk::End},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, vk::PageUp},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, vk::PageDown},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, vk::Enter},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, vk::Backspace},
        {SDLK_0, SDL_SCANCODE_0, 48},
        {SDLK_7, SDL_SCANCODE_7, 55},
        // Digits by position: a layout whose digit row types other characters.
        {SDLK_AMPERSAND, SDL_SCANCODE_1, 49},
        {SDLK_a, SDL_SCANCODE_A, 65},
        // Letters by the layout: "z" where the layout has it.
        {SDLK_z, SDL_SCANCODE_Y, 90},
        {SDLK_F1, SDL_SCANCODE_F1, vk::F1},
        {SDLK_F2, SDL_SCANCODE_F2, vk::F2},
        // Any other key a player may bind: F3, the keypad, the keys beside the letters by
        // their place ("ö" on a German keyboard is the semicolon's key).
        {SDLK_F3, SDL_SCANCODE_F3, vk::F1 + 2},
        {SDLK_F12, SDL_SCANCODE_F12, vk::F12},
        {SDLK_KP_1, SDL_SCANCODE_KP_1, vk::Keypad0 + 1},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, vk::Keypad0},
        {SDLK_TAB, SDL_SCANCODE_TAB, vk::Tab},
        {SDLK_RALT, SDL_SCANCODE_RALT, vk::Alt},
        {0xF6, SDL_SCANCODE_SEMICOLON, vk::Semicolon},
        {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 0},
    };
    // SDL_GetKeyName in the message names the failing row. The table shows that unlisted keys such
    // as the application key map to 0.
    for (const Case& c : cases) {
        SDL_Keysym key{};
        key.sym = c.sym;
        key.scancode = c.scancode;
        EXPECT_EQ(virtualKey(key), c.vk) << SDL_GetKeyName(c.sym);
    }
}

TEST(SdlKeys, Utf8Decoding) {
    struct Case {
        const char* text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E4\u20AC\U0001F600"},
        {"a\xFFz", U"a\uFFFDz"},     // a byte that starts nothing
        {"\xC3z", U"\uFFFDz"},       // a sequence cut short resumes at the next byte
        {"\xC0\xAF", U"\uFFFD"},     // overlong
        {"\xED\xA0\x80", U"\uFFFD"}, // surrogate
        {"\xE2\x82", U"\uFFFD"},     // ends in the middle
    };
    // A malformed sequence yields one replacement character, not one per byte, and decoding goes
    // on after it.
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.text;
    }
}

} // namespace
} // namespace tarvel
