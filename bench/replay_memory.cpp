// The memory a replay takes when it is read: `make FILE MB [frames|waits [LEVELHASH]]` writes
// a replay of about MB megabytes on "Level 1", `read FILE` reads it as the game and the checker do
// and prints the peak resident memory before and after. Two shapes: "frames", a long run of played
// frames as the game records them (about 149 bytes a frame), and "waits", frames of a run held in
// its pause (every round of the wait asks its few questions again: many small answers on long
// lines). bench/replay_memory.sh runs both at 16 and 78 MB.
//
// And the replay viewer's memory on a real run: `run FILE MB` plays Level 1 drawn out to
// 100,000 rows with Up held (into a block, the explosion, back at the start, again) until its
// replay takes about MB megabytes, and writes it; `view FILE` reads it and makes the viewer's
// timeline (the opening pass with its seek snapshots) as `tarvel --replay` does, goes to a few
// places as a jump does, and prints the peak.

#include "levels/catalogue.h"
#include "platform/key_codes.h"
#include "replay/replay_file.h"
#include "replay/replay_timeline.h"
#include "replay/scripted_run.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using namespace tarvel;

// A played frame: the clock twice, the run's keys, the pump, the display and quit questions
// and the key-state sweep with Up held.
void playedFrame(Replay& replay, std::int32_t clock) {
    replay.addClock(clock);
    replay.addClock(clock);
    replay.addKey(vk::Control, 0);
    replay.addJoystick(false, {});
    for (const int key : {vk::Up, vk::Down, vk::Space, vk::Left, vk::Right, vk::Home, vk::End,
                          vk::Pause, vk::PageUp, vk::PageDown}) {
        replay.addKey(key, key == vk::Up ? std::int16_t{-32768} : std::int16_t{0});
    }
    replay.addTyped(U"");
    replay.addFlag(Query::DisplayLost, false);
    replay.addKey(vk::Escape, 0);
    replay.addFlag(Query::QuitRequested, false);
    for (int key = 0; key < vk::kCount; ++key) {
        const auto state = key == vk::Up ? std::int16_t{-32768} : std::int16_t{0};
        replay.addKey(key, state);
        replay.addKey(key, state);
    }
    replay.addKey(vk::Escape, 0);
}

// A frame held in the pause: `rounds` rounds of the wait, each a pump, the Pause key, the
// quit question and the clock.
void pausedFrame(Replay& replay, std::int32_t clock, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        replay.addTyped(U"");
        replay.addKey(vk::Pause, 0);
        replay.addFlag(Query::QuitRequested, false);
        replay.addClock(clock + round);
    }
}

int make(const std::string& path, double megabytes, std::string_view shape, std::uint64_t hash) {
    Replay replay;
    replay.head.level = "Level 1";
    replay.head.levelHash = hash;
    replay.head.version = "bench";
    const auto target = static_cast<std::size_t>(megabytes * 1e6);
    const bool waits = shape == "waits";
    // Bytes a frame takes in the text, measured on the first frames.
    const std::size_t perFrame = waits ? 4000 * 17 : 149;
    std::int32_t clock = 1000;
    for (std::size_t bytes = 0; bytes < target; bytes += perFrame) {
        replay.startFrame();
        if (waits) {
            pausedFrame(replay, clock, 4000);
        } else {
            playedFrame(replay, clock);
        }
        clock += 10;
    }
    std::string error;
    if (!saveReplayFile(replay, path, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

// The peak resident memory of this process so far, in kB (VmHWM).
long peakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

int read(const std::string& path) {
    const long before = peakKb();
    const auto start = std::chrono::steady_clock::now();
    const ReplayReading reading = loadReplayFile(path);
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!reading.replay) {
        std::fprintf(stderr, "%s\n", reading.error.c_str());
        return 2;
    }
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const double fileMb = static_cast<double>(file.tellg()) / 1e6;
    const double peakMb = static_cast<double>(peakKb()) / 1e3;
    std::printf("%s: %.1f MB, %zu frames, read in %.2f s; peak resident %.1f MB (%.1f MB before "
                "reading), %.2f bytes a file byte\n",
                path.c_str(), fileMb, reading.replay->frameCount(), seconds, peakMb,
                static_cast<double>(before) / 1e3,
                (peakMb - static_cast<double>(before) / 1e3) / fileMb);
    return 0;
}

// Level 1 drawn out to 100,000 rows: its lanes again and again.
LevelRecord longLevel() {
    LevelRecord level;
    applyBuiltinLevel(level, builtinLevelEntries(builtinLevelText()).at(0));
    constexpr std::size_t kRows = 100000;
    for (std::string& lane : level.lines) {
        const std::string once = lane;
        while (!once.empty() && lane.size() < kRows) {
            lane += once;
        }
        lane.resize(once.empty() ? 0 : kRows);
    }
    return level;
}

int makeRun(const std::string& path, double megabytes) {
    // A picture of this run takes about 64 bytes of text: a frame with Up held 150 or so, and
    // the pictures of the explosions and dissolves ask few questions.
    const auto frames = static_cast<int>(megabytes * 1e6 / 64);
    GameState state;
    state.level = longLevel();
    const auto start = std::chrono::steady_clock::now();
    const Replay replay = recordScriptedRun(
        state, {.levelName = "Level 1 long", .msPerFrame = 25, .maxFrames = frames},
        [](ScriptedPlatform& platform) { platform.pressKey(0, vk::Up); });
    std::string error;
    if (!saveReplayFile(replay, path, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu frames, game time %.0f s, %d crashes, made in %.1f s\n", path.c_str(),
                replay.frameCount(), static_cast<double>(replay.head.gameTimeMs) / 1000,
                replay.head.crashes,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}

int view(const std::string& path) {
    const long before = peakKb();
    ReplayReading reading = loadReplayFile(path);
    if (!reading.replay) {
        std::fprintf(stderr, "%s\n", reading.error.c_str());
        return 2;
    }
    const long afterReading = peakKb();
    const Replay& replay = *reading.replay;
    GameState state;
    state.level = longLevel();
    if (levelContentHash(state.level) != replay.head.levelHash) {
        std::fprintf(stderr, "%s: not a run of the long level\n", path.c_str());
        return 2;
    }
    applyRunStart(replay.head.start, state);
    const auto start = std::chrono::steady_clock::now();
    const ReplayTimeline timeline(replay, state);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A jump puts the nearest snapshot back whole.
    for (const double share : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const auto played = static_cast<int>(share * timeline.frames());
        if (timeline.run(*timeline.nearest(played)).state.level != state.level) {
            std::fprintf(stderr, "%s: a snapshot lost its level\n", path.c_str());
            return 1;
        }
    }
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const double fileMb = static_cast<double>(file.tellg()) / 1e6;
    const double peakMb = static_cast<double>(peakKb()) / 1e3;
    const double beforeMb = static_cast<double>(before) / 1e3;
    std::printf("%s: %.1f MB, %d frames, %.0f s of game time; read to %.1f MB, the opening pass "
                "in %.1f s; %zu snapshots %.0f s apart, %.1f MB; peak resident %.1f MB (%.1f MB "
                "before reading), %.2f bytes a file byte\n",
                path.c_str(), fileMb, timeline.frames(), timeline.total().tenths() / 10,
                static_cast<double>(afterReading) / 1e3, seconds, timeline.snapshots().size(),
                timeline.snapshotTenths() / 10, static_cast<double>(timeline.snapshotBytes()) / 1e6,
                peakMb, beforeMb, (peakMb - beforeMb) / fileMb);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && argc >= 4 && argc <= 6) {
        return make(argv[2], std::atof(argv[3]), argc >= 5 ? argv[4] : "frames",
                    argc == 6 ? std::strtoull(argv[5], nullptr, 16) : 0);
    }
    if (mode == "read" && argc == 3) {
        return read(argv[2]);
    }
    if (mode == "run" && argc == 4) {
        return makeRun(argv[2], std::atof(argv[3]));
    }
    if (mode == "view" && argc == 3) {
        return view(argv[2]);
    }
    std::fprintf(stderr,
                 "usage: %s make FILE MB [frames|waits [LEVELHASH]] | read FILE | run FILE MB | "
                 "view FILE\n",
                 argv[0]);
    return 2;
}
