// The level selection: the step after a run, the keys and clicks that step or play, the
// carousel slide and the index kept within the catalogue.

#include "recorded_frames.h"

#include <algorithm>
#include <ostream>
#include <set>

namespace tarvel {
namespace {

// The line that offers "Code eingeben", under every resting name.
const std::string kCodeLine = "smalltext Worksurf 205 536 C oder Klick hier: Code eingeben";

class SelectLevelTest : public RecordedFramesTest {
  protected:
    // The resting name in the 640 x 480 mode: virtual (105, 210).
    static std::string restingName(const std::string& name) {
        return "text Worksurf 205 310 " + name;
    }

    Screens screens{state, platform, drawing, effects, displayModes(), host};
};

struct RunCase {
    int count;
    int index;
    int levelstep;
    int expectedIndex;
    bool staysOpen;
    friend void PrintTo(const RunCase& c, std::ostream* os) {
        *os << c.count << " entries, index " << c.index << ", levelstep " << c.levelstep;
    }
};

class StepAfterARun : public SelectLevelTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(StepAfterARun, MovesTheSelectionOrEndsTheScreen) {
    const RunCase& c = GetParam();
    host.names = catalogueOf(c.count);
    screens.levelindex = static_cast<std::int16_t>(c.index);
    std::size_t callsAfterRun = 0;
    host.onSpiel = [&] {
        state.settings.levelstep = static_cast<std::int16_t>(c.levelstep);
        callsAfterRun = drawing.calls.size();
        platform.at(platform.frame() + 2, [&] { platform.tap(vk::Escape); });
    };
    // Pressed once the selection is open: a key pressed before it is not meant for it.
    platform.at(2, [&] { platform.tap(vk::Enter); });
    screens.selectlevel();

    EXPECT_EQ(screens.levelindex, c.expectedIndex);
    const std::vector<std::string> expectedCalls = {
        "loadlevel ", "loadlevel L" + std::to_string(c.index), "spiel"};
    EXPECT_EQ(host.calls, expectedCalls);
    const auto afterRun = recorded("text ", callsAfterRun);
    if (c.staysOpen) {
        ASSERT_FALSE(afterRun.empty());
        EXPECT_EQ(afterRun.front(), restingName("L" + std::to_string(c.expectedIndex)));
    } else {
        EXPECT_TRUE(recorded("flip", callsAfterRun).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StepAfterARun,
    ::testing::Values(RunCase{30, 29, 1, 0, true},   // a win at the end wraps to the first
                      RunCase{26, 10, 2, 12, true},  // the console's level command
                      RunCase{26, 0, -1, 25, true},  // "level=-1" at the first entry
                      RunCase{1, 0, 1, 0, false},    // one entry: a win ends the screen
                      RunCase{26, 5, 0, 5, false},   // Esc in the run
                      RunCase{26, 3, 26, 3, false},  // a step as long as the catalogue
                      RunCase{26, 3, -30, 25, false} // beyond it backwards: still in range
                      ));

struct KeyCase {
    int index;
    int key;
    int expectedIndex;
    friend void PrintTo(const KeyCase& c, std::ostream* os) {
        *os << "index " << c.index << ", key " << c.key;
    }
};

class ArrowKeys : public SelectLevelTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ArrowKeys, StepAndWrapAndTheIndexIsKeptForTheNextVisit) {
    const KeyCase& c = GetParam();
    host.names = catalogueOf(26);
    screens.levelindex = static_cast<std::int16_t>(c.index);
    // Shift and Ctrl skip the slide.
    platform.hold(vk::Shift);
    platform.hold(vk::Control);
    platform.at(2, [&] { platform.tap(c.key); });
    platform.at(3, [&] { platform.tap(vk::Escape); });
    screens.selectlevel();

    EXPECT_EQ(screens.levelindex, c.expectedIndex);
    const std::string expected = restingName("L" + std::to_string(c.expectedIndex));
    EXPECT_EQ(recorded("text ").back(), expected);
    EXPECT_TRUE(recorded("stretch Worksurf 100 300 740 350 Select 0 200 640 250").empty());

    // The next visit starts where this one ended.
    const std::size_t before = drawing.calls.size();
    platform.at(platform.frame() + 2, [&] { platform.tap(vk::Escape); });
    screens.selectlevel();
    EXPECT_EQ(recorded("text ", before).front(), expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, ArrowKeys,
                         ::testing::Values(KeyCase{0, vk::Left, 25}, KeyCase{25, vk::Right, 0},
                                           KeyCase{5, vk::Left, 4}, KeyCase{5, vk::Right, 6}));

struct ClickCase {
    int x;
    int y;
    const char* outcome; // "play", or the selected name afterwards
    friend void PrintTo(const ClickCase& c, std::ostream* os) {
        *os << "(" << c.x << ", " << c.y << ") -> " << c.outcome;
    }
};

class BandClick : public SelectLevelTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(BandClick, StepsOrPlaysOrOnlyClicks) {
    const ClickCase& c = GetParam();
    host.names = catalogueOf(26);
    screens.levelindex = 5;
    platform.hold(vk::Shift);
    platform.hold(vk::Control);
    platform.pointAt(c.x, c.y);
    host.onSpiel = [&] { state.settings.levelstep = 0; };
    platform.at(2, [&] { platform.tap(vk::LeftButton); });
    platform.at(6, [&] { platform.tap(vk::Escape); });
    screens.selectlevel();

    EXPECT_EQ(sounds.clicks(), 1);
    const std::string outcome = c.outcome;
    if (outcome == "play") {
        EXPECT_EQ(host.calls, (std::vector<std::string>{"loadlevel ", "loadlevel L5", "spiel"}));
    } else {
        EXPECT_EQ(host.calls, std::vector<std::string>{"loadlevel "});
        EXPECT_EQ("L" + std::to_string(screens.levelindex), outcome);
    }
}

// The symbols end at 100 and 540; those columns and the band's edges do nothing.
INSTANTIATE_TEST_SUITE_P(Clicks, BandClick,
                         ::testing::Values(ClickCase{99, 225, "L4"}, ClickCase{0, 201, "L4"},
                                           ClickCase{100, 225, "L5"}, ClickCase{101, 225, "play"},
                                           ClickCase{539, 225, "play"}, ClickCase{540, 225, "L5"},
                                           ClickCase{541, 225, "L6"}, ClickCase{639, 249, "L6"},
                                           ClickCase{320, 200, "L5"}, ClickCase{320, 250, "L5"}));

TEST_F(SelectLevelTest, ASlideMovesTheNamesAt200UnitsPerSecond) {
    struct Case {
        int key;
        std::int16_t expectedIndex;
        std::vector<std::string> firstFrame; // selected, previous, next
        std::string lastFrameSelected;
    };
    const Case cases[] = {
        {vk::Right,
         1,
         {"text Worksurf 645 310 L1", "text Worksurf 205 310 L0", "text Worksurf 1085 310 L2"},
         "text Worksurf 207 310 L1"},
        {vk::Left,
         25,
         {"text Worksurf -235 310 L25", "text Worksurf -675 310 L24", "text Worksurf 205 310 L0"},
         "text Worksurf 203 310 L25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        frames.clear();
        host.names = catalogueOf(26);
        screens.levelindex = 0;
        recordFrames();
        platform.at(platform.frame() + 2, [&] { platform.tap(c.key); });
        platform.at(platform.frame() + 300, [&] { platform.tap(vk::Escape); });
        screens.selectlevel();

        EXPECT_EQ(screens.levelindex, c.expectedIndex);
        std::vector<std::size_t> slide;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].texts.size() == 3) {
                slide.push_back(i);
            }
        }
        ASSERT_EQ(slide.size(), 220u); // 440 units, 2 units per 10-ms frame
        EXPECT_EQ(frames[slide.front()].texts, c.firstFrame);
        EXPECT_EQ(frames[slide.back()].texts.front(), c.lastFrameSelected);
        // At rest again 2.2 seconds after the slide's first frame, without a pass between.
        const Frame& resting = frames[slide.back() + 1];
        EXPECT_EQ(resting.texts,
                  (std::vector<std::string>{restingName(host.names[c.expectedIndex]), kCodeLine}));
        EXPECT_EQ(resting.clock - frames[slide.front()].clock, 2200);
    }
}

TEST_F(SelectLevelTest, EscDuringTheSlideLeavesAtOnce) {
    host.names = catalogueOf(26);
    platform.at(2, [&] { platform.tap(vk::Right); });
    // Held, never let go: a release wait would not end.
    platform.at(50, [&] { platform.hold(vk::Escape); });
    screens.selectlevel();
    EXPECT_EQ(host.pumps, 50);
    EXPECT_EQ(screens.levelindex, 1);
    // Left in the middle of the slide: 48 frames of 10 ms after its first, 344 units to go.
    const auto texts = recorded("text ");
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
              (std::vector<std::string>{"text Worksurf 549 310 L1", "text Worksurf 109 310 L0",
                                        "text Worksurf 989 310 L2"}));
}

TEST_F(SelectLevelTest, ABestTimeStandsUnderTheRestingNameOfALevelThatHasOne) {
    host.names = catalogueOf(3);
    host.bests["L1"] = GameTime::fromTenths(423.1);
    const std::string bestLine = "smalltext Worksurf 205 450 Bestzeit 0:42,31";
    recordFrames();
    // At rest on L0 (no record), then on L1 (a record), then on L2 (none again).
    platform.at(5, [&] { platform.tap(vk::Right); });
    platform.at(300, [&] { platform.tap(vk::Right); });
    platform.at(600, [&] { platform.tap(vk::Escape); });
    screens.selectlevel();

    std::set<std::string> restedOn;
    for (const Frame& frame : frames) {
        ASSERT_FALSE(frame.texts.empty());
        if (frame.texts.size() == 3 && frame.texts[2].starts_with("text ")) { // the slide
            EXPECT_EQ(std::count(frame.texts.begin(), frame.texts.end(), bestLine), 0);
            continue;
        }
        const std::string name = frame.texts.front().substr(restingName("").size());
        restedOn.insert(name);
        const std::vector<std::string> expected =
            name == "L1" ? std::vector<std::string>{restingName(name), bestLine, kCodeLine}
                         : std::vector<std::string>{restingName(name), kCodeLine};
        EXPECT_EQ(frame.texts, expected);
    }
    EXPECT_EQ(restedOn, (std::set<std::string>{"L0", "L1", "L2"}));
    // The names stay red after a best time drawn in its own colour.
    std::string colour;
    for (const std::string& call : drawing.calls) {
        if (call.starts_with("textcolor ")) {
            colour = call;
        } else if (call.starts_with("text Worksurf")) {
            EXPECT_EQ(colour, "textcolor Worksurf 255 0 0") << call;
        }
    }
}

TEST_F(SelectLevelTest, AnIndexBeyondAShrunkenCatalogueSelectsItsLastEntry) {
    host.names = catalogueOf(5);
    screens.levelindex = 20;
    platform.at(2, [&] { platform.tap(vk::Escape); });
    screens.selectlevel();
    EXPECT_EQ(screens.levelindex, 4);
    EXPECT_EQ(recorded("text ").front(), restingName("L4"));
}

TEST_F(SelectLevelTest, EnteringWaitsForTheClickThatOpenedIt) {
    host.names = catalogueOf(26);
    platform.pointAt(320, 225); // over the name: a click there would play
    platform.hold(vk::LeftButton);
    platform.releaseKey(4, vk::LeftButton);
    platform.at(6, [&] { platform.tap(vk::Escape); });
    screens.selectlevel();
    EXPECT_EQ(host.calls, std::vector<std::string>{"loadlevel "});
    EXPECT_EQ(sounds.clicks(), 0);
    // Red names, set on entry.
    EXPECT_EQ(recorded("textcolor ").front(), "textcolor Worksurf 255 0 0");
}

TEST_F(SelectLevelTest, NamesThePlayersKeysAtItsFoot) {
    host.names = catalogueOf(3);
    // Jump on J and the console on Tab, from the settings screen's store.
    store.set("Keys", "Jump", "J");
    store.set("Keys", "Console", "Tab");
    Screens own{state, platform, drawing, effects, displayModes(), host};
    recordFrames();
    platform.at(3, [&] { platform.tap(vk::Escape); });
    own.selectlevel();
    ASSERT_FALSE(frames.empty());
    std::string lines;
    for (const std::string& line : frames.front().keyLines) {
        lines += line + "\n";
    }
    EXPECT_NE(lines.find("Springen: J\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Konsole: Tab"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Links: Pfeil links"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("Leertaste"), std::string::npos) << lines;
}

} // namespace
} // namespace tarvel
