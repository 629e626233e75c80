// tarvel-levelcheck: proves levels winnable by searching for a winning run with the game's own
// run logic, at one or more frame times.

#include "levelcheck/difficulty.h"
#include "levelcheck/inputs.h"
#include "levelcheck/level_source.h"
#include "levelcheck/search.h"
#include "levelcheck/simulator.h"
#include "levels/track.h"
#include <cstdlib>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tarvel;
using namespace tarvel::levelcheck;

constexpr int kExitWinnable = 0;
constexpr int kExitNotWinnable = 1;
constexpr int kExitBadInput = 2;

constexpr int kShakeTrials = 100;
constexpr int kShakeJitterMs = 40;
constexpr std::uint32_t kShakeSeed = 20030;

const char* const kHelp = R"(Usage: tarvel-levelcheck [options] LEVEL [MS ...]
       tarvel-levelcheck [options] --all [MS ...]

Shows whether a level can be won, and how: it searches for the keys to press in every frame
(Up, Down, Left, Right, Space) that carry the runner past the end of the level, without cheat
mode, and plays them with the game's own run logic: motion, tile effects, crashes and the win
are the game's code, not a copy of its rules.

LEVEL  a built-in level by its exact name ("Level 1", "Vorsicht Falle!"), or the path of a
       level file (*.tvl)
MS     frame times in milliseconds, 1 to 1000 (default: 10 25 40). Steering acts once per
       frame, so a level can be winnable at one frame rate and not at another.

Options:
  --info           print the level's name, gravity, background, lane lengths and tile counts
                   instead of searching
  --all            check every built-in level
  --replay FILE    play the keys saved in FILE (as printed after "keys:") instead of searching
  --difficulty     also measure how hard each winning run is to repeat (see below)
  --builtins FILE  take the built-in levels from FILE (the form of assets/levels/levels.txt)
  --budget N       frames the search may simulate per frame time (default 60000000)
  --jobs N         searches run side by side (default: one per processor)
  --help           this text

For each frame time it prints either
  winnable in N frames, and the keys of the winning run as runs of equal frames:
  "40U" is 40 frames with Up held, "1US" one frame with Up and Space, "12UR" Up and Right,
  "30-" nothing held. The first frame of a run has no time step, as in the game.
or
  not winnable, with the furthest row any run reached and how the run that got furthest
  crashed, or that the search got stuck or gave up when its budget was spent.

How the search works: it is a beam search over time. Each step holds one choice of keys for
about a tenth of a second: Up, nothing or Down, with nothing, Left or Right, and, when the
runner stands on its floor, with or without a jump in the first frame. Every choice is played
from a snapshot of every runner state kept so far; runs that crash are dropped. Of the
survivors, states that round to the same position, height and speeds count once, and the
furthest ahead are kept up to the beam width, with a few places held for every group of lane,
speed class and air or ground, so that slower and sideways ways survive until the track shows
which was needed. If every run crashes or none gets further for 30 seconds of game time, the
search starts again with a wider beam and shorter steps (widths 16, 64, 256, 1024). It never
runs longer than its frame budget; a level it cannot win within it is reported as not shown
winnable, not as proven impossible.

Difficulty (--difficulty): the winning run is first stripped of key changes the win does not
need; then it is played 100 times with every remaining key change moved at random by up to
40 ms earlier or later, as a player's timing varies. The difficulty figure is the share of
those runs, in per cent, that no longer win: 0 forgives every slip, 100 none.

Exit status: 0 when every frame time is winnable, 1 when one is not, 2 on bad input (a level
that cannot be found or read, an empty lane 0, a bad frame time or key file).
)";

struct Options {
    bool info = false;
    bool all = false;
    bool difficulty = false;
    std::string level;
    std::string replayFile;
    std::string builtinsFile;
    std::vector<int> frameTimes;
    long long budget = 60'000'000;
    int jobs = 0;
};

bool parseNumber(std::string_view text, long long& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

int usageError(const std::string& message) {
    std::cerr << "tarvel-levelcheck: " << message << "\n"
              << "Try tarvel-levelcheck --help.\n";
    return kExitBadInput;
}

std::optional<std::string> readText(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Job {
    const NamedLevel* level = nullptr;
    int ms = 0;
    // Results
    bool winnable = false;
    std::string report;
};

std::string frameTimeText(int ms) {
    return std::to_string(ms) + " ms";
}

std::string notWinnableText(const LevelRecord& level, int furthestRow,
                            const std::optional<Crash>& crash, const std::string& why) {
    std::ostringstream out;
    out << "not winnable: " << why << "; furthest row reached " << furthestRow << " of "
        << level.lines[0].size();
    if (crash) {
        out << "; the run that got furthest " << describeCrash(*crash) << " at row " << crash->row
            << ", lane " << crash->lane;
    }
    return out.str();
}

void runSearch(Job& job, const Options& options) {
    const LevelRecord& level = job.level->record;
    SearchOptions search;
    search.msPerFrame = job.ms;
    search.frameBudget = options.budget;
    const SearchResult result = findWin(level, search);
    std::ostringstream out;
    out << "  " << frameTimeText(job.ms) << ": ";
    if (result.end == SearchEnd::Won) {
        job.winnable = true;
        out << "winnable in " << result.inputs.size() << " frames (beam width "
            << result.beamWidth << ")\n";
        Inputs keys = result.inputs;
        if (options.difficulty) {
            keys = simplify(level, job.ms, keys);
            const Tolerance t =
                shake(level, job.ms, keys, kShakeTrials, kShakeJitterMs, kShakeSeed);
            out << "    difficulty " << (100 * (t.trials - t.wins) + t.trials / 2) / t.trials
                << " (" << t.wins << " of " << t.trials << " shaken runs win, " << t.changes
                << " key changes)\n";
        }
        out << "    keys: " << encodeInputs(keys) << "\n";
        if (std::getenv("LC_PATH")) {
            Simulator sim(level, job.ms);
            int lastRow = 0;
            for (std::size_t f = 0; f < keys.size(); ++f) {
                sim.step(keys[f]);
                const RunnerState& r = sim.runner();
                const int row = tileRow(r.zpos);
                if (row != lastRow) {
                    char buf[160];
                    std::snprintf(buf, sizeof buf, "      row %3d t %6.2fs lane %d x %5.2f y %5.2f v %4.2f\n", row,
                                  (f + 1) * job.ms / 1000.0, aktx(r), r.xpos, r.ypos, r.zspeed);
                    out << buf;
                    lastRow = row;
                }
            }
        }
    } else {
        std::string why;
        switch (result.end) {
        case SearchEnd::AllCrashed:
            why = "every run crashed";
            break;
        case SearchEnd::Stuck:
            why = "the runs got no further";
            break;
        case SearchEnd::BudgetSpent:
            why = "gave up after " + std::to_string(result.framesSimulated) + " simulated frames";
            break;
        case SearchEnd::Won:
            break;
        }
        out << notWinnableText(level, result.furthestRow, result.crash, why) << "\n";
    }
    job.report = out.str();
}

void runReplay(Job& job, const Inputs& inputs) {
    const LevelRecord& level = job.level->record;
    const ReplayResult result = replay(level, job.ms, inputs);
    std::ostringstream out;
    out << "  " << frameTimeText(job.ms) << ": ";
    if (result.won) {
        job.winnable = true;
        out << "the keys win in " << result.frames << " frames\n";
    } else {
        const std::string why = result.crash ? "the keys end in a crash"
                                             : "the keys end before the level does";
        out << notWinnableText(level, result.furthestRow, result.crash, why) << "\n";
    }
    job.report = out.str();
}

int run(const Options& options) {
    std::string error;
    std::string builtins;
    if (!options.builtinsFile.empty()) {
        const auto text = readText(options.builtinsFile, error);
        if (!text) {
            return usageError(error);
        }
        builtins = *text;
    }
    const LevelSource source(builtins);

    std::vector<NamedLevel> levels;
    if (options.all) {
        for (const std::string& name : source.names()) {
            auto level = source.load(name, error);
            if (!level) {
                return usageError(error);
            }
            levels.push_back(std::move(*level));
        }
        if (levels.empty()) {
            return usageError("there are no built-in levels");
        }
    } else {
        auto level = source.load(options.level, error);
        if (!level) {
            return usageError(error);
        }
        levels.push_back(std::move(*level));
    }

    if (options.info) {
        for (const NamedLevel& level : levels) {
            std::cout << levelInfo(level);
        }
        return kExitWinnable;
    }

    std::optional<Inputs> replayKeys;
    if (!options.replayFile.empty()) {
        const auto text = readText(options.replayFile, error);
        if (!text) {
            return usageError(error);
        }
        replayKeys = decodeInputs(*text, &error);
        if (!replayKeys) {
            return usageError(options.replayFile + ": " + error);
        }
    }

    std::vector<Job> jobs;
    for (const NamedLevel& level : levels) {
        for (const int ms : options.frameTimes) {
            jobs.push_back(Job{&level, ms, false, {}});
        }
    }
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            if (replayKeys) {
                runReplay(jobs[i], *replayKeys);
            } else {
                runSearch(jobs[i], options);
            }
        }
    };
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min<std::size_t>(
        jobs.size(), options.jobs > 0 ? static_cast<std::size_t>(options.jobs) : processors);
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (std::thread& t : pool) {
        t.join();
    }

    bool allWinnable = true;
    std::size_t j = 0;
    for (const NamedLevel& level : levels) {
        std::cout << level.name << "\n";
        for (const std::string& note : level.notes) {
            std::cout << "  note: " << note << "\n";
        }
        for (std::size_t k = 0; k < options.frameTimes.size(); ++k, ++j) {
            std::cout << jobs[j].report;
            allWinnable = allWinnable && jobs[j].winnable;
        }
    }
    return allWinnable ? kExitWinnable : kExitNotWinnable;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return kExitWinnable;
        }
        if (arg == "--info") {
            options.info = true;
        } else if (arg == "--all") {
            options.all = true;
        } else if (arg == "--difficulty") {
            options.difficulty = true;
        } else if (arg == "--replay" || arg == "--builtins" || arg == "--budget" ||
                   arg == "--jobs") {
            std::string v;
            if (!value(v)) {
                return usageError(arg + " needs a value");
            }
            long long n = 0;
            if (arg == "--replay") {
                options.replayFile = v;
            } else if (arg == "--builtins") {
                options.builtinsFile = v;
            } else if (!parseNumber(v, n) || n < 1 || n > 1'000'000'000'000LL) {
                return usageError(arg + " needs a whole number above 0, not \"" + v + "\"");
            } else if (arg == "--budget") {
                options.budget = n;
            } else {
                options.jobs = static_cast<int>(std::min(n, 256LL));
            }
        } else if (arg.starts_with("--")) {
            return usageError("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    std::size_t first = 0;
    if (!options.all) {
        if (positional.empty()) {
            return usageError("no level named");
        }
        options.level = positional[0];
        first = 1;
    }
    for (std::size_t i = first; i < positional.size(); ++i) {
        long long ms = 0;
        if (!parseNumber(positional[i], ms) || ms < 1 || ms > 1000) {
            return usageError("a frame time is a whole number of milliseconds from 1 to 1000, "
                              "not \"" +
                              positional[i] + "\"");
        }
        options.frameTimes.push_back(static_cast<int>(ms));
    }
    if (options.frameTimes.empty()) {
        options.frameTimes = {10, 25, 40};
    }
    return run(options);
}
