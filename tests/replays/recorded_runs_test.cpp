// Recorded runs played headless through the run's own frames: each must ask exactly what its
// replay holds, end as its head says (won or left, frames, game time, crashes, cheat mode) and,
// where it has a summary, pass the same places at the same speeds. A changed rule shows here
// as a failing run; README.md says when to make the runs again.

#include "recorded_runs.h"
#include "replay/solutions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace tarvel::recorded {
namespace {

namespace fs = std::filesystem;

// One run to play: where its replay and its level come from, and what it must give.
struct RecordedRun {
    std::string name; // in the test's name
    std::function<ReplayReading()> replay;
    fs::path levelFolder; // level files the replay's level may come from
    fs::path summary;     // the expected summary lines; empty when the run has none
};

// The test list names a run by its name.
void PrintTo(const RecordedRun& run, std::ostream* out) {
    *out << run.name;
}

std::vector<std::string> readLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The runs that guard the tricky rules: every <name>.tvr here with <name>.summary beside it.
std::vector<RecordedRun> guardRuns() {
    const fs::path folder = TARVEL_RECORDED_RUNS;
    std::vector<RecordedRun> runs;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path path = entry.path();
        if (path.extension() != ".tvr") {
            continue;
        }
        fs::path summary = path;
        summary.replace_extension(".summary");
        runs.push_back({path.stem().string(), [path] { return loadReplayFile(path.string()); },
                        folder / "levels", summary});
    }
    std::sort(runs.begin(), runs.end(),
              [](const RecordedRun& a, const RecordedRun& b) { return a.name < b.name; });
    return runs;
}

// The built-in levels' solutions, as F1 in the level selection shows them: made from the
// checker's keys when asked for, with their summaries in solutions/.
std::vector<RecordedRun> solutionRuns() {
    const fs::path folder = TARVEL_RECORDED_RUNS;
    std::vector<RecordedRun> runs;
    for (const std::string& name : builtinLevelNames()) {
        const auto replay = [name, folder]() -> ReplayReading {
            LevelRecord level;
            std::string error;
            if (!loadRunLevel(name, folder / "solutions", level, error)) {
                return {std::nullopt, error};
            }
            ReplayReading reading{solutionReplay(name, level), ""};
            if (!reading.replay) {
                reading.error = "no solution; run tools/make_solutions.sh";
            }
            return reading;
        };
        runs.push_back(
            {"solution " + name, replay, folder / "solutions", solutionSummary(folder, name)});
    }
    return runs;
}

// Every source of recorded runs.
std::vector<RecordedRun> recordedRuns() {
    std::vector<RecordedRun> runs = guardRuns();
    std::vector<RecordedRun> solutions = solutionRuns();
    runs.insert(runs.end(), solutions.begin(), solutions.end());
    return runs;
}

class RecordedRunTest : public ::testing::TestWithParam<RecordedRun> {};

TEST_P(RecordedRunTest, PlaysAsRecorded) {
    const RecordedRun& run = GetParam();
    const ReplayReading reading = run.replay();
    ASSERT_TRUE(reading.replay) << reading.error;
    const Replay& replay = *reading.replay;

    GameState state;
    std::string error;
    ASSERT_TRUE(loadRunLevel(replay.head.level, run.levelFolder, state.level, error)) << error;
    // A run is only proof of anything on the level it was recorded on.
    ASSERT_EQ(levelHashText(levelContentHash(state.level)), levelHashText(replay.head.levelHash))
        << "the level \"" << replay.head.level << "\" has changed since the run was recorded";

    const HeadlessPlayback played = playHeadless(replay, state, kSummaryEvery);
    EXPECT_TRUE(played.asRecorded) << played.divergence;
    EXPECT_TRUE(sameOutcome(replay.head, replay.frameCount(), played.report))
        << "played: " << outcomeText(played.report);
    if (!run.summary.empty()) {
        ASSERT_TRUE(fs::is_regular_file(run.summary)) << "no summary " << run.summary;
        EXPECT_EQ(summaryLines(played), readLines(run.summary));
    }
}

std::string testName(const ::testing::TestParamInfo<RecordedRun>& info) {
    return plainName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Runs, RecordedRunTest, ::testing::ValuesIn(recordedRuns()), testName);

} // namespace
} // namespace tarvel::recorded
