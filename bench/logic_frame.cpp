// Logic frames per second: the forward move, the runner's animation or explosion, the win
// test, the motion step with its tile effects and the console step, without drawing, on the
// long built-in "Level 5", with the runner holding Up and weaving between the lanes. Also
// counts the heap allocations made inside the measured frames, which should be none, also
// while a replay records them.

#include "audio/sound_effects.h"
#include "game/game.h"
#include "graphics/recording_drawing.h"
#include "graphics/run_drawing.h"
#include "levels/catalogue.h"
#include "platform/folder_listing.h"
#include "platform/key_codes.h"
#include "platform/scripted_platform.h"
#include "replay/recording_platform.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> allocations{0};

} // namespace

// Every allocation of the program passes here, so the measured loop can be checked.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return operator new(size);
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class SilentBackend : public tarvel::SoundBackend {
  public:
    void startVoice(int, int) override {}
};

// Plays logic frames for as long as the benchmark runs, on `platform` as the game sees it.
void playFrames(benchmark::State& bench, tarvel::Platform& platform,
                tarvel::ScriptedPlatform& script, tarvel::FrameObserver* frames) {
    using namespace tarvel;
    GameState state;
    RecordingDrawing drawing;
    drawing.recording = false;
    SilentBackend backend;
    SoundEffects sound{state.settings, backend};
    RunDrawing runScreen{drawing};
    Game game{state, Services{platform, runScreen, sound, nullptr, frames}};

    LevelLoader loader{state.level, "tarvel", executableFolder()};
    loader.loadlevel("Level 5");
    if (state.level.lines[0].empty()) {
        bench.SkipWithError("Level 5 is not among the built-in levels");
        return;
    }
    state.console.consolepos = 210; // shown, so its step runs (nothing typed)
    game.logicStart();
    script.keys().keyDown(vk::Up);

    long long count = 0;
    long long wins = 0;
    long long crashes = 0;
    const long long before = allocations.load();
    for (auto _ : bench) {
        // Weave: a second of Left, a second of Right.
        const int phase = static_cast<int>(count % 120);
        if (phase == 0) {
            script.keys().keyUp(vk::Right);
            script.keys().keyDown(vk::Left);
        } else if (phase == 60) {
            script.keys().keyUp(vk::Left);
            script.keys().keyDown(vk::Right);
        }
        const bool wasCrashed = state.runner.crashed;
        if (game.logicFrame(0.16f)) {
            ++wins;
            game.logicStart();
        }
        crashes += (!wasCrashed && state.runner.crashed) ? 1 : 0;
        benchmark::DoNotOptimize(state.runner);
        ++count;
    }
    const long long allocated = allocations.load() - before;

    bench.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsRate);
    bench.counters["allocations"] = static_cast<double>(allocated);
    bench.counters["crashes"] = static_cast<double>(crashes);
    bench.counters["wins"] = static_cast<double>(wins);
}

void BM_LogicFrame(benchmark::State& bench) {
    tarvel::ScriptedPlatform platform{16};
    playFrames(bench, platform, platform, nullptr);
}

// The same frames with every answer noted in a replay, as a recorded run does. Within the
// frames the replay has room for, this should allocate nothing either.
void BM_RecordedLogicFrame(benchmark::State& bench) {
    tarvel::ScriptedPlatform platform{16};
    tarvel::RecordingPlatform recorder{platform};
    playFrames(bench, recorder, platform, &recorder);
    bench.counters["answers_per_frame"] = static_cast<double>(recorder.replay().frame(1).size());
}

BENCHMARK(BM_LogicFrame)->MinTime(1.0);
BENCHMARK(BM_RecordedLogicFrame)->Iterations(tarvel::RecordingPlatform::kReservedFrames - 1);

} // namespace

BENCHMARK_MAIN();
