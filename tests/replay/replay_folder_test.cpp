// The replays folder: run files named by time and level, never overwritten, the newest kept and
// only our own files pruned; the best run of each level apart; failures as one line.

#include "replay/replay_folder.h"

#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace tarvel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using testing::TempFolder;
using testing::writeFile;

// A fixed level hash that every run gets unless a test passes another. The best-run test adds 1 to
// it to stand for changed level content.
constexpr std::uint64_t kHash = 0x0123456789abcdefULL;

// Fills only the head. The defaults make a lost run with zero game time: saveRun takes it, but
// saveBest refuses a run that was not won.
Replay runOf(const std::string& level, std::uint64_t hash = kHash, bool won = false,
             std::int64_t gameTimeMs = 0) {
    Replay replay;
    replay.head.level = level;
    replay.head.levelHash = hash;
    replay.head.version = "test";
    replay.head.won = won;
    replay.head.gameTimeMs = gameTimeMs;
    return replay;
}

// 2026-12-13 20:26:58.123 UTC
const system_clock::time_point kEnded =
    sys_days{year{2026} / 12 / 13} + hours{20} + minutes{26} + seconds{58} + milliseconds{123};

// Lists only the top level, without recursing, so the "best" subfolder counts as one entry however
// many files it holds.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// data is declared before folder, so the temp folder exists before the ReplayFolder is built on
// its path. Each test starts from an empty one.
class ReplayFolderTest : public ::testing::Test {
  protected:
    TempFolder data;
    ReplayFolder folder{data.path()};
};

TEST(RunFileNames, SortByTheTimeAndSayWhichFilesAreOurs) {
    // The UTC end time becomes YYYYMMDD-HHMMSS-mmm, then '_' and the slug. A counter of 1 adds
    // nothing, and a counter n of 2 or more adds "-n" before the '_', as the next line shows with
    // 3.
    EXPECT_EQ(runFileName(kEnded, "Level_1", 1), "20261213-202658-123_Level_1.tvr");
    EXPECT_EQ(runFileName(kEnded, "x", 3), "20261213-202658-123-3_x.tvr");
    // Milliseconds are padded to three digits, so 7 becomes "007", and midnight gives all zeros.
    EXPECT_EQ(runFileName(sys_days{year{2027} / 1 / 2} + milliseconds{7}, "x", 1),
              "20270102-000000-007_x.tvr");

    // Only names of the exact shape runFileName produces count as ours. Anything else, such as a
    // counter of 1 or with a leading zero, a space in the slug, or a trailing ".part", belongs to
    // the user and is never pruned.
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {"20261213-202658-123_Level_1.tvr", true},
        {"20261213-202658-123-12_a-b.tvr", true},
        {"20261213-202658-123_-.tvr", true},
        {"20261213-202658-123_Level_1.tvr.part", false}, // a save under way
        {"20261213-202658-123_.tvr", false},             // no slug
        {"20261213-202658-123-1_x.tvr", false},          // numbers start at 2
        {"20261213-202658-123-02_x.tvr", false},
        {"20261213-202658-12_x.tvr", false},
        {"20261213_202658-123_x.tvr", false},
        {"20261213-202658-123_Level 1.tvr", false},
        {"my best run.tvr", false},
        {"notes.txt", false},
    };
    // The name is streamed so that a failure shows which case broke.
    for (const auto& c : cases) {
        EXPECT_EQ(isRunFileName(c.name), c.ours) << c.name;
    }
}

TEST(LevelSlugs, KeepOnlySafeCharactersAndStayShort) {
    // Judging by the cases, every byte that is not a letter, digit, '_' or '-' becomes one '_'.
    // Bytes are mapped one by one, so a two-byte UTF-8 letter gives two underscores. Neither ""
    // nor ".." survives as a path step.
    const struct {
        const char* level;
        const char* slug;
    } cases[] = {
        {"Level_1", "Level_1"},
        {"../x", "___x"},
        {"a/b\\c", "a_b_c"},
        {"Vorsicht Falle!", "Vorsicht_Falle_"},
        {"H\u00fcpfen - was ist das?", "H_pfen_-_was_ist_das_"}, // one '_' for the two bytes of ü
        {"\xff\xfe", "__"},                                      // not UTF-8
        {"", "_"},
        {"..", "__"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(levelSlug(c.level), c.slug) << c.level;
    }
    // Longer names are cut to kSlugLength, so 60 'a's give kSlugLength 'a's.
    EXPECT_EQ(levelSlug(std::string(60, 'a')), std::string(kSlugLength, 'a'));
}

// Names with path steps, a leading '/', no characters or 300 characters all land directly in the
// folder. Only the file name is slugged, and the head keeps the level name as given.
TEST_F(ReplayFolderTest, ARunOfAnyLevelNameLandsInTheFolderAndReadsBack) {
    const std::string levels[] = {
        "../../escape",       "Vorsicht Falle!", "/etc/passwd", "", "H\u00fcpfen - was ist das?",
        std::string(300, 'z')};
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        const ReplaySave save = folder.saveRun(runOf(level), kEnded);
        ASSERT_TRUE(save.saved()) << save.error;
        EXPECT_EQ(save.file.parent_path(), folder.folder());
        EXPECT_TRUE(isRunFileName(save.file.filename().string()));
        const ReplayReading back = loadReplayFile(save.file.string());
        ASSERT_TRUE(back.replay) << back.error;
        EXPECT_EQ(back.replay->head.level, level);
    }
    // The folder sits two levels below the data path, under "tarvel" and then "replays".
    EXPECT_EQ(folder.folder(), data.path() / "tarvel" / "replays");
}

// The two runs differ only in gameTimeMs, so reading back 1 and 2 proves the second save took "-2"
// rather than overwriting the first.
TEST_F(ReplayFolderTest, RunsEndingInTheSameMillisecondGetFilesOfTheirOwn) {
    const ReplaySave first = folder.saveRun(runOf("L", kHash, false, 1), kEnded);
    const ReplaySave second = folder.saveRun(runOf("L", kHash, false, 2), kEnded);
    ASSERT_TRUE(first.saved() && second.saved());
    EXPECT_EQ(first.file.filename(), "20261213-202658-123_L.tvr");
    EXPECT_EQ(second.file.filename(), "20261213-202658-123-2_L.tvr");
    EXPECT_EQ(loadReplayFile(first.file.string()).replay->head.gameTimeMs, 1);
    EXPECT_EQ(loadReplayFile(second.file.string()).replay->head.gameTimeMs, 2);
}

TEST_F(ReplayFolderTest, TheNewestRunsStayAndOnlyOurOwnFilesArePruned) {
    fs::create_directories(folder.folder());
    // The user's own files, one of them older by its name than every run, and a folder.
    const std::set<std::string> users = {"notes.txt", "00000000-000000-000_x.tvr.keep",
                                         "my run.tvr", "19990101-000000-000_L", "archive"};
    // "archive" is skipped here because it becomes a directory two lines below.
    for (const std::string& name : users) {
        if (name != "archive") {
            writeFile(folder.folder() / name, "mine");
        }
    }
    fs::create_directories(folder.folder() / "archive");
    // The best run goes into the "best" subfolder, which run pruning leaves alone and does not
    // count.
    ASSERT_TRUE(folder.saveBest(runOf("L", kHash, true, 5000)).saved());

    // Two runs in the first millisecond, then one per millisecond: 101 in all.
    std::vector<fs::path> runs;
    // Both this save and the loop's first one end at kEnded, so the second gets "-2". 101 runs in
    // all, with the expectations below holding only if kRunsKept is 100.
    runs.push_back(folder.saveRun(runOf("L"), kEnded).file);
    for (int i = 0; i < 100; ++i) {
        runs.push_back(folder.saveRun(runOf("L"), kEnded + milliseconds{i}).file);
    }
    ASSERT_EQ(runs[1].filename(), "20261213-202658-123-2_L.tvr");
    const auto present = [](const fs::path& file) { return fs::exists(file); };
    EXPECT_FALSE(present(runs[0])) << "the oldest goes";
    EXPECT_TRUE(std::all_of(runs.begin() + 1, runs.end(), present));

    // A run named older than all kept ones (the clock set back) is kept all the same: the run
    // just saved never goes. The oldest other one does.
    runs.push_back(folder.saveRun(runOf("M"), kEnded - hours{1}).file);
    // Named an hour early, this run sorts before every kept run, yet the file just saved is never
    // the one pruned. runs[1], the oldest other, goes instead.
    EXPECT_TRUE(present(runs.back()));
    EXPECT_FALSE(present(runs[1]));
    runs.push_back(folder.saveRun(runOf("M"), kEnded + hours{1}).file);
    // Once another save follows, the early-named run loses that protection and is now the oldest
    // by name.
    EXPECT_FALSE(present(runs[runs.size() - 2])) << "now the oldest";
    EXPECT_TRUE(std::all_of(runs.begin() + 2, runs.end() - 2, present));
    EXPECT_TRUE(present(runs.back()));

    std::set<std::string> left = namesIn(folder.folder());
    // Every user file survives, even "19990101-000000-000_L", which sorts first by name but fails
    // isRunFileName.
    for (const std::string& name : users) {
        EXPECT_EQ(left.erase(name), 1u) << name;
    }
    EXPECT_EQ(left.erase("best"), 1u);
    // After removing the user files and "best", only runs remain, and their number is exactly
    // kRunsKept.
    EXPECT_EQ(left.size(), ReplayFolder::kRunsKept);
    EXPECT_EQ(namesIn(folder.bestFolder()).size(), 1u);
}

TEST_F(ReplayFolderTest, NamesFromAClockThatWasAheadNeverPushOutTodaysRuns) {
    // A full folder of runs a year ahead, from a clock that was set wrong once.
    fs::create_directories(folder.folder());
    std::vector<fs::path> ahead;
    // The folder is filled to kRunsKept with counter-1 names a year ahead, each 1 ms apart.
    for (int i = 0; i < static_cast<int>(ReplayFolder::kRunsKept); ++i) {
        ahead.push_back(folder.folder() /
                        runFileName(kEnded + days{365} + milliseconds{i}, "L", 1));
        writeFile(ahead.back(), "ahead");
    }
    const auto present = [](const fs::path& file) { return fs::exists(file); };
    std::vector<fs::path> today;
    // Each save prunes one run, and the expectations show that files named later than the run just
    // saved go before today's, the earliest named of them first. After three saves, ahead[0..2]
    // are gone and today's three stay.
    for (int i = 0; i < 3; ++i) {
        const ReplaySave save = folder.saveRun(runOf("L"), kEnded + seconds{i});
        ASSERT_TRUE(save.saved()) << save.error;
        today.push_back(save.file);
        SCOPED_TRACE("run " + std::to_string(i));
        EXPECT_TRUE(std::all_of(today.begin(), today.end(), present)) << "a run of today went";
        // The runs from ahead go first, the earliest named of them first.
        EXPECT_FALSE(present(ahead[static_cast<std::size_t>(i)]));
        EXPECT_TRUE(std::all_of(ahead.begin() + i + 1, ahead.end(), present));
    }
    // The count stays at kRunsKept throughout, with one file removed for each file added.
    EXPECT_EQ(namesIn(folder.folder()).size(), ReplayFolder::kRunsKept);
}

TEST_F(ReplayFolderTest, TheBestRunIsOneFilePerLevelNameAndContent) {
    const ReplaySave slow = folder.saveBest(runOf("Level 1", kHash, true, 9000));
    // The faster time replaces the slower in the same file, so both saves return one path.
    const ReplaySave fast = folder.saveBest(runOf("Level 1", kHash, true, 7000));
    ASSERT_TRUE(slow.saved() && fast.saved()) << slow.error << fast.error;
    EXPECT_EQ(slow.file, fast.file);
    EXPECT_EQ(fast.file.parent_path(), folder.bestFolder());
    EXPECT_EQ(loadReplayFile(fast.file.string()).replay->head.gameTimeMs, 7000);

    // A different hash gets its own file. "Level_1" also gets its own, although it slugs like
    // "Level 1", so the file name depends on more than the slug. That makes three files.
    const ReplaySave changed = folder.saveBest(runOf("Level 1", kHash + 1, true, 9000));
    const ReplaySave sameSlug = folder.saveBest(runOf("Level_1", kHash, true, 9000));
    ASSERT_TRUE(changed.saved() && sameSlug.saved());
    EXPECT_EQ(namesIn(folder.bestFolder()).size(), 3u);
    EXPECT_EQ(loadReplayFile(fast.file.string()).replay->head.gameTimeMs, 7000);

    Replay cheat = runOf("Level 1", kHash, true, 10);
    cheat.head.cheat = true;
    // Both are refused despite 10 ms: the first was not won, and the second has cheat set.
    const ReplaySave lost = folder.saveBest(runOf("Level 1", kHash, false, 10));
    const ReplaySave cheated = folder.saveBest(cheat);
    EXPECT_FALSE(lost.saved());
    EXPECT_FALSE(cheated.saved());
    EXPECT_EQ(loadReplayFile(fast.file.string()).replay->head.gameTimeMs, 7000);
}

TEST_F(ReplayFolderTest, AFolderThatCannotBeMadeIsOneLineAndNothingThrows) {
    // A file where a folder should be: no one can write there, not even root.
    writeFile(data.path() / "blocked", "");
    fs::create_directories(data.path() / "home" / "tarvel");
    writeFile(data.path() / "home" / "tarvel" / "replays", "");
    // The three homes are: one where a file blocks the folder's first level, one blocked at
    // "replays" itself, and the empty path.
    for (const fs::path& home : {data.path() / "blocked", data.path() / "home", fs::path()}) {
        SCOPED_TRACE(home);
        ReplayFolder blocked(home);
        const ReplaySave run = blocked.saveRun(runOf("L"), kEnded);
        const ReplaySave best = blocked.saveBest(runOf("L", kHash, true, 100));
        for (const ReplaySave& save : {run, best}) {
            EXPECT_FALSE(save.saved());
            EXPECT_TRUE(save.file.empty());
            // Every failure leaves an empty file path and a one-line error, without throwing.
            EXPECT_EQ(save.error.find('\n'), std::string::npos) << save.error;
        }
    }
}

TEST_F(ReplayFolderTest, AFileThatCannotBeWrittenLeavesNothingBehind) {
    const Replay best = runOf("L", kHash, true, 100);
    const fs::path file = folder.saveBest(best).file;
    ASSERT_FALSE(file.empty());
    // A folder of the user's where the best run's file belongs: the rename fails.
    fs::remove(file);
    // A directory now stands at the best run's file path, so the final rename of the save has to
    // fail.
    fs::create_directories(file);
    const ReplaySave save = folder.saveBest(best);
    EXPECT_FALSE(save.saved());
    EXPECT_EQ(save.error, "cannot be written (" + file.string() + ")");
    // Only that directory remains in the best folder, so no partial file from the failed save is
    // left beside it.
    EXPECT_EQ(namesIn(folder.bestFolder()), std::set<std::string>{file.filename().string()});
    EXPECT_TRUE(fs::is_directory(file));
}

} // namespace
} // namespace tarvel
