// The start screen: its hot zones, highlights and clicks, the release wait after a sub-screen,
// and the end entry that stores the mode in force.

#include "screens_fixture.h"

#include <map>
#include <ostream>

namespace tarvel {
namespace {

// The start screen with its sub-screens replaced by probes that note the visit.
class ProbeScreens : public Screens {
  public:
    using Screens::Screens;
    void selectlevel() override { visit("selectlevel"); }
    void settings() override { visit("settings"); }
    void options() override { visit("options"); }
    void infoscreen() override { visit("infoscreen"); }

    std::vector<std::string> visits;
    std::function<void()> onVisit;

  private:
    void visit(const char* name) {
        visits.emplace_back(name);
        if (onVisit) {
            onVisit();
        }
    }
};

class MainScreenTest : public ScreensTest {
  protected:
    ProbeScreens screens{state, platform, drawing, effects, displayModes(), host};
};

// The highlight copy of each entry in the 640 x 480 mode.
std::string highlight(int top, int row) {
    return "stretch Worksurf 100 " + std::to_string(top + 100) + " 740 " +
           std::to_string(top + 150) + " Start 0 " + std::to_string(row) + " 640 " +
           std::to_string(row + 50) + " plain";
}

struct ClickCase {
    int x;
    int y;
    const char* entry; // the sub-screen entered, "end", or "" for none
    friend void PrintTo(const ClickCase& c, std::ostream* os) {
        *os << "(" << c.x << ", " << c.y << ") -> \"" << c.entry << "\"";
    }
};

class MainScreenClick : public MainScreenTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MainScreenClick, EntersTheBandUnderThePointer) {
    const ClickCase& c = GetParam();
    const std::string entry = c.entry;
    const std::map<std::string, std::string> highlights = {
        {"selectlevel", highlight(200, 480)},
        {"settings", highlight(250, 530)},
        {"end", highlight(300, 580)},
        {"infoscreen", highlight(400, 630)},
    };

    // One pass with the button up, the click, then the end entry to leave.
    platform.pointAt(c.x, c.y);
    platform.pressKey(1, vk::LeftButton);
    platform.releaseKey(2, vk::LeftButton);
    platform.at(4, [&] {
        platform.pointAt(320, 325);
        platform.hold(vk::LeftButton);
    });
    screens.mainscreen();

    const std::vector<std::string> expectedVisits = entry.empty() || entry == "end"
                                                        ? std::vector<std::string>{}
                                                        : std::vector<std::string>{entry};
    EXPECT_EQ(screens.visits, expectedVisits);
    // The first click plays wherever it lands; the end entry returns at the first.
    EXPECT_EQ(sounds.clicks(), entry == "end" ? 1 : 2);
    EXPECT_EQ(store.get("DisplayMode", "Default"), "640x480, 16 Bit");

    // The pass before the click highlights the band under the pointer, or none.
    std::vector<std::string> bands;
    for (const std::string& call : drawing.calls) {
        if (call == "flip") {
            break;
        }
        if (call.starts_with("stretch Worksurf") && call.find(" Start 0 0 ") == std::string::npos &&
            call.find(" Start ") != std::string::npos) {
            bands.push_back(call);
        }
    }
    if (entry.empty()) {
        EXPECT_TRUE(bands.empty());
    } else {
        EXPECT_EQ(bands, std::vector<std::string>{highlights.at(entry)});
    }
}

// The horizontal position plays no part; rows 250 and 300 and 350 to 400 belong to no entry.
INSTANTIATE_TEST_SUITE_P(
    HotZones, MainScreenClick,
    ::testing::Values(ClickCase{320, 199, ""}, ClickCase{320, 200, ""},
                      ClickCase{320, 201, "selectlevel"}, ClickCase{0, 225, "selectlevel"},
                      ClickCase{639, 249, "selectlevel"}, ClickCase{320, 250, ""},
                      ClickCase{320, 251, "settings"}, ClickCase{320, 299, "settings"},
                      ClickCase{320, 300, ""}, ClickCase{320, 301, "end"}, ClickCase{5, 349, "end"},
                      ClickCase{320, 350, ""}, ClickCase{320, 375, ""}, ClickCase{320, 400, ""},
                      ClickCase{320, 401, "infoscreen"}, ClickCase{320, 449, "infoscreen"},
                      ClickCase{320, 450, ""}));

TEST_F(MainScreenTest, OnePassIn800x600FollowsTheRectangleRule) {
    state.mode = DisplayMode{800, 600, 32};
    // Pixel (400, 281) is the virtual (320, 224.8), taken as (320, 225): the start band.
    platform.pointAt(400, 281);
    platform.at(1, [&] {
        platform.pointAt(400, 406);
        platform.hold(vk::LeftButton);
    });
    screens.mainscreen();

    std::vector<std::string> firstPass;
    for (const std::string& call : drawing.calls) {
        firstPass.push_back(call);
        if (call == "flip") {
            break;
        }
    }
    const std::vector<std::string> expected = {
        "stretch Worksurf 100 100 900 700 Start 0 0 640 480 plain",
        // The 50-unit band at 200 runs from row 350 to 412 (412.5 to even).
        "stretch Worksurf 100 350 900 412 Start 0 480 640 530 plain",
        // Pointer from (288, 193) virtual: 460, 341.25 and 80 x 80 pixels.
        "stretch Worksurf 460 341 540 421 Tiles 256 64 320 128 keyed",
        "copy Backbuffer 0 0 Worksurf 100 100 900 700 plain",
        "flip",
    };
    EXPECT_EQ(firstPass, expected);
    EXPECT_EQ(store.get("DisplayMode", "Default"), "800x600, 32 Bit");
}

TEST_F(MainScreenTest, EndStoresTheModeInForceAfterAChangeBehindTheSettings) {
    store.set("DisplayMode", "Default", "640x480, 16 Bit");
    screens.onVisit = [&] {
        state.mode = DisplayMode{1024, 768, 16};
        platform.letGo(vk::LeftButton);
    };
    platform.pointAt(320, 275);
    platform.hold(vk::LeftButton);
    platform.at(3, [&] {
        // Virtual 325 in the new mode.
        platform.pointAt(512, 520);
        platform.hold(vk::LeftButton);
    });
    screens.mainscreen();
    EXPECT_EQ(screens.visits, std::vector<std::string>{"settings"});
    EXPECT_EQ(store.get("DisplayMode", "Default"), "1024x768, 16 Bit");
}

TEST_F(MainScreenTest, AfterASubScreenNothingIsDrawnUntilTheButtonIsLetGo) {
    // The info screen is left with a click that stays held for five pumps.
    std::size_t callsAtReturn = 0;
    std::size_t callsAtRelease = 0;
    screens.onVisit = [&] {
        callsAtReturn = drawing.calls.size();
        const int release = platform.frame() + 5;
        platform.at(release, [&] {
            platform.letGo(vk::LeftButton);
            callsAtRelease = drawing.calls.size();
        });
        platform.at(release + 3, [&] {
            platform.pointAt(320, 325);
            platform.hold(vk::LeftButton);
        });
    };
    platform.pointAt(320, 425);
    platform.hold(vk::LeftButton);
    screens.mainscreen();

    // Held over the info band the whole time, yet entered once.
    EXPECT_EQ(screens.visits, std::vector<std::string>{"infoscreen"});
    EXPECT_EQ(sounds.clicks(), 2);
    // Nothing was drawn while the button was held; passes resumed once it was up.
    EXPECT_EQ(callsAtRelease, callsAtReturn);
    EXPECT_FALSE(recorded("flip", callsAtRelease).empty());
}

} // namespace
} // namespace tarvel
