// F5 and F6 start the game.

#include "editor/game_launcher.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvel::editor {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempFolder;

// The editor started from a build folder plays F5 with the game of the same build.
TEST(FindGame, TheEditorOfABuildFindsTheGameOfThatBuild) {
    const TempFolder nothing;
    const ScopedEnv path("PATH", nothing.path().c_str());
    EXPECT_EQ(findGame(fs::path(TARVEL_EDIT_PROGRAM).parent_path()), fs::path(TARVEL_GAME_PROGRAM));
}

} // namespace
} // namespace tarvel::editor
