/*
 * Tests the editor's recovery files: writeRecovery stores a modified document's level and where it
 * came from in a folder, findRecoveries lists the folder, describeRecovery reads name and origin
 * for one entry, restoreRecovery turns it back into a modified document, and discardRecovery
 * removes it. A later write for the same document replaces its earlier one. Listing a large folder
 * must read little, and keepOnFatalError must run its handler when an uncaught error ends the
 * process.
 */
#include "editor/model/recovery.h"

#include "editor/model/temp_folder.h"
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <new>
#include <stdexcept>
#include <thread>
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
    // The document is built from the opened file and its path, so the recovery records that path
    // as its origin.
    EditorDocument changed(*openLevelFile(original, error), original);
    // Points are {lane, row}: in the fatal-error test, {4, 3} sets the fourth cell of lane 4.
    changed.paint({3, 1}, 'T', changed.nextStroke());
    // A new level with no path: its recovery's original is empty, which the loop below uses to
    // tell the two apart.
    EditorDocument fresh{LevelFile(newLevelContent(8))};
    fresh.setName("Ganz neu");

    ASSERT_TRUE(writeRecovery(changed, error, folder)) << error;
    ASSERT_TRUE(writeRecovery(fresh, error, folder)) << error;
    changed.paint({3, 2}, 'T', changed.nextStroke());
    ASSERT_TRUE(writeRecovery(changed, error, folder)) << error; // replaces its first one
    EditorDocument saved;
    ASSERT_TRUE(writeRecovery(saved, error, folder)) << error;
    // Whatever writing the unmodified document left is removed by discarding it, so only two
    // recoveries are found.
    discardRecovery(saved, folder); // as after a save: gone again

    const std::vector<Recovery> found = findRecoveries(folder);
    ASSERT_EQ(found.size(), 2u);
    // Taken by value because describeRecovery fills in the entry, which the listing leaves to be
    // read one at a time.
    for (Recovery recovery : found) {
        describeRecovery(recovery);
        const EditorDocument& kept = recovery.original.empty() ? fresh : changed;
        EXPECT_EQ(recovery.original, kept.path());
        EXPECT_EQ(recovery.name, kept.content().name);
        const auto restored = restoreRecovery(recovery, error);
        ASSERT_TRUE(restored) << error;
        // A restored document counts as modified, since its work was never saved to its file.
        EXPECT_TRUE(restored->isModified());
        EXPECT_EQ(restored->path(), kept.path());
        EXPECT_EQ(restored->content(), kept.content());
        EXPECT_EQ(restored->level().bytes(), kept.level().bytes());
        discardRecovery(recovery);
    }
    EXPECT_TRUE(findRecoveries(folder).empty());
    // After both discards the folder is empty, so each recovery is removed together with every
    // file it wrote.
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

// The bytes this process has read from files so far.
std::uint64_t bytesRead() {
    // rchar counts every byte this process got from read calls on any file; the difference of two
    // readings is what was read in between.
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    ADD_FAILURE() << "no rchar in /proc/self/io";
    return 0;
}

// A tampered folder: many small files and several of the largest size a level may have. The
// offer reads the folder's entries, then one origin and one level, whatever else lies there.
TEST_F(RecoveryTest, TheOfferReadsOnlyWhatItShows) {
    const fs::path folder = root_ / "recovery";
    fs::create_directories(folder);
    // An hour back: the large files (stamp + i s) are newer than every small one (stamp − i s),
    // and the listing puts a large one last.
    const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // "Nam=Groß\nLine0=" is 16 bytes in UTF-8 (ß takes two), so the file is kMaxLevelFileBytes −
    // 4, just inside the limit.
    const std::string large = "Nam=Groß\nLine0=" + std::string(kMaxLevelFileBytes - 20, '.');
    constexpr int kLarge = 6;
    for (int i = 0; i < kLarge; ++i) {
        const fs::path file = folder / ("1-" + std::to_string(i) + ".tvl");
        std::ofstream(file, std::ios::binary) << large;
        std::ofstream(fs::path(file).replace_extension(".origin")) << "/levels/gross.tvl";
        fs::last_write_time(file, stamp + std::chrono::seconds(i));
    }
    for (int i = 0; i < 2000; ++i) {
        const fs::path file = folder / ("2-" + std::to_string(i) + ".tvl");
        std::ofstream(file, std::ios::binary) << "Nam=Klein\nLine3=GGG\n";
        fs::last_write_time(file, stamp - std::chrono::seconds(i));
    }
    // "Line1=" plus kMaxLevelFileBytes bytes is 6 over the limit, so it is left out of the 2006
    // offered.
    std::ofstream(folder / "9-9.tvl", std::ios::binary)
        << "Line1=" << std::string(kMaxLevelFileBytes, 'G'); // too large to open: not offered

    const std::uint64_t before = bytesRead();
    std::vector<Recovery> found = findRecoveries(folder);
    const std::uint64_t listed = bytesRead();
    ASSERT_EQ(found.size(), 2000u + kLarge);
    describeRecovery(found.back());
    const std::uint64_t described = bytesRead();
    EXPECT_EQ(found.back().name, "Groß");
    EXPECT_EQ(found.back().original, "/levels/gross.tvl");
    EXPECT_EQ(found.back().size, large.size());
    // Listing 2007 entries must read under 64 KiB in all, so the listing cannot read their
    // contents; describing one may read its level plus 64 KiB.
    EXPECT_LT(listed - before, 64u * 1024) << "bytes read to list the folder";
    EXPECT_LT(described - listed, large.size() + 64 * 1024) << "bytes read to describe one";
}

// Where a test's allocation goes, so that the compiler keeps it.
char* volatile allocated = nullptr;

// An error nothing catches still keeps the unsaved work, as a quit signal does.
TEST_F(RecoveryTest, AFatalErrorKeepsTheUnsavedWork) {
    // Each case ends in std::terminate: directly, through bad_alloc escaping a noexcept function,
    // or through an exception leaving a thread's function.
    const struct {
        const char* what;
        void (*fail)();
    } cases[] = {
        {"std::terminate", [] { std::terminate(); }},
        {"memory running out in a noexcept function",
         [] {
             []() noexcept {
                 // volatile makes the size a run-time value; half of the largest size_t cannot be
                 // allocated, so new throws.
                 volatile std::size_t huge = std::numeric_limits<std::size_t>::max() / 2;
                 allocated = new char[huge];
             }();
         }},
        {"an exception leaving a thread",
         [] { std::thread([] { throw std::runtime_error("lost"); }).join(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = root_ / c.what;
        // EXPECT_DEATH runs the block in a child process that must die, with any message; only the
        // recovery it wrote to disk is found here afterwards.
        EXPECT_DEATH(
            {
                EditorDocument doc{LevelFile(newLevelContent(8))};
                doc.paint({4, 3}, 'T', doc.nextStroke());
                keepOnFatalError([&doc, &folder] {
                    std::string error;
                    writeRecovery(doc, error, folder);
                });
                c.fail();
            },
            "");
        const std::vector<Recovery> kept = findRecoveries(folder);
        ASSERT_EQ(kept.size(), 1u);
        std::string error;
        const auto back = restoreRecovery(kept.front(), error);
        ASSERT_TRUE(back) << error;
        // newLevelContent(8) has G in the first three rows of lane 4, and the T painted at row 3
        // must be in the kept level.
        EXPECT_EQ(back->content().lanes[4].substr(0, 4), "GGGT");
    }
}

} // namespace
} // namespace tarvel::editor
