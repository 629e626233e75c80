#include "editor/model/recovery.h"

#include "editor/model/temp_folder.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace tarvel::editor {
namespace {

namespace fs = std::filesystem;

class RecoveryTest : public ::testing::Test {
  protected:
    TempFolder temp_;
    const fs::path root_ = temp_.path;
};

TEST_F(RecoveryTest, AModifiedLevelIsKeptAndRestored) {
    const fs::path folder = root_ / "recovery";
    // A file without Nam= that the author changed, and a new level never saved.
    const fs::path original = root_ / "levels" / "mein level.tvl";
    fs::create_directories(original.parent_path());
    const std::string bytes = "Grav=5\nLine0=...\nLine1=\nLine2=\nLine3=GGG\nLine4=\nLine5=\n"
                              "Line6=\nLine7=\n";
    std::ofstream(original, std::ios::binary) << bytes;
    std::string error;
    EditorDocument changed(*openLevelFile(original, error), original);
    changed.paint({3, 1}, 'T', changed.nextStroke());
    EditorDocument fresh{LevelFile(newLevelContent(8))};
    fresh.setName("Ganz neu");

    ASSERT_TRUE(writeRecovery(changed, error, folder)) << error;
    ASSERT_TRUE(writeRecovery(fresh, error, folder)) << error;
    changed.paint({3, 2}, 'T', changed.nextStroke());
    ASSERT_TRUE(writeRecovery(changed, error, folder)) << error; // replaces its first one
    EditorDocument saved;
    ASSERT_TRUE(writeRecovery(saved, error, folder)) << error;
    discardRecovery(saved, folder); // as after a save: gone again

    const std::vector<Recovery> found = findRecoveries(folder);
    ASSERT_EQ(found.size(), 2u);
    for (const Recovery& recovery : found) {
        const EditorDocument& kept = recovery.original.empty() ? fresh : changed;
        EXPECT_EQ(recovery.original, kept.path());
        EXPECT_EQ(recovery.name, kept.content().name);
        const auto restored = restoreRecovery(recovery, error);
        ASSERT_TRUE(restored) << error;
        EXPECT_TRUE(restored->isModified());
        EXPECT_EQ(restored->path(), kept.path());
        EXPECT_EQ(restored->content(), kept.content());
        EXPECT_EQ(restored->level().bytes(), kept.level().bytes());
        discardRecovery(recovery);
    }
    EXPECT_TRUE(findRecoveries(folder).empty());
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(RecoveryTest, NothingToFindOrWrite) {
    EXPECT_TRUE(findRecoveries(root_ / "none").empty());
    EditorDocument doc;
    std::string error;
    EXPECT_FALSE(writeRecovery(doc, error, {}));
    EXPECT_FALSE(error.empty());
    // A folder that cannot be made: a file is in its place.
    std::ofstream(root_ / "file") << "x";
    EXPECT_FALSE(writeRecovery(doc, error, root_ / "file" / "recovery"));
    ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
    EXPECT_EQ(recoveryFolder(), root_ / "tarvel" / "recovery");
}

} // namespace
} // namespace tarvel::editor
