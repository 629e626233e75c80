// The level keys: Page Up and Page Down ask for the previous or next level.

#include "game/level_keys.h"
#include "platform/key_codes.h"
#include "platform/scripted_platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tarvel {
namespace {

class LevelKeysTest : public ::testing::Test {
  protected:
    // One frame's level keys, then the flip.
    void frame() {
        levelKeys(settings, platform);
        platform.nextFrame();
    }

    // Down now, up again after the next flip.
    void tap(int vk) {
        platform.keys().keyDown(vk);
        platform.releaseKey(platform.frame() + 1, vk);
    }

    RunSettings settings;
    ScriptedPlatform platform;
};

TEST_F(LevelKeysTest, LevelKeysWorkOnlyWhenSwitchedOn) {
    const struct {
        bool levelkeys;
        std::vector<int> keys;
        std::int16_t levelstep;
    } cases[] = {
        {true, {vk::PageDown}, 1},
        {true, {vk::PageUp}, -1},
        {true, {vk::PageUp, vk::PageDown}, 1},
        {false, {vk::PageUp}, 0},
        {false, {vk::PageDown}, 0},
    };
    for (const auto& c : cases) {
        settings.levelkeys = c.levelkeys;
        settings.levelstep = 0;
        for (const int key : c.keys) {
            tap(key);
        }
        frame();
        EXPECT_EQ(settings.levelstep, c.levelstep);
        frame();
    }
}

TEST_F(LevelKeysTest, PressWhileLevelKeysOffIsNotActedOnLater) {
    tap(vk::PageDown);
    frame();
    settings.levelkeys = true;
    frame();
    EXPECT_EQ(settings.levelstep, 0);
}

} // namespace
} // namespace tarvel
