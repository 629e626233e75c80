// Every screen between runs: a click or a key tapped between two passes (down and up before the
// screen asks) still acts, a held key still acts once per step, and a quit request leaves the
// screen at once, storing nothing.

#include "screens_fixture.h"

#include <ostream>

namespace tarvel {
namespace {

// The start screen with probes for the sub-screens, as in the start screen's own tests.
class ProbeScreens : public Screens {
  public:
    using Screens::Screens;
    void selectlevel() override {
        visits.emplace_back("selectlevel");
        Screens::selectlevel();
    }
    void options() override {
        visits.emplace_back("options");
        Screens::options();
    }
    void infoscreen() override {
        visits.emplace_back("infoscreen");
        Screens::infoscreen();
    }
    std::vector<std::string> visits;
};

class QuitAndTapTest : public ScreensTest {
  protected:
    QuitAndTapTest() {
        host.names = catalogueOf(3);
        store.set("DisplayMode", " ", "Erlaubte Grafikmodi");
        store.set("DisplayMode", "mode1", "800x600, 32 Bit");
    }

    // Button down and up again within one frame: no pass sees it held.
    void tapBetweenPasses(int frame, int x, int y) {
        platform.at(frame, [this, x, y] {
            platform.pointAt(x, y);
            platform.hold(vk::LeftButton);
            platform.letGo(vk::LeftButton);
        });
    }
    void quitAt(int frame) {
        platform.at(frame, [this] { platform.quit = true; });
    }

    ProbeScreens screens{state, platform, drawing, effects, displayModes(), host};
};

struct TapCase {
    const char* name;
    void (Screens::*screen)();
    int x; // back-buffer pixels in the 640 x 480 mode
    int y;
    std::vector<std::string> hostCalls; // what the tap made the main form do
    std::int16_t levelindex;
    friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

class TapBetweenPasses : public QuitAndTapTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapBetweenPasses, ActsAsAClick) {
    const TapCase& c = GetParam();
    tapBetweenPasses(2, c.x, c.y);
    // Whatever the tap did, the screen is left by a quit request later on.
    quitAt(20);
    (screens.*c.screen)();
    EXPECT_EQ(sounds.clicks(), 1);
    EXPECT_EQ(host.calls, c.hostCalls);
    EXPECT_EQ(screens.levelindex, c.levelindex);
}

INSTANTIATE_TEST_SUITE_P(
    EveryScreen, TapBetweenPasses,
    ::testing::Values(
        TapCase{"start screen enters the level selection",
                &Screens::mainscreen,
                320,
                225,
                {"loadlevel "},
                0},
        TapCase{"carousel name plays the level",
                &Screens::selectlevel,
                320,
                225,
                {"loadlevel ", "loadlevel L0", "spiel"},
                0},
        TapCase{"carousel right arrow steps", &Screens::selectlevel, 600, 225, {"loadlevel "}, 1},
        TapCase{"options entry switches the mode",
                &Screens::options,
                20,
                160,
                {"SelectMode 800x600, 32 Bit"},
                0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(QuitAndTapTest, AHeldButtonStillActsOnce) {
    // Held over the carousel's right arrow for many passes: one step, one click.
    platform.at(2, [this] {
        platform.pointAt(600, 225);
        platform.hold(vk::LeftButton);
    });
    platform.at(12, [this] { platform.letGo(vk::LeftButton); });
    quitAt(30);
    screens.selectlevel();
    EXPECT_EQ(sounds.clicks(), 1);
    EXPECT_EQ(screens.levelindex, 1);
}

// A key down and up again within one frame, as a remote desktop or `xdotool key` sends it.
struct KeyTapCase {
    const char* name;
    void (Screens::*screen)();
    int slideFirst; // a key held from frame 1 to 2 (0: none), so the tap comes in the slide
    int key;
    std::vector<std::string> hostCalls;
    std::int16_t levelindex;
    bool leaves; // the tap left the screen (else the quit request later did)
    friend void PrintTo(const KeyTapCase& c, std::ostream* os) { *os << c.name; }
};

class KeyTapBetweenPasses : public QuitAndTapTest,
                            public ::testing::WithParamInterface<KeyTapCase> {};

TEST_P(KeyTapBetweenPasses, ActsAsAPress) {
    const KeyTapCase& c = GetParam();
    if (c.slideFirst != 0) {
        platform.at(1, [this, &c] { platform.hold(c.slideFirst); });
        platform.at(2, [this, &c] { platform.letGo(c.slideFirst); });
    }
    platform.at(4, [this, &c] {
        platform.hold(c.key);
        platform.letGo(c.key);
    });
    quitAt(40);
    (screens.*c.screen)();
    EXPECT_EQ(host.calls, c.hostCalls);
    EXPECT_EQ(screens.levelindex, c.levelindex);
    EXPECT_EQ(host.pumps < 40, c.leaves) << host.pumps << " pumps";
}

const std::string kCatalogue = "loadlevel ";

INSTANTIATE_TEST_SUITE_P(
    EveryKey, KeyTapBetweenPasses,
    ::testing::Values(
        KeyTapCase{
            "selection: Right steps", &Screens::selectlevel, 0, vk::Right, {kCatalogue}, 1, false},
        KeyTapCase{"selection: Left steps back",
                   &Screens::selectlevel,
                   0,
                   vk::Left,
                   {kCatalogue},
                   2,
                   false},
        // The run ends with the level step 0 (left with Esc), which leaves the selection.
        KeyTapCase{"selection: Enter plays",
                   &Screens::selectlevel,
                   0,
                   vk::Enter,
                   {kCatalogue, "loadlevel L0", "spiel"},
                   0,
                   true},
        KeyTapCase{"selection: F1 shows the solution",
                   &Screens::selectlevel,
                   0,
                   vk::F1,
                   {kCatalogue, "playSolution L0"},
                   0,
                   false},
        KeyTapCase{"selection: R shows the best run",
                   &Screens::selectlevel,
                   0,
                   vk::R,
                   {kCatalogue, "playBest L0"},
                   0,
                   false},
        KeyTapCase{
            "selection: Esc leaves", &Screens::selectlevel, 0, vk::Escape, {kCatalogue}, 0, true},
        KeyTapCase{"selection: Esc in the slide leaves",
                   &Screens::selectlevel,
                   vk::Right,
                   vk::Escape,
                   {kCatalogue},
                   1,
                   true},
        KeyTapCase{"info: Space leaves", &Screens::infoscreen, 0, vk::Space, {}, 0, true},
        KeyTapCase{"info: Esc leaves", &Screens::infoscreen, 0, vk::Escape, {}, 0, true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(QuitAndTapTest, AHeldArrowStillStepsOncePerSlide) {
    // 10 ms a pass, 2.2 s a slide: held for 5 s, Right steps at about 0, 2.2 and 4.4 s.
    host.names = catalogueOf(10);
    platform.at(1, [this] { platform.hold(vk::Right); });
    platform.at(500, [this] { platform.letGo(vk::Right); });
    quitAt(900);
    screens.selectlevel();
    EXPECT_EQ(screens.levelindex, 3);
}

TEST_F(QuitAndTapTest, AKeyPressedBeforeTheSelectionOpenedIsNotForIt) {
    // Enter and Right tapped on the start screen, which reads no keys, before START.
    platform.at(1, [this] {
        for (const int key : {vk::Enter, vk::Right}) {
            platform.hold(key);
            platform.letGo(key);
        }
    });
    tapBetweenPasses(3, 320, 225);
    quitAt(20);
    screens.mainscreen();
    EXPECT_EQ(host.calls, std::vector<std::string>{kCatalogue});
    EXPECT_EQ(screens.levelindex, 0);
}

struct QuitCase {
    const char* name;
    void (Screens::*screen)();
    int holdKey; // a key held down through the quit (0: none), so no release wait may trap it
    friend void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }
};

class QuitRequest : public QuitAndTapTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitRequest, LeavesTheScreenAndStoresNothing) {
    const QuitCase& c = GetParam();
    platform.pointAt(320, 300);
    if (c.holdKey != 0) {
        platform.hold(c.holdKey);
    }
    quitAt(5);
    // The info screen's release wait pumps no messages: there the request comes between queries,
    // as a signal does.
    platform.onQuery = [this](int) {
        if (platform.queries > 1000) {
            platform.quit = true;
        }
    };
    (screens.*c.screen)();
    EXPECT_LE(host.pumps, 6);
    EXPECT_LE(platform.queries, 1100);
    // The display mode is stored only through the end entry.
    EXPECT_EQ(store.get("DisplayMode", "Default", "none"), "none");
}

INSTANTIATE_TEST_SUITE_P(
    EveryScreen, QuitRequest,
    ::testing::Values(QuitCase{"start screen", &Screens::mainscreen, 0},
                      QuitCase{"level selection", &Screens::selectlevel, 0},
                      QuitCase{"level selection with the button held", &Screens::selectlevel,
                               vk::LeftButton},
                      QuitCase{"settings", &Screens::settings, 0},
                      QuitCase{"settings with the button held", &Screens::settings, vk::LeftButton},
                      QuitCase{"options", &Screens::options, 0},
                      QuitCase{"options with the button held", &Screens::options, vk::LeftButton},
                      QuitCase{"info", &Screens::infoscreen, 0},
                      QuitCase{"info with Escape held", &Screens::infoscreen, vk::Escape}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(QuitAndTapTest, QuitDuringASlideLeavesTheLevelSelection) {
    platform.at(2, [this] { platform.tap(vk::Right); });
    quitAt(4);
    screens.selectlevel();
    EXPECT_LE(host.pumps, 5);
    EXPECT_EQ(host.calls, std::vector<std::string>{"loadlevel "});
}

TEST_F(QuitAndTapTest, QuitInASubScreenAlsoLeavesTheStartScreen) {
    // START clicked, then the quit arrives in the level selection.
    tapBetweenPasses(1, 320, 225);
    quitAt(6);
    screens.mainscreen();
    EXPECT_EQ(screens.visits, std::vector<std::string>{"selectlevel"});
    EXPECT_LE(host.pumps, 8);
    EXPECT_EQ(store.get("DisplayMode", "Default", "none"), "none");
}

} // namespace
} // namespace tarvel
