// The user's folders as the XDG base directory rules name them.

#include "platform/user_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvel {
namespace {

// An absolute data home is used as given, with "tarvel/levels" appended. An unset, empty or
// relative one falls back to <home>/.local/share. Without a usable home the result is an empty
// path.
TEST(UserFolders, TheUsersLevelFolderFollowsTheDataHome) {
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
