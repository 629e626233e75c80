// The replay viewer's waits on the longest built-in solution: the headless pass when the replay
// opens (its times, crashes and snapshots), and a jump by a click on the bar, from the click to
// the picture of the frame jumped to: to the end, back to the start, back to the middle. Each
// jump restores the nearest snapshot and plays on hidden from it. Target: no visible wait,
// well under a frame of a tenth of a second. Run after a build:
//     build/bench/bench_viewer_jump
// The window's own costs are left out: the program also pumps its window once a frame played
// hidden, and draws the one frame jumped to with the real display.

#include "graphics/recording_drawing.h"
#include "graphics/run_drawing.h"
#include "levels/catalogue.h"
#include "platform/key_codes.h"
#include "platform/scripted_platform.h"
#include "replay/headless_playback.h"
#include "replay/replay_viewer.h"
#include "replay/solutions.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tarvel;
using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 15;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Longest {
    std::string name;
    LevelRecord level;
    Replay replay;
};

Longest longestSolution() {
    LevelRecord record;
    LevelLoader loader(record, "tarvel", "/nonexistent");
    loader.loadlevel("");
    std::optional<Longest> longest;
    for (const std::string& name : loader.levelnames()) {
        LevelRecord level;
        LevelLoader one(level, "tarvel", "/nonexistent");
        one.loadlevel(name);
        auto replay = solutionReplay(name, level);
        if (replay && (!longest || replay->frameCount() > longest->replay.frameCount())) {
            longest = Longest{name, level, std::move(*replay)};
        }
    }
    return std::move(*longest);
}

// The real side: clicks on the bar at the pause's looks, timing each from the click to the next
// look, which comes once the frame jumped to is shown.
class Clicks : public ScriptedPlatform {
  public:
    Clicks() : ScriptedPlatform(0, 100000) {}
    void sleepMs(int ms) override {
        ScriptedPlatform::sleepMs(ms);
        if (ms != ReplayViewer::kPauseWaitMs) {
            return;
        }
        if (clicked) {
            times[static_cast<std::size_t>(next - 1)].push_back(msSince(*clicked));
            reached[static_cast<std::size_t>(next - 1)] = where();
            clicked.reset();
        }
        if (next < static_cast<int>(shares.size())) {
            const double share = shares[static_cast<std::size_t>(next++)];
            mouse = {static_cast<int>((200 + share * 384) + 0.5), 450};
            pressKey(0, vk::LeftButton);
            releaseKey(0, vk::LeftButton);
            clicked = Clock::now();
        } else {
            pressKey(0, vk::Escape);
            releaseKey(0, vk::Escape);
        }
    }
    std::vector<double> shares = {1.0, 0.0, 0.5};
    std::vector<std::vector<double>> times{3};
    std::vector<int> reached = {0, 0, 0}; // frames played where each jump arrived
    std::function<int()> where;
    int next = 0;
    std::optional<Clock::time_point> clicked;
};

// Pauses the run at its tenth frame.
class PauseEarly : public FrameObserver {
  public:
    PauseEarly(ReplayViewer& viewer, Clicks& real) : viewer_(viewer), real_(real) {}
    void frameStarts() override {
        if (!paused_ && viewer_.played() == 10) {
            paused_ = true;
            real_.pressKey(0, vk::Space);
            real_.releaseKey(0, vk::Space);
        }
        viewer_.frameStarts();
    }

  private:
    ReplayViewer& viewer_;
    Clicks& real_;
    bool paused_ = false;
};

void report(const char* what, std::vector<double> ms, int reached = -1) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s median %7.2f ms   max %7.2f ms   (%zu runs)", what, ms[ms.size() / 2],
                ms.back(), ms.size());
    if (reached >= 0) {
        std::printf("   at frame %d", reached);
    }
    std::printf("\n");
}

} // namespace

int main() {
    const Longest longest = longestSolution();
    std::printf("longest built-in solution: %s, %zu frames\n", longest.name.c_str(),
                longest.replay.frameCount() - 1);
    std::vector<double> opening;
    std::vector<double> plain;
    Clicks real;
    for (int k = 0; k < kRepeats; ++k) {
        GameState plainState;
        plainState.level = longest.level;
        const Clock::time_point plainStart = Clock::now();
        playHeadless(longest.replay, plainState, 0);
        plain.push_back(msSince(plainStart));

        GameState state;
        state.level = longest.level;
        applyRunStart(longest.replay.head.start, state);
        const Clock::time_point start = Clock::now();
        const ReplayTimeline timeline(longest.replay, state);
        opening.push_back(msSince(start));

        PlaybackPlatform playback(longest.replay, real);
        RecordingDrawing display;
        display.recording = false;
        SilentBackend silent;
        ReplayViewer viewer(timeline, playback, real, display, silent, state.mode);
        PauseEarly pause(viewer, real);
        SoundEffects sound(state.settings, viewer.sound());
        RunDrawing runScreen{viewer.drawing()};
        Game run(state, Services{playback, runScreen, sound, nullptr, &pause});
        run.random().seed(longest.replay.head.seed);
        viewer.attach(run);
        real.where = [&viewer] { return viewer.played(); };
        real.next = 0;
        run.spiel();
    }
    report("headless playback, for comparison", plain);
    report("opening pass (times, snapshots)", opening);
    report("jump to the end", real.times[0], real.reached[0]);
    report("jump back to the start", real.times[1], real.reached[1]);
    report("jump back to the middle", real.times[2], real.reached[2]);
    return 0;
}
