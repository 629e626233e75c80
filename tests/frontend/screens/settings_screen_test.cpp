// The settings screen: every choice stored and in force at once, the prompt for a key or a pad
// button with its refusals, Esc and "Standard", and the language taken at the next screen.

#include "frontend/screens/settings_screen.h"
#include "screens_fixture.h"

#include <deque>

namespace tarvel {
namespace {

using Kind = SettingsScreen::RowKind;

class SettingsScreenTest : public ScreensTest {
  protected:
    ~SettingsScreenTest() override { setLanguage(Language::German); }

    using Step = std::function<void()>;

    // Runs the screen with a step every other pump, each once the tap before it was seen, so
    // that a release wait after a click never takes the next step's key; the last step should
    // leave it.
    void run(const std::deque<Step>& script) {
        std::deque<Step> steps;
        for (const Step& step : script) {
            steps.push_back(idle());
            steps.push_back(step);
        }
        host.onPump = [&] {
            if (steps.empty() || platform.tapPending()) {
                return;
            }
            steps.front()();
            steps.pop_front();
        };
        screens.settings();
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps left";
    }

    static std::size_t rowOf(Kind kind, std::size_t action = 0) {
        const auto& rows = SettingsScreen::rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].kind == kind && rows[i].action == action) {
                return i;
            }
        }
        ADD_FAILURE() << "no such row";
        return 0;
    }
    // A click on the row's label (the 640 x 480 mode: back-buffer pixels are virtual units).
    Step click(Kind kind, std::size_t action = 0) {
        return [this, kind, action] {
            const auto& row = SettingsScreen::rows()[rowOf(kind, action)];
            platform.pointAt(row.x + 20, row.y + 10);
            platform.tap(vk::LeftButton);
        };
    }
    Step clickAt(int x, int y) {
        return [this, x, y] {
            platform.pointAt(x, y);
            platform.tap(vk::LeftButton);
        };
    }
    Step key(int vk) {
        return [this, vk] { platform.tap(vk); };
    }
    Step pad(int button) {
        return [this, button] { host.padButton = button; };
    }
    Step leave() { return key(vk::Escape); }
    static Step idle() {
        return [] {};
    }

    // Every message the screen showed, in order.
    std::vector<std::string> messages() const {
        std::vector<std::string> found;
        for (const std::string& call : recorded("smalltext Worksurf 124 496 ")) {
            const std::string text = call.substr(std::string("smalltext Worksurf 124 496 ").size());
            if (found.empty() || found.back() != text) {
                found.push_back(text);
            }
        }
        return found;
    }

    PlayerSettings stored() const { return PlayerSettings(store); }

    Screens screens{state, platform, drawing, effects, displayModes(), host};
};

TEST_F(SettingsScreenTest, AKeyPressedAtThePromptIsBoundAndStored) {
    run({click(Kind::Key, 4), key('J'), leave()});
    EXPECT_EQ(store.get("Keys", "Jump"), "J");
    EXPECT_EQ(stored().keys().key(Action::Jump), 'J');
    const std::vector<std::string> expected = {"Taste drücken … Esc: abbrechen",
                                               "J ist jetzt Springen."};
    EXPECT_EQ(messages(), expected);
    // The main form was told, so the next run sees J as the jump.
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "playerSettingsChanged"),
              host.calls.end());
}

TEST_F(SettingsScreenTest, TheKeyPromptRefusesWhatIsTakenOrReservedAndEscCancels) {
    struct Case {
        const char* name;
        std::deque<Step> steps;
        std::string message; // the last one shown
    };
    const Case cases[] = {
        {"a key of another action",
         {click(Kind::Key, 4), key(vk::Up), leave()},
         "Pfeil hoch ist schon mit Schneller belegt."},
        {"Esc", {click(Kind::Key, 4), key(vk::Escape), leave()}, "Abgebrochen."},
        {"a click", {click(Kind::Key, 4), clickAt(600, 20), leave()}, "Abgebrochen."},
        {"the pad's B at a key prompt",
         {click(Kind::Key, 4), pad(padbutton::East), leave()},
         "Abgebrochen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.calls.clear();
        run(c.steps);
        EXPECT_EQ(store.get("Keys", "Jump", "none"), "none");
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back(), c.message);
    }
}

TEST_F(SettingsScreenTest, ThePadPromptTakesTheNextButtonAndRefusesBackAndTakenOnes) {
    struct Case {
        const char* name;
        int button;
        std::string padJump; // stored afterwards
        std::string message;
    };
    const Case cases[] = {
        {"Y", 3, "y", "Y ist jetzt Springen."},
        {"Start, the pause button", padbutton::Start, "none", "Start ist schon mit Pause belegt."},
        {"Back cancels", padbutton::Back, "none", "Abgebrochen."},
        {"the d-pad steers", 11, "none", "Steuerkreuz hoch lässt sich nicht belegen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.calls.clear();
        store.deleteSection("Keys");
        run({click(Kind::PadButton, 0), pad(c.button), leave()});
        EXPECT_EQ(store.get("Keys", "PadJump", "none"), c.padJump);
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back(), c.message);
    }
}

TEST_F(SettingsScreenTest, StandardBringsBackTheGamesOwnKeys) {
    run({click(Kind::Key, 4), key('J'), click(Kind::Key, 0), key('W'), click(Kind::Standard),
         leave()});
    EXPECT_TRUE(stored().keys().isDefault());
    EXPECT_EQ(store.get("Keys", "Jump"), "Space");
    EXPECT_EQ(store.get("Keys", "Up"), "Up");
}

TEST_F(SettingsScreenTest, TheArrowsWalkTheRowsAndChangeTheVolumes) {
    // Music is chosen first: Left three times; then down to the effects, Right once.
    run({key(vk::Left), key(vk::Left), key(vk::Left), key(vk::Down), key(vk::Left), key(vk::Right),
         key(vk::Right), leave()});
    EXPECT_EQ(stored().musicVolume(), 70);
    EXPECT_EQ(stored().effectsVolume(), 100);
    // Each move of the effects played the click as a sample; the music's none.
    EXPECT_EQ(sounds.clicks(), 3);
}

TEST_F(SettingsScreenTest, AClickOnAVolumeBarSetsItsVolume) {
    const auto& effects = SettingsScreen::rows()[rowOf(Kind::Effects)];
    struct Case {
        int dx; // from the bar's left end
        int volume;
    };
    const Case cases[] = {{0, 0}, {-3, 0}, {35, 50}, {70, 100}, {74, 100}, {2, 0}, {6, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        EXPECT_EQ(SettingsScreen::volumeAt(effects, effects.x + 150 + c.dx), c.volume);
    }
    EXPECT_FALSE(SettingsScreen::volumeAt(effects, effects.x + 150 - 10));
    EXPECT_FALSE(SettingsScreen::volumeAt(effects, effects.x + 150 + 90));

    run({clickAt(effects.x + 150, effects.y + 10), leave()});
    EXPECT_EQ(stored().effectsVolume(), 0);
}

TEST_F(SettingsScreenTest, EachSwitchIsStoredAndInForceAtOnce) {
    struct Case {
        Kind row;
        const char* section;
        const char* key;
        const char* value; // stored after one click
        std::function<bool()> inForce;
    };
    const Case cases[] = {
        {Kind::Ghost, "Ghost", "Shown", "0", [this] { return !state.settings.ghost; }},
        {Kind::Scale, "Window", "Scale", "scharf", [this] { return state.settings.sharpscale; }},
        {Kind::Timer, "Screen", "Timer", "1", [this] { return stored().timer(); }},
        {Kind::ColourAid, "Screen", "ColourAid", "1", [this] { return state.settings.colourAid; }},
        {Kind::Language, "Screen", "Language", "de", [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        run({click(c.row), leave()});
        EXPECT_EQ(store.get(c.section, c.key), c.value);
        EXPECT_TRUE(c.inForce());
    }
}

TEST_F(SettingsScreenTest, TheLanguageChangesWhenTheScreenIsLeft) {
    setLanguage(Language::German);
    // automatic -> Deutsch -> English; the screen speaks German until it is left.
    run({click(Kind::Language), click(Kind::Language), leave()});
    EXPECT_EQ(store.get("Screen", "Language"), "en");
    EXPECT_EQ(language(), Language::English);
    EXPECT_FALSE(recorded("initsurfaces").empty()) << "the artwork with words is made anew";
    EXPECT_FALSE(recorded("text Worksurf 124 210 Einstellungen").empty());
}

TEST_F(SettingsScreenTest, TheDisplayModesLieBehindTheSettings) {
    store.set("DisplayMode", " ", "Erlaubte Grafikmodi");
    store.set("DisplayMode", "mode1", "800x600, 32 Bit");
    // The options' cancel lies where the settings' "Zurück" does: back in the settings, then
    // out.
    run({click(Kind::DisplayModes), idle(), idle(), clickAt(300, 450), idle(), leave()});
    EXPECT_FALSE(recorded("text Worksurf 110 250 800x600, 32 Bit").empty());
    EXPECT_EQ(drawing.screens, std::vector<SurfaceId>{SurfaceId::Options});
    EXPECT_TRUE(host.calls.empty());
}

} // namespace
} // namespace tarvel
