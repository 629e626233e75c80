// The info screen: the release wait that pumps nothing, and the three keys that close it.

#include "screens_fixture.h"

#include <algorithm>

namespace tarvel {
namespace {

class InfoScreenTest : public ScreensTest {
  protected:
    Screens screens{state, platform, drawing, effects, displayModes(), host};
};

TEST_F(InfoScreenTest, WaitsForEveryKeyThatOpenedItWithoutPumping) {
    for (const int held : {vk::LeftButton, vk::Space, vk::Escape}) {
        SCOPED_TRACE(held);
        host.pumps = 0;
        drawing.calls.clear();
        platform.hold(held);
        long queriesAtRelease = 0;
        int pumpsAtRelease = -1;
        std::size_t callsAtRelease = 0;
        platform.queries = 0;
        platform.onQuery = [&](int) {
            if (platform.queries == 300) {
                pumpsAtRelease = host.pumps;
                callsAtRelease = drawing.calls.size();
                queriesAtRelease = platform.queries;
                platform.letGo(held);
            }
        };
        platform.at(platform.frame() + 3, [this] { platform.tap(vk::Escape); });
        screens.infoscreen();
        platform.onQuery = nullptr;

        ASSERT_EQ(queriesAtRelease, 300);
        // No message pump and no drawing while the key was held.
        EXPECT_EQ(pumpsAtRelease, 0);
        EXPECT_EQ(callsAtRelease, 0u);
        EXPECT_EQ(drawing.calls.front(), "stretch Worksurf 100 100 740 580 Info 0 0 640 480 plain");
    }
}

// With the colour aid the picture's four floor swatches carry their marks from the tile sheet,
// over the picture and under the pointer; without it the picture is drawn alone.
TEST_F(InfoScreenTest, TheColourAidPutsItsMarksOnTheFloorSwatches) {
    const std::vector<std::string> marks = {
        "stretch Worksurf 128 256 150 278 Tiles 384 64 448 128 keyed", // green: fast
        "stretch Worksurf 468 256 490 278 Tiles 448 64 512 128 keyed", // blue: slow
        "stretch Worksurf 128 286 150 308 Tiles 512 64 576 128 keyed", // black: slippery
        "stretch Worksurf 468 286 490 308 Tiles 320 64 384 128 keyed", // red: deadly
    };
    for (const bool aid : {false, true}) {
        SCOPED_TRACE(aid);
        state.settings.colourAid = aid;
        drawing.calls.clear();
        platform.at(platform.frame() + 2, [this] { platform.tap(vk::Escape); });
        screens.infoscreen();
        // The first pass: the picture, the marks, the pointer.
        const std::vector<std::string> drawn = drawing.callsStartingWith("stretch Worksurf");
        const auto pointer = std::find_if(drawn.begin(), drawn.end(), [](const std::string& c) {
            return c.find("Tiles 256 64 320 128") != std::string::npos;
        });
        ASSERT_NE(pointer, drawn.end());
        ASSERT_NE(pointer, drawn.begin());
        EXPECT_EQ(drawn.front(), "stretch Worksurf 100 100 740 580 Info 0 0 640 480 plain");
        EXPECT_EQ(std::vector<std::string>(drawn.begin() + 1, pointer),
                  aid ? marks : std::vector<std::string>{});
    }
}

struct KeyCase {
    int key;
    bool closes;
};

class InfoScreenKeys : public InfoScreenTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(InfoScreenKeys, OnlyTheLeftButtonSpaceOrEscClose) {
    const KeyCase& c = GetParam();
    platform.at(2, [this, &c] { platform.tap(c.key); });
    platform.at(6, [this] { platform.tap(vk::Escape); });
    screens.infoscreen();
    // Keys are asked right after each frame's pump.
    EXPECT_EQ(drawing.flips, c.closes ? 2 : 6);
}

INSTANTIATE_TEST_SUITE_P(Keys, InfoScreenKeys,
                         ::testing::Values(KeyCase{vk::LeftButton, true}, KeyCase{vk::Space, true},
                                           KeyCase{vk::Escape, true}, KeyCase{vk::Enter, false},
                                           KeyCase{2, false} /* right button */,
                                           KeyCase{vk::Right, false}));

TEST_F(InfoScreenTest, NamesThePlayersKeysBelowThePictureOnlyWhenTheyAreTheirOwn) {
    const auto keyLines = [this] {
        std::string lines;
        for (const std::string& call : recorded("smalltext ")) {
            lines += call + "\n";
        }
        return lines;
    };
    platform.at(platform.frame() + 3, [this] { platform.tap(vk::Escape); });
    screens.infoscreen();
    EXPECT_EQ(keyLines(), "") << "the picture names the game's own keys";

    store.set("Keys", "Pause", "P");
    Screens own{state, platform, drawing, effects, displayModes(), host};
    drawing.calls.clear();
    platform.at(platform.frame() + 3, [this] { platform.tap(vk::Escape); });
    own.infoscreen();
    EXPECT_NE(keyLines().find("Pause: P"), std::string::npos) << keyLines();
}

} // namespace
} // namespace tarvel
