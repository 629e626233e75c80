// What the program takes from outside before it starts: the command line and the level folder.

#include "frontend/start_options.h"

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

TEST(StartOptions, OnlyAnEmptyCommandLineOrExactlyConfigShowsTheStartScreen) {
    struct Case {
        const char* line;
        bool startScreen;
    };
    const Case cases[] = {
        {"", true},          {"/config", true},  {"/CONFIG", false}, {"/Config", false},
        {"/config ", false}, {"Level 1", false}, {" ", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showsStartScreen(c.line), c.startScreen) << "\"" << c.line << "\"";
    }
}

TEST(StartOptions, TheUsersLevelFolderFollowsTheDataHome) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/data", "/home/ich", "/data/tarvel/levels"},
        {nullptr, "/home/ich", "/home/ich/.local/share/tarvel/levels"},
        {"", "/home/ich", "/home/ich/.local/share/tarvel/levels"},
        {"relativ", "/home/ich", "/home/ich/.local/share/tarvel/levels"},
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(userLevelFolder(c.dataHome, c.home), std::filesystem::path(c.folder))
            << (c.dataHome ? c.dataHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

} // namespace
} // namespace tarvel
