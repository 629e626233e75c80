// What the program takes from outside before it starts: the command line and the stored mode.

#include "frontend/start_options.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

TEST(StartOptions, CommandLineIsTheArgumentsJoinedByBlanks) {
    const char* none[] = {"tarvel"};
    const char* one[] = {"tarvel", "/config"};
    const char* split[] = {"tarvel", "Vorsicht", "Falle!"};
    const char* empty[] = {"tarvel", ""};
    EXPECT_EQ(joinCommandLine(1, none), "");
    EXPECT_EQ(joinCommandLine(2, one), "/config");
    EXPECT_EQ(joinCommandLine(3, split), "Vorsicht Falle!");
    EXPECT_EQ(joinCommandLine(2, empty), "");
}

TEST(StartOptions, StoredModeOrSixForty) {
    struct Case {
        const char* stored; // nullptr: nothing stored
        DisplayMode expected;
    };
    const Case cases[] = {
        {nullptr, {640, 480, 24}},           {"", {640, 480, 24}},
        {"800x600, 32 Bit", {800, 600, 32}}, {"1024x768, 16 Bit", {1024, 768, 16}},
        {"kein Modus", {640, 480, 24}},  // no "x": nothing to apply
        {"0x0, 16 Bit", {640, 480, 24}}, // no picture of no size
    };
    for (const Case& c : cases) {
        testing::TempFolder home;
        SettingsStore store(home.path(), "Tarvel");
        if (c.stored != nullptr) {
            ASSERT_TRUE(store.set("DisplayMode", "Default", c.stored));
        }
        EXPECT_EQ(startDisplayMode(store, 24), c.expected) << (c.stored ? c.stored : "(none)");
    }
}

} // namespace
} // namespace tarvel
