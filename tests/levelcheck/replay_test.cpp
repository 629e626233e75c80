// Saved winning runs, played through the real run: spiel with the scripted platform and the
// drawing recorder, the keys pressed and let go on their frames. Each file in replays/ names
// its level and frame time in its first lines ("# level: ...", "# ms: ...") and holds the keys
// as the checker prints them; every file there is played.

#include "audio/sound_effects.h"
#include "game/game.h"
#include "graphics/recording_drawing.h"
#include "levels/catalogue.h"
#include "platform/key_codes.h"
#include "platform/scripted_platform.h"
#include "replay/key_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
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

class WinWatch : public SoundBackend {
  public:
    explicit WinWatch(ScriptedPlatform& platform) : platform_(platform) {}
    void startVoice(int, int sound) override {
        if (sound == sound::Win && winFrame < 0) {
            winFrame = platform_.frame();
        }
        if (sound == sound::Explosion) {
            ++crashes;
        }
    }
    int winFrame = -1;
    int crashes = 0;

  private:
    ScriptedPlatform& platform_;
};

class SavedRunTest : public ::testing::TestWithParam<SavedRun> {};

TEST_P(SavedRunTest, WinsTheRealRun) {
    const SavedRun& run = GetParam();
    ASSERT_TRUE(run.error.empty()) << run.file << ": " << run.error;
    ASSERT_FALSE(run.level.empty()) << run.file << " names no level";
    ASSERT_GT(run.ms, 0) << run.file << " gives no frame time";
    ASSERT_FALSE(run.keys.empty());

    GameState state;
    ScriptedPlatform platform{run.ms};
    RecordingDrawing drawing;
    drawing.recording = false;
    drawing.onFlip = [&platform] { platform.nextFrame(); };
    WinWatch watch(platform);
    SoundEffects sound{state.settings, watch};
    Game game{state, Services{platform, drawing, sound, nullptr}};

    // No level files where this loader looks: only the built-in level counts.
    LevelLoader loader(state.level, "tarvel",
                       fs::path(TARVEL_REPLAY_FOLDER) / "no-level-files-here");
    loader.loadlevel(run.level);
    ASSERT_FALSE(state.level.lines[0].empty()) << "no built-in level " << run.level;

    // The keys of frame n are pressed and let go at the flip before it (frame 1's at once).
    std::uint8_t held = 0;
    for (std::size_t i = 0; i <= run.keys.size(); ++i) {
        const std::uint8_t now = i < run.keys.size() ? run.keys[i] : 0;
        for (std::uint8_t bit = 1; bit <= keys::Space; bit <<= 1) {
            if ((now & bit) != 0 && (held & bit) == 0) {
                platform.pressKey(static_cast<int>(i), virtualKey(bit));
            } else if ((now & bit) == 0 && (held & bit) != 0) {
                platform.releaseKey(static_cast<int>(i), virtualKey(bit));
            }
        }
        held = now;
    }
    // A run that does not win is ended well after the win's zoom would have finished.
    const int frames = static_cast<int>(run.keys.size());
    platform.pressKey(frames + 4000 / run.ms, vk::Escape);

    game.spiel();

    EXPECT_EQ(state.settings.levelstep, 1) << run.file;
    EXPECT_EQ(watch.crashes, 0) << run.file;
    // The win comes in the keys' last frame, after as many flips as frames before it.
    EXPECT_EQ(watch.winFrame, frames - 1) << run.file;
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
