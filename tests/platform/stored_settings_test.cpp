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
    TempFolder home;
    ScopedEnv xdg{"XDG_CONFIG_HOME", home.path().c_str()};
    SettingsStore tarvel{home.path(), "Tarvel"};
    SettingsStore wexa{home.path(), "WEXA2003"};
};

TEST_F(StoredSettingsTest, DisplayModesKeepTheirSectionAndKeys) {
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
             s.startModeList();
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tarvel.deleteSection("DisplayMode");
        for (const auto& [key, value] : c.before) {
            ASSERT_TRUE(tarvel.set("DisplayMode", key, value));
        }
        DisplayModeSettings settings;
        c.step(settings);
        EXPECT_EQ(tarvel.entries("DisplayMode"), c.after);
        EXPECT_EQ(settings.entries(), c.after);
        EXPECT_EQ(settings.defaultMode(), c.defaultMode);
        EXPECT_EQ(settings.hasModeList(), c.hasModeList);
    }
}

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

class WindowChoiceTest : public StoredSettingsTest {
  protected:
    void check(const char* key, bool (DisplayModeSettings::*read)() const,
               const std::vector<ChoiceCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            tarvel.deleteSection("Window");
            tarvel.deleteSection("DisplayMode");
            if (c.stored != nullptr) {
                ASSERT_TRUE(tarvel.set("Window", key, c.stored));
            }
            DisplayModeSettings settings;
            c.step(settings);
            EXPECT_EQ((settings.*read)(), c.chosen);
            EXPECT_EQ(tarvel.entries("Window"), c.after);
            // The choice is no entry of the mode list.
            for (const auto& [entry, value] : settings.entries()) {
                EXPECT_NE(entry, key);
            }
        }
    }
};

// The window choice lives beside the modes: a store from before it means the full screen, and
// a new mode list leaves it alone.
TEST_F(WindowChoiceTest, WindowChoiceIsWindowedOfWindow) {
    const auto none = [](DisplayModeSettings&) {};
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
            EXPECT_TRUE(GhostSettings().setShown(*c.chosen));
        }
        EXPECT_EQ(GhostSettings().shown(), c.shown);
        EXPECT_EQ(tarvel.entries("Ghost"), c.after);
        // A section of its own: the display's sections stay as they are.
        EXPECT_TRUE(tarvel.entries("Window").empty());
    }
}

TEST_F(StoredSettingsTest, MusicFolderIsTheMusicPathOfSettings) {
    MusicSettings music;
    EXPECT_EQ(music.musicFolder(), "");
    ASSERT_TRUE(wexa.set("Settings", "MusicPath", "/home/u/Musik"));
    EXPECT_EQ(music.musicFolder(), "/home/u/Musik");
    EXPECT_TRUE(music.setMusicFolder("none"));
    EXPECT_EQ(wexa.entries("Settings"), (Entries{{"MusicPath", "none"}}));
}

} // namespace
} // namespace tarvel
