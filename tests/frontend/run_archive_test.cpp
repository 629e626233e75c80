// What happens after a run: the replay kept, a win offered to the best times and told on the
// console, the best run kept apart (before its time); a run without a track is not kept; a
// damaged records file and a disk that cannot be written never stop the game, and a failure is
// a line on stderr and the line the caller shows.

#include "frontend/run_archive.h"

#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tarvel {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

constexpr std::uint64_t kHash = 0x0123456789abcdefULL;

struct PlayedRun {
    bool won = false;
    double tenths = 0;
    bool cheat = false;
    std::size_t trackLength = 30;
    std::string level = "Tunnel";
};

class RunArchiveTest : public ::testing::Test {
  protected:
    fs::path replays() const { return data.path() / "tarvel" / "replays"; }
    fs::path records() const { return data.path() / "tarvel" / "records.json"; }

    // Ends a run of "Tunnel" as the main form does; returns the console lines it added.
    std::vector<std::string> end(const PlayedRun& run) {
        Replay replay;
        replay.head.level = run.level;
        replay.head.levelHash = kHash;
        replay.head.version = "test";
        replay.head.won = run.won;
        replay.head.cheat = run.cheat;
        const RunReport report{
            .won = run.won, .cheat = run.cheat, .gameTime = GameTime::fromTenths(run.tenths)};
        replay.head.gameTimeMs = report.gameTime.milliseconds();
        ConsoleState console;
        note = archive.runEnded(replay, report, run.trackLength, console);
        std::vector<std::string> lines;
        // The last line is the prompt.
        for (std::size_t i = 0; i + 1 < console.consolelines.size(); ++i) {
            if (!console.consolelines[i].empty()) {
                lines.push_back(console.consolelines[i]);
            }
        }
        return lines;
    }

    // The game time of the one best run kept, in ms; -1 when there is none.
    std::int64_t bestRunMs() const {
        const fs::path folder = replays() / "best";
        if (!fs::exists(folder) || fs::is_empty(folder)) {
            return -1;
        }
        // One file: nothing else is left behind there.
        std::vector<fs::path> files(fs::directory_iterator(folder), fs::directory_iterator{});
        EXPECT_EQ(files.size(), 1u);
        const ReplayReading best = loadReplayFile(files.front().string());
        return best.replay ? best.replay->head.gameTimeMs : -2;
    }

    std::size_t runFiles() const {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(replays())) {
            count += isRunFileName(entry.path().filename().string()) ? 1 : 0;
        }
        return count;
    }

    // What the archive wrote to its stderr so far.
    std::string errors() const {
        std::string text;
        std::rewind(errorFile.get());
        for (int c = std::fgetc(errorFile.get()); c != EOF; c = std::fgetc(errorFile.get())) {
            text += static_cast<char>(c);
        }
        return text;
    }

    TempFolder data;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> errorFile{std::tmpfile(), &std::fclose};
    std::chrono::system_clock::time_point now{std::chrono::hours{500'000}};
    RunArchive archive{data.path(), [this] { return now += std::chrono::milliseconds{1}; },
                       errorFile.get()};
    std::string note; // what the last run's end gave the caller to show
};

TEST_F(RunArchiveTest, EveryRunIsKeptAndOnlyAFasterHonestWinIsANewBest) {
    const struct {
        const char* what;
        PlayedRun run;
        std::vector<std::string> lines;
        std::int64_t bestAfter; // the best run's ms, -1 for none
    } cases[] = {
        {"a run left", {false, 120.0, false}, {}, -1},
        {"the first win", {true, 423.1, false}, {"Zeit 0:42,31 – neue Bestzeit!"}, 42310},
        {"a slower win",
         {true, 450.0, false},
         {"Zeit 0:45,00 – 2,69 s langsamer als die Bestzeit"},
         42310},
        {"a faster win with cheats",
         {true, 300.0, true},
         {"Zeit 0:30,00 – mit Cheats, zählt nicht"},
         42310},
        {"a faster win",
         {true, 401.5, false},
         {"Zeit 0:40,15 – 2,16 s schneller als die Bestzeit"},
         40150},
    };
    std::size_t runs = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(end(c.run), c.lines);
        EXPECT_EQ(runFiles(), ++runs);
        EXPECT_EQ(bestRunMs(), c.bestAfter);
        // The ghost's run: the best one kept, of this name and content only.
        const std::optional<Replay> bestRun = archive.bestRun("Tunnel", kHash);
        EXPECT_EQ(bestRun ? bestRun->head.gameTimeMs : -1, c.bestAfter);
        EXPECT_FALSE(archive.bestRun("Tunnel", kHash + 1));
        EXPECT_FALSE(archive.bestRun("Tunnel 2", kHash));
    }
    const std::optional<GameTime> best = archive.best("Tunnel", kHash);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->tenths(), 401.5);
    EXPECT_FALSE(archive.best("Tunnel", kHash + 1).has_value());
}

TEST_F(RunArchiveTest, ADamagedRecordsFileIsKeptAsideAndTheWinCounts) {
    fs::create_directories(records().parent_path());
    writeFile(records(), "{\"Tunnel\": {\"0123");
    EXPECT_EQ(end({true, 500.0, false}), std::vector<std::string>{"Zeit 0:50,00 – neue Bestzeit!"});
    EXPECT_EQ(readFile(records().string() + ".bad"), "{\"Tunnel\": {\"0123");
    EXPECT_EQ(archive.best("Tunnel", kHash)->tenths(), 500.0);
    EXPECT_EQ(bestRunMs(), 50000);
}

TEST_F(RunArchiveTest, AReplayThatCannotBeSavedIsToldOnStderrEveryTimeAndOnTheConsoleOnce) {
    // A file where the replays folder belongs.
    fs::create_directories(replays().parent_path());
    writeFile(replays(), "");
    const std::vector<std::string> first = end({false, 100.0, false});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].starts_with("Replay nicht gespeichert: ")) << first[0];
    EXPECT_GT(first[0].size(), std::string("Replay nicht gespeichert: ").size());
    EXPECT_EQ(note, first[0]);
    EXPECT_EQ(errors(), "tarvel: " + first[0] + "\n");
    // Later failures stay quiet on the console, but not on stderr nor for the caller.
    EXPECT_EQ(end({false, 100.0, false}), std::vector<std::string>{});
    EXPECT_EQ(note, first[0]);
    EXPECT_EQ(errors(), "tarvel: " + first[0] + "\ntarvel: " + first[0] + "\n");
}

TEST_F(RunArchiveTest, ANewBestTimeIsStoredOnlyOnceItsRunIsKept) {
    EXPECT_EQ(end({true, 500.0, false}), std::vector<std::string>{"Zeit 0:50,00 – neue Bestzeit!"});
    EXPECT_TRUE(note.empty()) << note;
    // The best run cannot be written now: a folder stands where its temporary file goes.
    const fs::path best = replays() / "best";
    std::vector<fs::path> files(fs::directory_iterator(best), fs::directory_iterator{});
    ASSERT_EQ(files.size(), 1u);
    fs::create_directories(files[0].string() + ".part/in the way");
    const std::string recordsBefore = readFile(records());
    EXPECT_EQ(end({true, 400.0, false}),
              std::vector<std::string>{"Zeit 0:40,00 – nicht gespeichert"});
    fs::remove_all(files[0].string() + ".part");
    // The time and the run still agree: both the 50 s run's.
    EXPECT_EQ(readFile(records()), recordsBefore);
    EXPECT_EQ(archive.best("Tunnel", kHash)->tenths(), 500.0);
    EXPECT_EQ(bestRunMs(), 50000);
    EXPECT_TRUE(note.starts_with("Bestzeit nicht gespeichert: cannot be written")) << note;
    EXPECT_EQ(errors(), "tarvel: " + note + "\n");
}

TEST_F(RunArchiveTest, ABestRunWhoseTimeCannotBeStoredMakesWayForTheOneBefore) {
    for (const bool earlierBest : {true, false}) {
        SCOPED_TRACE(earlierBest ? "after an earlier best" : "the first win");
        fs::remove_all(data.path() / "tarvel");
        if (earlierBest) {
            end({true, 500.0, false});
            fs::remove(records());
        }
        // records.json cannot be written: a folder stands in its place.
        fs::create_directories(records() / "in the way");
        EXPECT_EQ(end({true, 400.0, false}),
                  std::vector<std::string>{"Zeit 0:40,00 – nicht gespeichert"});
        EXPECT_EQ(bestRunMs(), earlierBest ? 50000 : -1);
        EXPECT_TRUE(note.starts_with("Bestzeit nicht gespeichert: cannot be written")) << note;
    }
}

TEST_F(RunArchiveTest, ALevelWhoseNameIsNotUtf8GetsItsBestTimeAndBestRun) {
    const std::string name = "bad\xff name";
    EXPECT_EQ(end({true, 500.0, false, 30, name}),
              std::vector<std::string>{"Zeit 0:50,00 – neue Bestzeit!"});
    ASSERT_TRUE(archive.best(name, kHash).has_value());
    EXPECT_EQ(archive.best(name, kHash)->tenths(), 500.0);
    EXPECT_FALSE(archive.best("bad? name", kHash).has_value());
    EXPECT_EQ(bestRunMs(), 50000);
    EXPECT_EQ(errors(), "");
}

TEST_F(RunArchiveTest, ARunWithoutATrackIsNeitherKeptNorTimed) {
    // Won at once, as a level without lane 0 is: no replay, no time, no line.
    EXPECT_EQ(end({true, 0.0, false, 0}), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(replays()));
    EXPECT_FALSE(fs::exists(records()));
    EXPECT_FALSE(archive.best("Tunnel", kHash).has_value());
    EXPECT_EQ(errors(), "");
}

} // namespace
} // namespace tarvel
