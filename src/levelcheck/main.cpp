// tarvel-levelcheck: shows that levels can be won, by searching for a winning run with the
// game's own run logic, at one or more frame times.

#include "levelcheck/level_source.h"
#include "levelcheck/search.h"
#include "levelcheck/simulator.h"
#include "levels/track.h"
#include "replay/key_runs.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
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

const char* const kHelp = R"(Usage: tarvel-levelcheck [options] LEVEL [MS ...]
       tarvel-levelcheck [options] --all [MS ...]

Shows whether a level can be won, and how: it searches for the keys to hold in every frame
(Up, Down, Left, Right, Space) that carry the runner past the end of the level, without cheat
mode. The runs are played by the game's own code: motion, tile effects, crashes and the win
are the game's, not a copy of its rules.

LEVEL  a built-in level by its exact name ("Level 1", "Vorsicht Falle!"), or the path of a
       level file (*.tvl). A file is checked as the game plays it when it is chosen from the
       level selection: the lanes and gravity it leaves out keep the values of the level
       loaded before it there (the last built-in level, or the built-in level of the file's
       name), and the report names the missing lines.
MS     frame times in milliseconds, 1 to 1000 (default: 10 25 40). Steering acts once per
       frame, so a level can be winnable at one frame rate and not at another.

Options:
  --info           print the level's name, gravity, background, lane lengths and tile counts
                   instead of searching
  --all            check every built-in level
  --replay FILE    play the keys saved in FILE (as printed after "keys:") instead of searching
  --path           after a win, print where the winning run was at each row
  --builtins FILE  take the built-in levels from FILE (the form of assets/levels/levels.txt)
  --budget N       frames the search may simulate per frame time (default 60000000)
  --jobs N         searches run side by side (default: one per processor)
  --help           this text
  --version        the checker's version

For each frame time it prints either
  winnable in N frames, the danger figures below, and the keys of the winning run as runs
  of equal frames: "40U" is 40 frames with Up held, "1US" one frame with Up and Space,
  "12UR" Up and Right, "30-" nothing held. A saved copy of that line plays again with
  --replay. The first frame of a run has no time step, as in the game.
or
  not winnable, with the furthest row any run reached and how the run that got furthest
  crashed, or that the search got stuck or gave up when its budget was spent.

How the search works: it is a beam search over time. Each step holds one choice of keys for
a tenth of a second: Up or Down, with nothing, Left or Right, and a jump when the runner
stands on its floor (or, in the air, Space held to jump again on landing). Every choice is
played from a snapshot of every runner state kept so far. Runs that crash are dropped, and so
are runs that have fallen below the floor over empty space. Of the survivors, states that
round to the same lane position, height and speeds count once (in the air their place along
the track counts too). Half the beam goes to the runs furthest ahead; the rest is spread over
kinds of run (speed, rising or falling, lane), so that slower or sideways runs survive until
the track shows which was needed. The beam starts 32 runs wide. Where every run fails, or
none gets further for 30 seconds of game time, the search goes back two seconds before the
place it last got further and tries again with a beam four times as wide, going back twice
as far each time, up to 2048 runs; five rows past the trouble it narrows again. It never
simulates more frames than its budget; a level it cannot win within that is reported as
not shown winnable, which is not a proof that it cannot be won.

Danger figures: of all the choices the search tried from the runs it kept, the share, in per
cent, that ended in a crash, over the whole level ("hazard") and over its most dangerous
stretch of 10 rows ("peak"). A level where most moves are safe scores low; one where a wrong
key soon kills scores high.

Exit status: 0 when every frame time is winnable, 1 when one is not, 2 on bad input (a level
that cannot be found or read, an empty lane 0, a bad frame time or key file).
)";

struct Options {
    bool info = false;
    bool all = false;
    bool path = false;
    std::string level;
    std::string replayFile;
    std::string builtinsFile;
    std::vector<int> frameTimes;
    long long budget = SearchOptions{}.frameBudget;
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
    bool winnable = false;
    std::string report;
};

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

std::string fixed1(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    return buf;
}

// Where the run was each time it reached a new row.
std::string pathText(const LevelRecord& level, int ms, const Inputs& keys) {
    std::ostringstream out;
    Simulator sim(level, ms);
    int lastRow = 0;
    for (std::size_t f = 0; f < keys.size(); ++f) {
        sim.step(keys[f]);
        const RunnerState& r = sim.runner();
        const int row = tileRow(r.zpos);
        if (row != lastRow) {
            char buf[128];
            std::snprintf(buf, sizeof buf,
                          "      row %4d  %7.2f s  lane %d  x %6.2f  height %5.2f  speed %4.2f\n",
                          row, static_cast<double>(f + 1) * ms / 1000.0, aktx(r),
                          static_cast<double>(r.xpos), static_cast<double>(r.ypos),
                          static_cast<double>(r.zspeed));
            out << buf;
            lastRow = row;
        }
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
    out << "  " << job.ms << " ms: ";
    if (result.end == SearchEnd::Won) {
        job.winnable = true;
        const Hazard hazard = hazardOf(result);
        out << "winnable in " << result.inputs.size() << " frames; hazard " << fixed1(hazard.whole)
            << " %, peak " << fixed1(hazard.peak) << " % (rows " << hazard.peakFirstRow << " to "
            << hazard.peakFirstRow + kHazardStretchRows - 1 << "); beam width " << result.beamWidth
            << "\n";
        out << "    keys: " << encodeInputs(result.inputs) << "\n";
        if (options.path) {
            out << pathText(level, job.ms, result.inputs);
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
    out << "  " << job.ms << " ms: ";
    if (result.won) {
        job.winnable = true;
        out << "the keys win in " << result.frames << " frames\n";
    } else {
        const std::string why =
            result.crash ? "the keys end in a crash" : "the keys end before the level does";
        out << notWinnableText(level, result.furthestRow, result.crash, why) << "\n";
    }
    job.report = out.str();
}

// The levels named on the command line, or all built-in ones; false with the error when one
// cannot be loaded.
bool loadLevels(const LevelSource& source, const Options& options, std::vector<NamedLevel>& levels,
                std::string& error) {
    if (!options.all) {
        auto level = source.load(options.level, error);
        if (!level) {
            return false;
        }
        levels.push_back(std::move(*level));
        return true;
    }
    for (const std::string& name : source.names()) {
        auto level = source.load(name, error);
        if (!level) {
            return false;
        }
        levels.push_back(std::move(*level));
    }
    if (levels.empty()) {
        error = "there are no built-in levels";
        return false;
    }
    return true;
}

// Every job, on as many threads as asked for (or as there are processors).
void runJobs(std::vector<Job>& jobs, const std::optional<Inputs>& replayKeys,
             const Options& options) {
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
    if (!loadLevels(source, options, levels, error)) {
        return usageError(error);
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
    runJobs(jobs, replayKeys, options);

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

// The level name (unless all levels are checked) and the frame times from the words that are
// not options, then the run.
int runWith(Options& options, const std::vector<std::string>& positional) {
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

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return kExitWinnable;
        }
        if (arg == "--version") {
            std::cout << "tarvel-levelcheck " << TARVEL_VERSION << "\n";
            return kExitWinnable;
        }
        if (arg == "--info") {
            options.info = true;
        } else if (arg == "--all") {
            options.all = true;
        } else if (arg == "--path") {
            options.path = true;
        } else if (arg == "--replay" || arg == "--builtins" || arg == "--budget" ||
                   arg == "--jobs") {
            if (i + 1 >= argc) {
                return usageError(arg + " needs a value");
            }
            const std::string value = argv[++i];
            long long n = 0;
            if (arg == "--replay") {
                options.replayFile = value;
            } else if (arg == "--builtins") {
                options.builtinsFile = value;
            } else if (!parseNumber(value, n) || n < 1) {
                return usageError(arg + " needs a whole number above 0, not \"" + value + "\"");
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
    return runWith(options, positional);
}
