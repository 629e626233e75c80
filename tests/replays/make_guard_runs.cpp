// Makes the guard runs of this folder: each plays a small level (levels/) with a script that
// steers the runner from what it sees frame by frame, through the run's played frames
// (recordScriptedRun), checks that the run really passed through what it guards, and writes
// <name>.tvr and <name>.summary. Nothing is written for a guard whose run missed its moment.
//
// Usage: make_guard_runs [FOLDER [NAME ...]]   (default: the source folder, every guard)

#include "recorded_runs.h"

#include "levels/track.h"
#include "platform/key_codes.h"
#include "replay/scripted_run.h"
#include "replay/solutions.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::recorded {
namespace {

// The run as a flip shows it: after a frame's motion (or inside the dissolve and the win
// picture, which flip too).
struct Seen {
    RunnerState runner;
    bool paused = false;
    int lane = 0;
    int tile = 0;    // under the runner
    float floor = 0; // the floor height there
};

// Holds and lets go keys at each flip, from what the script sees; keeps what it saw.
class Pilot {
  public:
    Pilot(ScriptedPlatform& platform, const GameState& state)
        : platform_(platform), state_(state) {}

    const Seen& now() const { return seen.back(); }
    void hold(int vk) { platform_.keys().keyDown(vk); }
    void release(int vk) { platform_.keys().keyUp(vk); }
    // Down for this frame only.
    void tap(int vk) {
        hold(vk);
        platform_.at(platform_.frame() + 1, [this, vk] { release(vk); });
    }
    // Calls the script at every flip from the first on.
    void fly(std::function<void(Pilot&)> script) {
        script_ = std::move(script);
        arm();
    }

    std::vector<Seen> seen;

  private:
    void arm() {
        platform_.at(platform_.frame() + 1, [this] {
            const RunnerState& r = state_.runner;
            seen.push_back({r, state_.settings.paused, aktx(r), aktchar(state_.level, r),
                            bhoehe(state_.level, r)});
            script_(*this);
            arm();
        });
    }

    ScriptedPlatform& platform_;
    const GameState& state_;
    std::function<void(Pilot&)> script_;
};

// A moment the run must pass through: true for the flip before it and the flip it shows in.
struct Moment {
    const char* what;
    std::function<bool(const Seen& before, const Seen& after)> happens;
};

// How the run must end.
struct Outcome {
    bool won;
    int crashes;
    bool cheat;
};

struct Guard {
    const char* name; // of its files
    const char* level;
    Outcome outcome;
    std::function<void(Pilot&)> script;
    std::vector<Moment> moments;
    std::function<void(ScriptedPlatform&)> setup = nullptr; // before the run
};

// Every guard runs at 40 frames a second.
constexpr int kMsPerFrame = 25;
constexpr int kMaxFlips = 5000;

// The row index (0-based) of the tile under the runner.
int rowIndex(const Seen& s) {
    return tileRow(s.runner.zpos) - 1;
}

// Speeds up to `speed`, then runs on at that speed. False while still speeding up.
bool reachSpeed(Pilot& p, float speed) {
    if (p.now().runner.zspeed < speed) {
        p.hold(vk::Up);
        return false;
    }
    p.release(vk::Up);
    return true;
}

// After a crash and the restart: on again, and Escape once the runner moves.
void leaveAfterTheRestart(Pilot& p, bool& crashed) {
    const RunnerState& r = p.now().runner;
    crashed = crashed || r.crashed;
    if (crashed && !r.crashed) {
        p.hold(vk::Up);
        if (r.zpos > 12) {
            p.hold(vk::Escape);
        }
    }
}

// Runs into the block of lane 4 at `speed`; once stopped, steps aside to lane 3 and goes on.
std::function<void(Pilot&)> bumpAndGoRound(float speed) {
    return [speed, phase = 0](Pilot& p) mutable {
        const RunnerState& r = p.now().runner;
        if (phase == 0 && reachSpeed(p, speed)) {
            phase = 1;
        } else if (phase == 1 && r.zspeed == 0) {
            p.hold(vk::Left);
            phase = 2;
        } else if (phase == 2 && r.xpos <= -2) {
            p.release(vk::Left);
            p.hold(vk::Up);
            phase = 3;
        }
    };
}

// Stopped by the block of lane 4 from `speed` on, standing, without a crash.
Moment bumpsAt(float speed, const char* what) {
    return {what, [speed](const Seen& b, const Seen& a) {
                return b.runner.zspeed >= speed && a.runner.zspeed == 0 && !a.runner.crashed &&
                       a.lane == 4 && a.runner.ypos == 0 && b.runner.zpos > 40;
            }};
}

// Speeds up to `speed` and runs on; after a crash and the restart, leaves.
std::function<void(Pilot&)> runIntoACrash(float speed) {
    return [speed, phase = 0, crashed = false](Pilot& p) mutable {
        if (phase == 0 && reachSpeed(p, speed)) {
            phase = 1;
        }
        leaveAfterTheRestart(p, crashed);
    };
}

bool crashStarts(const Seen& before, const Seen& after) {
    return !before.runner.crashed && after.runner.crashed;
}

const std::vector<Guard> kGuards = {
    {"bump_at_half_speed",
     "block_in_lane_4",
     {true, 0, false},
     bumpAndGoRound(0.5f),
     {bumpsAt(0.5f, "runs into the block at half speed and stops without a crash")}},

    // Running straight on, the sideways step probes the runner's own place, finds the block
    // higher and costs 0.1 x frametime of speed before the collision is judged.
    {"bump_just_over_speed_1",
     "block_in_lane_4",
     {true, 0, false},
     bumpAndGoRound(1),
     {bumpsAt(1, "runs into the block at speed 1.02 and only bumps: the probe has cost 0.025")}},

    {"crash_above_speed_1",
     "block_in_lane_4",
     {false, 1, false},
     runIntoACrash(1.1f),
     {{"runs into the block at speed 1.1 and crashes",
       [](const Seen& b, const Seen& a) {
           return crashStarts(b, a) && b.runner.zspeed >= 1.1f && a.lane == 4 && a.runner.ypos == 0;
       }}}},

    {"pushers_onto_a_block",
     "pushers_beside_a_block",
     {false, 1, false},
     runIntoACrash(0.5f),
     {{"carried by the pushers into the block beside them, it bumps against it",
       [](const Seen& b, const Seen& a) {
           return b.lane == 5 && a.lane == 5 && a.runner.ypos < a.floor && !a.runner.crashed &&
                  b.runner.zspeed > 0 && a.runner.zspeed == 0;
       }},
      {"stuck in the block at speed 0, it crashes",
       [](const Seen& b, const Seen& a) {
           return crashStarts(b, a) && a.lane == 5 && b.runner.zspeed == 0;
       }}}},

    {"tunnel_entered_from_the_side",
     "tunnel_beside_a_wall",
     {true, 0, false},
     [phase = 0](Pilot& p) mutable {
         const Seen& s = p.now();
         if (phase == 0 && reachSpeed(p, 1)) {
             phase = 1;
         }
         if (phase == 1 && rowIndex(s) >= 7) {
             p.hold(vk::Right);
             phase = 2;
         } else if (phase == 2 && s.runner.xpos >= 2) {
             p.release(vk::Right);
             p.hold(vk::Up);
             phase = 3;
         }
     },
     {{"steps sideways into the tunnel at height 0",
       [](const Seen& b, const Seen& a) {
           return b.lane == 4 && a.lane == 5 && a.tile == 'T' && a.runner.ypos == 0 &&
                  !a.runner.crashed;
       }}}},

    {"landing_in_a_gap",
     "gap_too_wide",
     {false, 1, false},
     [phase = 0, crashed = false](Pilot& p) mutable {
         if (phase == 0 && reachSpeed(p, 1)) {
             phase = 1;
         }
         if (phase == 1 && rowIndex(p.now()) >= 7) {
             p.tap(vk::Space);
             phase = 2;
         }
         leaveAfterTheRestart(p, crashed);
     },
     {{"jumps before the gap",
       [](const Seen& b, const Seen& a) {
           return b.runner.ypos == 0 && a.runner.ypos > 0 && b.tile == 'G';
       }},
      {"comes down in the gap, lands at its bottom and crashes in that frame",
       [](const Seen& b, const Seen& a) {
           return crashStarts(b, a) && b.runner.ypos > -5 && a.runner.ypos == -5 && a.tile == '.';
       }}}},

    {"cheat_keys",
     "cheat_course",
     {true, 0, true},
     [phase = 0](Pilot& p) mutable {
         const Seen& s = p.now();
         if (phase == 0 && reachSpeed(p, 1.5f)) {
             phase = 1;
         }
         if (phase == 1 && s.tile == 'r' && s.runner.ypos == 0) {
             phase = 2;
         } else if (phase == 2) {
             p.tap(vk::Digit0 + 2);
             p.hold(vk::Up);
             phase = 3;
         }
     },
     {{"runs into the block at speed 1.5 and is lifted onto it",
       [](const Seen& b, const Seen& a) {
           return b.runner.ypos == 0 && a.runner.ypos == 5 && a.lane == 4 && !a.runner.crashed;
       }},
      {"stands on the deadly floor unharmed",
       [](const Seen&, const Seen& a) {
           return a.tile == 'r' && a.runner.ypos == 0 && !a.runner.crashed;
       }},
      {"moves to lane 2 with Ctrl and 2, over the empty lane between",
       [](const Seen& b, const Seen& a) {
           return b.lane == 4 && a.lane == 2 && a.runner.xpos == -4;
       }}},
     [](ScriptedPlatform& p) {
         p.clipboard = std::string(kCheatPhrase);
         p.keys().keyDown(vk::LeftButton);
         p.keys().keyDown(vk::Control); // the cheat modifier, held through the run
         // The button is held for 4.5 s of the run start's wait, in rounds of 100 ms so that
         // the wait's questions stay few.
         p.onSleep = [&p, start = p.msclock(), held = true]() mutable {
             if (held) {
                 p.advanceClock(99);
                 held = clockDiff(p.msclock(), start) <= 4500;
                 if (!held) {
                     p.keys().keyUp(vk::LeftButton);
                 }
             }
         };
     }},

    {"pause",
     "flat_course",
     {true, 0, false},
     [](Pilot& p) {
         p.hold(vk::Up);
         if (p.seen.size() == 40 || p.seen.size() == 80) {
             p.hold(vk::Pause);
         }
     },
     {{"paused with Up held, the runner stands still",
       [](const Seen& b, const Seen& a) {
           return b.paused && a.paused && a.runner.zspeed > 0 && a.runner.zpos == b.runner.zpos;
       }},
      {"goes on after the pause",
       [](const Seen& b, const Seen& a) { return b.paused && !a.paused; }}},
     [](ScriptedPlatform& p) {
         // The Pause key is let go while the game waits for that.
         p.onSleep = [&p] { p.keys().keyUp(vk::Pause); };
     }},
};

bool happened(const Moment& moment, const std::vector<Seen>& seen) {
    for (std::size_t k = 1; k < seen.size(); ++k) {
        if (moment.happens(seen[k - 1], seen[k])) {
            return true;
        }
    }
    return false;
}

// What is wrong with the run for its guard; empty when it did what it guards.
std::string missed(const Guard& guard, const ReplayHead& head, const std::vector<Seen>& seen) {
    const Outcome& want = guard.outcome;
    if (head.won != want.won || head.crashes != want.crashes || head.cheat != want.cheat) {
        return std::string("the run was expected to be ") + (want.won ? "won" : "left") + " with " +
               std::to_string(want.crashes) + " crashes" + (want.cheat ? " in cheat mode" : "") +
               "; it was " + (head.won ? "won" : "left") + " with " + std::to_string(head.crashes) +
               (head.cheat ? " in cheat mode" : "");
    }
    for (const Moment& moment : guard.moments) {
        if (!happened(moment, seen)) {
            return std::string("the run never ") + moment.what;
        }
    }
    return {};
}

// Records the guard's run, checks it and plays it back; writes its files. False, with the
// reason, when the run is not what the guard needs.
bool makeGuard(const Guard& guard, const std::filesystem::path& folder, std::string& report) {
    GameState state;
    if (!loadRunLevel(guard.level, folder / "levels", state.level, report)) {
        return false;
    }
    const LevelRecord level = state.level;
    std::unique_ptr<Pilot> pilot;
    const Replay replay = recordScriptedRun(
        state, {.levelName = guard.level, .msPerFrame = kMsPerFrame, .maxFrames = kMaxFlips},
        [&](ScriptedPlatform& platform) {
            if (guard.setup) {
                guard.setup(platform);
            }
            pilot = std::make_unique<Pilot>(platform, state);
            pilot->fly(guard.script);
        });
    report = missed(guard, replay.head, pilot->seen);
    if (!report.empty()) {
        return false;
    }

    GameState fresh;
    fresh.level = level;
    const HeadlessPlayback played = playHeadless(replay, fresh, kSummaryEvery);
    if (!played.asRecorded || !sameOutcome(replay.head, replay.frameCount(), played.report)) {
        report = "the recording does not play back: " + played.divergence;
        return false;
    }
    const std::string base = (folder / guard.name).string();
    if (!saveReplayFile(replay, base + ".tvr", report)) {
        return false;
    }
    if (!writeSummary(played, base + ".summary", report)) {
        return false;
    }
    report = outcomeText(played.report);
    return true;
}

// Runs saved by another program (the checker's --save-replay) on a level of levels/: their
// summaries, once the run is shown to win as recorded.
const std::vector<const char*> kSavedRuns = {
    // A level of tarvel-levelgen (seed 7, kurz, leicht), won by the checker's run at 25 ms.
    "generated_level_won",
};

bool makeSavedRunSummary(const std::filesystem::path& folder, const std::string& name,
                         std::string& report) {
    const std::string base = (folder / name).string();
    const ReplayReading reading = loadReplayFile(base + ".tvr");
    if (!reading.replay) {
        report = reading.error;
        return false;
    }
    GameState state;
    if (!loadRunLevel(reading.replay->head.level, folder / "levels", state.level, report)) {
        return false;
    }
    const HeadlessPlayback played = playHeadless(*reading.replay, state, kSummaryEvery);
    report = outcomeText(played.report);
    if (!played.asRecorded || !played.report.won) {
        report = "the saved run does not play to its win: " + report;
        return false;
    }
    return writeSummary(played, base + ".summary", report);
}

// The summaries of the built-in levels' solutions, played headless as the test plays them.
bool makeSolutionSummaries(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "solutions");
    bool ok = true;
    for (const std::string& name : builtinLevelNames()) {
        GameState state;
        std::string report;
        std::optional<Replay> solution;
        if (loadRunLevel(name, folder / "solutions", state.level, report)) {
            solution = solutionReplay(name, state.level);
            report = "no solution (run tools/make_solutions.sh)";
        }
        if (solution) {
            const HeadlessPlayback played = playHeadless(*solution, state, kSummaryEvery);
            report = outcomeText(played.report);
            if (!played.report.won || !played.asRecorded ||
                !writeSummary(played, solutionSummary(folder, name), report)) {
                solution.reset();
            }
        }
        (solution ? std::cout : std::cerr) << "solution " << name << ": " << report << "\n";
        ok = ok && solution.has_value();
    }
    return ok;
}

} // namespace
} // namespace tarvel::recorded

int main(int argc, char** argv) {
    using namespace tarvel::recorded;
    const std::filesystem::path folder = argc > 1 ? argv[1] : TARVEL_RECORDED_RUNS;
    std::vector<std::string> names(argv + std::min(argc, 2), argv + argc);
    // No names: every guard and the solutions' summaries; "solutions" names those.
    const bool onlyNamed = !names.empty();
    const auto solutionsAt = std::find(names.begin(), names.end(), "solutions");
    const bool withSolutions = !onlyNamed || solutionsAt != names.end();
    if (solutionsAt != names.end()) {
        names.erase(solutionsAt);
    }
    const bool solutionsOk = !withSolutions || makeSolutionSummaries(folder);
    if (onlyNamed && names.empty()) {
        return solutionsOk ? 0 : 1;
    }
    int failed = 0;
    int made = 0;
    for (const Guard& guard : kGuards) {
        if (!names.empty() && std::find(names.begin(), names.end(), guard.name) == names.end()) {
            continue;
        }
        std::string report;
        const bool ok = makeGuard(guard, folder, report);
        (ok ? std::cout : std::cerr) << guard.name << ": " << report << "\n";
        failed += ok ? 0 : 1;
        made += ok ? 1 : 0;
    }
    for (const char* name : kSavedRuns) {
        if (!names.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
            continue;
        }
        std::string report;
        const bool ok = makeSavedRunSummary(folder, name, report);
        (ok ? std::cout : std::cerr) << name << ": " << report << "\n";
        failed += ok ? 0 : 1;
        made += ok ? 1 : 0;
    }
    const std::size_t all = kGuards.size() + kSavedRuns.size();
    if (made + failed != static_cast<int>(names.empty() ? all : names.size())) {
        std::cerr << "make_guard_runs: a name given is no guard\n";
        return 2;
    }
    return failed == 0 && solutionsOk ? 0 : 1;
}
