/*
 * Tests for the face classes, which reach the per-user settings stores without being given a path.
 * The fixture points XDG_CONFIG_HOME at a fresh temporary folder and opens the "Tarvel" and
 * "WEXA2003" stores there, so DisplayModeSettings, GhostSettings, PlayerSettings and MusicSettings
 * must land in those same stores. Each case clears the sections it touches, seeds raw strings
 * through a store, runs a step through a face object, and then compares what the face reads with
 * what the store holds. Faces are built fresh for each check, so a value only counts once it has
 * gone through the store.
 */
#include "platform/stored_settings.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvel {
namespace {

using testing::ScopedEnv;
using testing::TempFolder;
using Entries = std::vector<std::pair<std::string, std::string>>;

// The faces go to the user's stores under the names the game and tunewick have always used.
class StoredSettingsTest : public ::testing::Test {
  protected:
    // Declared first so the folder exists before the variable and the stores use it. Members are
    // destroyed in reverse order, so the old environment is put back before the folder is removed.
    TempFolder home;
    ScopedEnv xdg{"XDG_CONFIG_HOME", home.path().c_str()};
    // The game's own choices (display, window, ghost, player) are checked against this store.
    SettingsStore tarvel{home.path(), "Tarvel"};
    // The music face uses this second store, as MusicPath in section "Settings" shows.
    SettingsStore wexa{home.path(), "WEXA2003"};
};

// Table-driven: for each case the DisplayMode section is rebuilt from `before`, `step` runs on a
// new face, and both the store and the face must then hold `after`.
TEST_F(StoredSettingsTest, DisplayModesKeepTheirSectionAndKeys) {
    // A stored list as the store keeps it: a heading under the key " ", then the modes, then
    // "Default".
    const Entries oldList = {
        {" ", "Erlaubte Grafikmodi"}, {"mode1", "640x480, 16 Bit"}, {"Default", "640x480, 16 Bit"}};
    const struct {
        const char* name;
        Entries before;
        std::function<void(DisplayModeSettings&)> step;
        Entries after;
        std::string defaultMode;
        bool hasModeList;
    } cases[] = {
        {"nothing stored", {}, [](DisplayModeSettings&) {}, {}, "", false},
        {"an old list", oldList, [](DisplayModeSettings&) {}, oldList, "640x480, 16 Bit", true},
        {"a new list drops the old one and its default",
         oldList,
         [](DisplayModeSettings& s) {
             // Starting a list drops every stored mode and the "Default" entry but keeps the
             // heading, as the expected entries below show.
             s.startModeList();
             // The number becomes the key suffix with no padding: 2 gives "mode2" and 11 gives
             // "mode11". The order of the entries follows the order of the calls.
             s.addMode(2, "800x600, 32 Bit");
             s.addMode(11, "1024x768, 16 Bit");
         },
         {{" ", "Erlaubte Grafikmodi"},
          {"mode2", "800x600, 32 Bit"},
          {"mode11", "1024x768, 16 Bit"}},
         "",
         true},
        {"a default goes after the list",
         {{" ", "Erlaubte Grafikmodi"}, {"mode1", "640x480, 16 Bit"}},
         [](DisplayModeSettings& s) { s.setDefaultMode("640x480, 16 Bit"); },
         oldList,
         "640x480, 16 Bit",
         true},
    };
    // Each case deletes the section first, so entries from the case before cannot leak into the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tarvel.deleteSection("DisplayMode");
        for (const auto& [key, value] : c.before) {
            ASSERT_TRUE(tarvel.set("DisplayMode", key, value));
        }
        DisplayModeSettings settings;
        c.step(settings);
        // Checked while `settings` is still alive, so every call must write through to the store
        // at once rather than on destruction.
        EXPECT_EQ(tarvel.entries("DisplayMode"), c.after);
        EXPECT_EQ(settings.entries(), c.after);
        // An empty string stands for "no Default entry", as in the first and third cases.
        EXPECT_EQ(settings.defaultMode(), c.defaultMode);
        EXPECT_EQ(settings.hasModeList(), c.hasModeList);
    }
}

// Only the exact keys " " and "Default" are excluded, and the match is case-sensitive: "default"
// and even an empty key count as modes.
TEST_F(StoredSettingsTest, OnlyTheHeadingAndTheDefaultAreNoModes) {
    for (const auto& [key, isMode] : std::vector<std::pair<std::string, bool>>{
             {" ", false}, {"Default", false}, {"mode1", true}, {"default", true}, {"", true}}) {
        EXPECT_EQ(DisplayModeSettings::isMode(key), isMode) << '"' << key << '"';
    }
}

// A yes-or-no choice of section "Window": what was stored under its key, a step, what the
// choice reads then and what the section holds.
struct ChoiceCase {
    const char* name;
    const char* stored; // nullptr: nothing stored
    std::function<void(DisplayModeSettings&)> step;
    bool chosen;
    Entries after;
};

// Runs one table for a single key of section "Window", reading the choice through the given member
// pointer of DisplayModeSettings.
class WindowChoiceTest : public StoredSettingsTest {
  protected:
    void check(const char* key, bool (DisplayModeSettings::*read)() const,
               const std::vector<ChoiceCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Both sections are cleared because a step may start a mode list, and the choice must
            // survive that without ending up among the modes.
            tarvel.deleteSection("Window");
            tarvel.deleteSection("DisplayMode");
            if (c.stored != nullptr) {
                ASSERT_TRUE(tarvel.set("Window", key, c.stored));
            }
            DisplayModeSettings settings;
            c.step(settings);
            // Calls the chosen reader through the member-function pointer.
            EXPECT_EQ((settings.*read)(), c.chosen);
            EXPECT_EQ(tarvel.entries("Window"), c.after);
            // The choice is no entry of the mode list.
            for (const auto& [entry, value] : settings.entries()) {
                // The key must never appear in DisplayMode entries, so the choice stays out of the
                // mode list.
                EXPECT_NE(entry, key);
            }
        }
    }
};

// The window choice lives beside the modes: a store from before it means the full screen, and
// a new mode list leaves it alone.
TEST_F(WindowChoiceTest, WindowChoiceIsWindowedOfWindow) {
    const auto none = [](DisplayModeSettings&) {};
    // Only the exact string "1" reads as windowed. Absent, "0" or anything else ("yes") means full
    // screen, and setWindowed writes "1" or "0".
    check("Windowed", &DisplayModeSettings::windowed,
          {
              {"an old store", nullptr, none, false, {}},
              {"a window stored", "1", none, true, {{"Windowed", "1"}}},
              {"the full screen stored", "0", none, false, {{"Windowed", "0"}}},
              {"anything but 1 is the full screen", "yes", none, false, {{"Windowed", "yes"}}},
              {"a window chosen",
               nullptr,
               [](DisplayModeSettings& s) { s.setWindowed(true); },
               true,
               {{"Windowed", "1"}}},
              {"the full screen chosen",
               "1",
               [](DisplayModeSettings& s) { s.setWindowed(false); },
               false,
               {{"Windowed", "0"}}},
              {"a new mode list keeps it",
               "1",
               [](DisplayModeSettings& s) {
                   // The mode list lives in section DisplayMode, so this step leaves the stored
                   // "1" in Window untouched.
                   s.startModeList();
                   s.addMode(1, "640x480, 32 Bit");
                   s.setDefaultMode("640x480, 32 Bit");
               },
               true,
               {{"Windowed", "1"}}},
          });
}

// The scale beside the window choice: a store from before it means the smooth fit.
TEST_F(WindowChoiceTest, ScaleChoiceIsScaleOfWindow) {
    const auto none = [](DisplayModeSettings&) {};
    // Only the exact lowercase "scharf" reads as sharp, so "Scharf" is the smooth fit.
    // setSharpScale writes "scharf" or "weich".
    check("Scale", &DisplayModeSettings::sharpScale,
          {
              {"an old store", nullptr, none, false, {}},
              {"the sharp scale stored", "scharf", none, true, {{"Scale", "scharf"}}},
              {"anything else is the smooth fit", "Scharf", none, false, {{"Scale", "Scharf"}}},
              {"the sharp scale chosen",
               nullptr,
               [](DisplayModeSettings& s) { s.setSharpScale(true); },
               true,
               {{"Scale", "scharf"}}},
              {"the smooth fit chosen",
               "scharf",
               [](DisplayModeSettings& s) { s.setSharpScale(false); },
               false,
               {{"Scale", "weich"}}},
              {"the window choice keeps it",
               "scharf",
               [](DisplayModeSettings& s) { s.setWindowed(true); },
               true,
               {{"Scale", "scharf"}, {"Windowed", "1"}}},
          });
}

// Only a stored "0" hides the ghost. An absent key or any other text means shown.
TEST_F(StoredSettingsTest, GhostChoiceIsShownOfGhost) {
    const struct {
        const char* name;
        const char* stored; // nullptr: nothing stored
        std::optional<bool> chosen;
        bool shown;
        Entries after;
    } cases[] = {
        {"an old store means shown", nullptr, std::nullopt, true, {}},
        {"switched off", "0", std::nullopt, false, {{"Shown", "0"}}},
        {"anything but 0 is shown", "no", std::nullopt, true, {{"Shown", "no"}}},
        {"switched off by the player", nullptr, false, false, {{"Shown", "0"}}},
        {"switched on again", "0", true, true, {{"Shown", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tarvel.deleteSection("Ghost");
        if (c.stored != nullptr) {
            ASSERT_TRUE(tarvel.set("Ghost", "Shown", c.stored));
        }
        if (c.chosen) {
            // One temporary face writes and a second temporary face reads, so the choice must
            // persist through the store and not in the object. setShown returns true when the
            // write succeeds.
            EXPECT_TRUE(GhostSettings().setShown(*c.chosen));
        }
        EXPECT_EQ(GhostSettings().shown(), c.shown);
        EXPECT_EQ(tarvel.entries("Ghost"), c.after);
        // A section of its own: the display's sections stay as they are.
        EXPECT_TRUE(tarvel.entries("Window").empty());
    }
}

// Each case stores one raw string and reads it back through a fresh PlayerSettings; any refused
// value must fall back to that choice's default.
TEST_F(StoredSettingsTest, ThePlayersChoicesReadBadValuesAsTheirDefaults) {
    const struct {
        const char* section;
        const char* key;
        const char* stored;
        std::function<std::string(const PlayerSettings&)> read;
        std::string expected;
    } cases[] = {
        {"Sound", "MusicVolume", "40", [](auto& p) { return std::to_string(p.musicVolume()); },
         "40"},
        {"Sound", "MusicVolume", "0", [](auto& p) { return std::to_string(p.musicVolume()); }, "0"},
        {"Sound", "MusicVolume", "45", [](auto& p) { return std::to_string(p.musicVolume()); },
         "100"},
        {"Sound", "EffectsVolume", "110", [](auto& p) { return std::to_string(p.effectsVolume()); },
         "100"},
        {"Sound", "EffectsVolume", "-10", [](auto& p) { return std::to_string(p.effectsVolume()); },
         "100"},
        {"Sound", "EffectsVolume", " 30", [](auto& p) { return std::to_string(p.effectsVolume()); },
         "100"},
        {"Screen", "Timer", "1", [](auto& p) { return std::to_string(p.timer()); }, "1"},
        {"Screen", "Timer", "yes", [](auto& p) { return std::to_string(p.timer()); }, "0"},
        {"Screen", "ColourAid", "2", [](auto& p) { return std::to_string(p.colourAid()); }, "0"},
        {"Screen", "Language", "en",
         [](auto& p) { return std::to_string(static_cast<int>(p.language())); }, "2"},
        {"Screen", "Language", "fr",
         [](auto& p) { return std::to_string(static_cast<int>(p.language())); }, "0"},
        {"Keys", "Jump", "J",
         [](auto& p) { return std::string(keyId(p.keys().key(Action::Jump))); }, "J"},
        {"Keys", "Jump", "Escape",
         [](auto& p) { return std::string(keyId(p.keys().key(Action::Jump))); }, "Space"},
        {"Keys", "Jump", "Hyper",
         [](auto& p) { return std::string(keyId(p.keys().key(Action::Jump))); }, "Space"},
        // Jump on Up while Up keeps its arrow: two actions on one key, the game's own keys.
        {"Keys", "Jump", "Up",
         [](auto& p) { return std::string(keyId(p.keys().key(Action::Jump))); }, "Space"},
        {"Keys", "PadJump", "y",
         [](auto& p) { return std::string(padButtonId(p.keys().padButton(PadAction::Jump))); },
         "y"},
        {"Keys", "PadJump", "back",
         [](auto& p) { return std::string(padButtonId(p.keys().padButton(PadAction::Jump))); },
         "a"},
    };
    // Clearing the section before each set leaves the seeded key as that section's only entry.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        tarvel.deleteSection(c.section);
        ASSERT_TRUE(tarvel.set(c.section, c.key, c.stored));
        // A temporary PlayerSettings reads the store afresh for every case.
        EXPECT_EQ(c.read(PlayerSettings()), c.expected);
    }
}

// The store is a JSON file at <home>/Tarvel/settings.json. Here a number, an array, a bool, null
// and objects stand where strings are expected, and every choice must read as its default.
TEST_F(StoredSettingsTest, ThePlayersChoicesSurviveAFileOfWrongTypes) {
    std::filesystem::create_directories(home.path() / "Tarvel");
    // Even "MusicVolume": 40, a value that is valid as text, is refused as a bare number: the
    // reader expects strings.
    testing::writeFile(home.path() / "Tarvel" / "settings.json",
                       R"({"Sound": {"MusicVolume": 40, "EffectsVolume": [10]},
                          "Screen": {"Timer": true, "Language": null},
                          "Keys": {"Jump": {"key": "J"}, "Up": 87}})");
    const PlayerSettings player;
    EXPECT_EQ(player.musicVolume(), 100);
    EXPECT_EQ(player.effectsVolume(), 100);
    EXPECT_FALSE(player.timer());
    EXPECT_EQ(player.language(), PlayerSettings::LanguageChoice::Automatic);
    EXPECT_TRUE(player.keys().isDefault());
}

// Writes through one face and checks both a fresh PlayerSettings and the raw store strings.
TEST_F(StoredSettingsTest, ThePlayersChoicesAreWrittenAsTheyAreRead) {
    PlayerSettings player;
    KeyBindings keys;
    ASSERT_EQ(keys.bind(Action::Jump, 'J').refusal, BindRefusal::None);
    // Pad button 3 is written as the id "y", as the later get shows.
    ASSERT_EQ(keys.bindPad(PadAction::Pause, 3).refusal, BindRefusal::None);
    EXPECT_TRUE(player.setKeys(keys));
    EXPECT_TRUE(player.setMusicVolume(0));
    // A refused volume returns false and writes nothing, so the get with fallback "none" returns
    // "none".
    EXPECT_FALSE(player.setEffectsVolume(55));
    EXPECT_TRUE(player.setLanguage(PlayerSettings::LanguageChoice::German));
    EXPECT_EQ(PlayerSettings().keys(), keys);
    EXPECT_EQ(tarvel.get("Keys", "Jump"), "J");
    EXPECT_EQ(tarvel.get("Keys", "PadPause"), "y");
    EXPECT_EQ(tarvel.get("Sound", "MusicVolume"), "0");
    EXPECT_EQ(tarvel.get("Sound", "EffectsVolume", "none"), "none");
    EXPECT_EQ(tarvel.get("Screen", "Language"), "de");
    // languageOf resolves a choice against a given system language: a stored German wins, and
    // Automatic yields the fallback passed in.
    EXPECT_EQ(languageOf(PlayerSettings().language(), Language::English), Language::German);
    EXPECT_EQ(languageOf(PlayerSettings::LanguageChoice::Automatic, Language::English),
              Language::English);
}

// Absent means an empty string. The same object sees a value set through the store afterwards, so
// it reads the store on every call and keeps no copy.
TEST_F(StoredSettingsTest, MusicFolderIsTheMusicPathOfSettings) {
    MusicSettings music;
    EXPECT_EQ(music.musicFolder(), "");
    ASSERT_TRUE(wexa.set("Settings", "MusicPath", "/home/u/Musik"));
    EXPECT_EQ(music.musicFolder(), "/home/u/Musik");
    // The text is stored as given. "none" has no special meaning here.
    EXPECT_TRUE(music.setMusicFolder("none"));
    EXPECT_EQ(wexa.entries("Settings"), (Entries{{"MusicPath", "none"}}));
}

} // namespace
} // namespace tarvel
