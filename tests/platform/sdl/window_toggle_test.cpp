// Alt+Enter on the SDL platform: it switches the window through the pump and answers one lost
// display afterwards; the game never sees it as Enter, neither in the key state nor typed.

#include "platform/key_codes.h"
#include "platform/sdl/sdl_platform.h"
#include "support/test_platform.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvel {
namespace {

using testing::pushKey;

TEST(WindowToggle, AltEnterSwitchesOnceAndNeverReachesTheGameAsEnter) {
    SdlPlatform platform;
    ASSERT_TRUE(platform.started()) << SDL_GetError();
    int toggles = 0;
    platform.setWindowToggle([&toggles] { ++toggles; });
    std::u32string typed;
    platform.pumpMessages(typed);
    platform.keyState(vk::Enter);

    const struct {
        const char* name;
        SDL_Keycode key;
        SDL_Scancode scancode;
        Uint16 mod;
        int toggles;
    } cases[] = {
        {"left Alt and Return", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, 1},
        {"right Alt (AltGr) and Return", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RALT, 1},
        {"Alt and the keypad's Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_LALT, 1},
        {"Alt, Shift and Return", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT | KMOD_LSHIFT, 1},
        {"Return alone", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 0},
        {"Ctrl and Return", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, 0},
        {"Alt and Space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LALT, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toggles = 0;
        typed.clear();
        const bool isEnter = c.key != SDLK_SPACE;
        pushKey(c.key, c.scancode, true, false, c.mod);
        // Held: the repeats switch nothing more.
        pushKey(c.key, c.scancode, true, true, c.mod);
        pushKey(c.key, c.scancode, true, true, c.mod);
        // Before the pump the window is as it was, and nothing says it changed.
        EXPECT_EQ(toggles, 0);
        EXPECT_FALSE(platform.displayLost());
        const bool enterDown = platform.keyState(vk::Enter) != 0;
        platform.pumpMessages(typed);
        EXPECT_EQ(toggles, c.toggles);
        EXPECT_EQ(enterDown, isEnter && c.toggles == 0);
        EXPECT_EQ(typed.find(U'\r') != std::u32string::npos, isEnter && c.toggles == 0);
        // One lost display after the switch, so that the game sets its pictures up again.
        EXPECT_EQ(platform.displayLost(), c.toggles == 1);
        EXPECT_FALSE(platform.displayLost());
        pushKey(c.key, c.scancode, false, false, c.mod);
        platform.pumpMessages(typed);
        EXPECT_EQ(platform.keyState(vk::Enter), 0);
        EXPECT_EQ(toggles, c.toggles);
    }
}

// Enter held when Alt comes: its release still lets it go, so it does not stick.
TEST(WindowToggle, EnterHeldBeforeAltIsReleased) {
    SdlPlatform platform;
    ASSERT_TRUE(platform.started()) << SDL_GetError();
    pushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    EXPECT_NE(platform.keyState(vk::Enter), 0);
    pushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, false, false, KMOD_LALT);
    EXPECT_EQ(platform.keyState(vk::Enter), 0);
}

} // namespace
} // namespace tarvel
