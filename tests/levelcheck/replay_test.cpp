// Saved winning runs, played through the real run and recorded as the game records a run, the
// keys pressed and let go on their frames. Each file in replays/ names its level and frame time
// in its first lines ("# level: ...", "# ms: ...") and holds the keys as the checker prints
// them; every file there is played.

#include "levels/catalogue.h"
#include "replay/key_runs.h"
#include "replay/scripted_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarvel::levelcheck {
namespace {

namespace fs = std::filesystem;

struct SavedRun {
    std::string file;
    std::string level;
    int ms = 0;
    Inputs keys;
    std::string error;
};

SavedRun readSavedRun(const fs::path& path) {
    SavedRun run;
    run.file = path.filename().string();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("# level: ", 0) == 0) {
            run.level = line.substr(9);
        } else if (line.rfind("# ms: ", 0) == 0) {
            run.ms = std::stoi(line.substr(6));
        }
    }
    if (auto keys = decodeInputs(text.str(), &run.error)) {
        run.keys = std::move(*keys);
    }
    return run;
}

std::vector<SavedRun> savedRuns() {
    std::vector<SavedRun> runs;
    for (const auto& entry : fs::directory_iterator(TARVEL_REPLAY_FOLDER)) {
        if (entry.path().extension() == ".keys") {
            runs.push_back(readSavedRun(entry.path()));
        }
    }
    std::sort(runs.begin(), runs.end(),
              [](const SavedRun& a, const SavedRun& b) { return a.file < b.file; });
    return runs;
}

class SavedRunTest : public ::testing::TestWithParam<SavedRun> {};

TEST_P(SavedRunTest, WinsTheRealRun) {
    const SavedRun& run = GetParam();
    ASSERT_TRUE(run.error.empty()) << run.file << ": " << run.error;
    ASSERT_FALSE(run.level.empty()) << run.file << " names no level";
    ASSERT_GT(run.ms, 0) << run.file << " gives no frame time";
    ASSERT_FALSE(run.keys.empty());

    GameState state;
    // No level files where this loader looks: only the built-in level counts.
    LevelLoader loader(state.level, "tarvel",
                       fs::path(TARVEL_REPLAY_FOLDER) / "no-level-files-here");
    loader.loadlevel(run.level);
    ASSERT_FALSE(state.level.lines[0].empty()) << "no built-in level " << run.level;

    std::array<int, 5> keyOfBit{};
    for (std::size_t b = 0; b < keyOfBit.size(); ++b) {
        keyOfBit[b] = virtualKey(static_cast<std::uint8_t>(1U << b));
    }
    // The keys of frame n are pressed and let go at the flip before it (frame 1's at once). A
    // run that does not win is ended well after the win's zoom would have finished.
    const int frames = static_cast<int>(run.keys.size());
    const Replay replay = recordScriptedRun(
        state, {.levelName = run.level, .msPerFrame = run.ms, .maxFrames = frames + 4000 / run.ms},
        holdKeys(run.keys, keyOfBit));

    EXPECT_TRUE(replay.head.won) << run.file;
    EXPECT_EQ(state.settings.levelstep, 1) << run.file;
    EXPECT_EQ(replay.head.crashes, 0) << run.file;
    // The win comes in the keys' last frame: frame 0 (the run's start) and one per key frame.
    EXPECT_EQ(replay.frameCount(), run.keys.size() + 1) << run.file;
}

INSTANTIATE_TEST_SUITE_P(Replays, SavedRunTest, ::testing::ValuesIn(savedRuns()),
                         [](const ::testing::TestParamInfo<SavedRun>& info) {
                             std::string name = info.param.file;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
} // namespace tarvel::levelcheck
