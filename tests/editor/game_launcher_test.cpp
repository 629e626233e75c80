// F5 and F6 hand the game a test copy: the user's own files in the level folder stay as they
// were, whatever their names, and the copy goes with the game.

#include "editor/game_launcher.h"
#include "editor/model/level_file.h"
#include "editor/played_level.h"
#include "editor/wait_until.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace tarvel::editor {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::ScopedEnv;
using testing::TempFolder;
using testing::writeFile;

// A game that plays nothing: it notes the level it would load (its copy folder first, then the
// user's level folder, as the game looks them up) and what the level folder holds meanwhile.
constexpr const char* kFakeGame = R"(#!/bin/sh
PATH=/usr/bin:/bin
for folder in "$TARVEL_TEST_COPY_FOLDER" "$XDG_DATA_HOME/tarvel/levels"; do
  if [ -n "$folder" ] && [ -f "$folder/$1.tvl" ]; then
    cat "$folder/$1.tvl" >"$XDG_DATA_HOME/played"
    break
  fi
done
ls -A "$XDG_DATA_HOME/tarvel/levels" >"$XDG_DATA_HOME/listed"
)";

class GameLauncherTest : public ::testing::Test {
  protected:
    GameLauncherTest() {
        fs::create_directories(levels_);
        fs::create_directories(bin_);
        writeFile(bin_ / "tarvel", kFakeGame);
        fs::permissions(bin_ / "tarvel", fs::perms::owner_all);
    }

    // Plays the copy to its end; false when the game did not start or end.
    bool playToTheEnd(GameLauncher& launcher, const LevelContent& copy) {
        bool ended = false;
        QObject::connect(&launcher, &GameLauncher::ended, [&ended] { ended = true; });
        std::string error;
        if (!launcher.play(copy, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        return waitUntil([&ended] { return ended; });
    }

    TempFolder temp_;
    const fs::path data_ = temp_.path() / "data";
    const fs::path levels_ = data_ / "tarvel" / "levels";
    const fs::path bin_ = temp_.path() / "bin";
    const ScopedEnv dataHome_{"XDG_DATA_HOME", data_.c_str()};
    const ScopedEnv path_{"PATH", bin_.c_str()};
};

TEST_F(GameLauncherTest, TheUsersFilesOfTheCopysNameAreNeitherOverwrittenNorRemoved) {
    LevelContent content;
    content.name = "Meins";
    content.lanes[1] = "GGGG";
    content.lanes[kStartLane] = "GGGG";
    enum class Own { None, File, Link }; // a link to a file beside the level folder
    struct Case {
        int fromRow;
        std::string file;
        Own own;
    };
    for (const Case& c :
         {Case{0, "Meins (Test).tvl", Own::None}, Case{0, "Meins (Test).tvl", Own::File},
          Case{0, "Meins (Test).tvl", Own::Link},
          Case{1, "Meins (Test ab Reihe 2).tvl", Own::File}}) {
        SCOPED_TRACE(c.file + " " + std::to_string(static_cast<int>(c.own)));
        const std::string own = "Nam=Meins (Test)\r\nLine1=GBGB\r\n";
        const fs::path target = c.own == Own::Link ? data_ / "elsewhere.tvl" : levels_ / c.file;
        if (c.own != Own::None) {
            writeFile(target, own);
        }
        if (c.own == Own::Link) {
            fs::create_symlink(target, levels_ / c.file);
        }
        const LevelContent copy = testCopy(content, c.fromRow);
        GameLauncher launcher;
        ASSERT_TRUE(playToTheEnd(launcher, copy));

        EXPECT_EQ(readFile(data_ / "played"), LevelFile(copy).bytes());
        // The level selection lists only the user's own files.
        EXPECT_EQ(readFile(data_ / "listed"), c.own == Own::None ? "" : c.file + "\n");
        if (c.own != Own::None) {
            EXPECT_EQ(readFile(target), own);
            EXPECT_EQ(fs::is_symlink(levels_ / c.file), c.own == Own::Link);
        }
        // The copy went with the game.
        EXPECT_TRUE(fs::is_empty(testCopyFolder()));
        fs::remove(levels_ / c.file);
        fs::remove(target);
    }
}

// A kill -9 leaves the copy's folder behind; the next start removes it, and only it.
TEST_F(GameLauncherTest, TheNextStartRemovesTheCopiesOfEndedEditorsOnly) {
    const fs::path base = testCopyFolder();
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    const std::string ended = std::to_string(child);
    const std::string running = std::to_string(::getppid());
    struct Case {
        std::string folder;
        bool kept;
    };
    const std::vector<Case> cases = {
        {ended + "-a1b2c3", false},
        {running + "-a1b2c3", true},
        {std::to_string(::getpid()) + "-a1b2c3", true},
        {"notes", true},
        {"-" + ended, true},
        {ended + "x-a1b2c3", true},
    };
    for (const Case& c : cases) {
        fs::create_directories(base / c.folder);
        writeFile(base / c.folder / "Meins (Test).tvl", "Line1=GG\r\n");
    }
    // A link of such a name is not the editor's: it and what it points to stay.
    fs::create_directories(data_ / "mine");
    writeFile(data_ / "mine" / "keep.tvl", "Line1=GG\r\n");
    fs::create_directory_symlink(data_ / "mine", base / (ended + "-link"));

    const GameLauncher launcher;
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(base / c.folder), c.kept) << c.folder;
    }
    EXPECT_TRUE(fs::is_symlink(base / (ended + "-link")));
    EXPECT_TRUE(fs::exists(data_ / "mine" / "keep.tvl"));
}

// The editor started from a build folder plays F5 with the game of the same build.
TEST(FindGame, TheEditorOfABuildFindsTheGameOfThatBuild) {
    const TempFolder nothing;
    const ScopedEnv path("PATH", nothing.path().c_str());
    EXPECT_EQ(findGame(fs::path(TARVEL_EDIT_PROGRAM).parent_path()), fs::path(TARVEL_GAME_PROGRAM));
}

} // namespace
} // namespace tarvel::editor
