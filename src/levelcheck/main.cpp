// tarvel-levelcheck: shows that levels can be won, by searching for a winning run with the
// game's own run logic, at one or more frame times.

#include "common/language.h"
#include "levelcheck/command_line.h"
#include "levelcheck/level_source.h"
#include "levelcheck/proof.h"
#include "levelcheck/replay_commands.h"
#include "levelcheck/search.h"
#include "replay/key_runs.h"

#include <algorithm>
#include <atomic>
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

// Reads the whole file as bytes. The only failure reported is when the file cannot be opened.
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

// One level at one frame time. The level pointer points into the levels vector, so that vector
// must not grow after the jobs are made; run builds every job only after all levels are loaded.
struct Job {
    const NamedLevel* level = nullptr;
    int ms = 0;
    bool winnable = false;
    bool undecided = false; // not winnable, and not proven so either
    std::string report;
    Inputs win; // the keys of the winning run, the win in their last frame
};

// Gives, for example, "not winnable: every run crashed; furthest row reached 40 of 120", followed
// by the crash of the furthest run when there is one. The level length is the length of lane 0.
std::string notWinnableText(const LevelRecord& level, int furthestRow,
                            const std::optional<Crash>& crash, const std::string& why,
                            std::string_view verdict = "not winnable") {
    std::ostringstream out;
    out << verdict << ": " << why << "; furthest row reached " << furthestRow << " of "
        << level.lines[0].size();
    if (crash) {
        out << "; the run that got furthest " << describeCrash(*crash) << " at row " << crash->row
            << ", lane " << crash->lane;
    }
    return out.str();
}

// Formats with one decimal, e.g. 12.345 gives "12.3".
std::string fixed1(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    return buf;
}

// Where the run was each time it reached a new row.
std::string pathText(const Proof& proof) {
    std::ostringstream out;
    for (const PathPoint& p : proof.path) {
        char buf[128];
        std::snprintf(buf, sizeof buf,
                      "      row %4d  %7.2f s  lane %d  x %6.2f  height %5.2f  speed %4.2f\n",
                      p.row, p.seconds, p.lane, static_cast<double>(p.x),
                      static_cast<double>(p.height), static_cast<double>(p.speed));
        out << buf;
    }
    return out.str();
}

// Why the search ended without a win.
std::string searchEndText(const SearchResult& result) {
    // Won returns an empty text; this is only called for undecided results.
    switch (result.end) {
    case SearchEnd::AllCrashed:
        return "every run crashed";
    case SearchEnd::Stuck:
        return "the runs got no further";
    case SearchEnd::Impassable:
        return "no run can reach a floor from row " + std::to_string(result.impassableRow) + " on";
    case SearchEnd::BudgetSpent:
        return "gave up after " + std::to_string(result.framesSimulated) + " simulated frames";
    case SearchEnd::Cancelled:
        return "cancelled";
    case SearchEnd::Won:
        break;
    }
    return {};
}

// The editor's proof with the program's frame budget.
void runSearch(Job& job, const Options& options, int searchThreads) {
    const LevelRecord& level = job.level->record;
    // Starts from the editor's proof settings and overrides only the frame budget and the search
    // thread count.
    SearchOptions search = proofOptions(job.ms);
    search.frameBudget = options.budget;
    search.threads = searchThreads;
    const SearchResult result = findWin(level, search);
    const Proof proof = proofOf(level, job.ms, result);
    std::ostringstream out;
    out << "  " << job.ms << " ms: ";
    // Only a proven win sets winnable. Any verdict other than Winnable or NotWinnable is treated
    // as undecided.
    if (proof.verdict == Verdict::Winnable) {
        job.winnable = true;
        const Hazard hazard = hazardOf(result);
        // The peak stretch covers kHazardStretchRows rows, so its last row is first +
        // kHazardStretchRows − 1.
        out << "winnable in " << proof.inputs.size() << " frames; hazard " << fixed1(hazard.whole)
            << " %, peak " << fixed1(hazard.peak) << " % (rows " << hazard.peakFirstRow << " to "
            << hazard.peakFirstRow + kHazardStretchRows - 1 << "); beam width " << result.beamWidth
            << "\n";
        out << "    keys: " << encodeInputs(proof.inputs) << "\n";
        job.win = proof.inputs;
        if (options.path) {
            out << pathText(proof);
        }
    } else if (proof.verdict == Verdict::NotWinnable) {
        out << notWinnableText(level, proof.furthestRow, proof.death, proofText(proof)) << "\n";
    } else {
        job.undecided = true;
        out << notWinnableText(level, proof.furthestRow, proof.death,
                               "no winning run found, and not proven impossible (" +
                                   searchEndText(result) + ")",
                               "undecided")
            << "\n";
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
        // The keys are cut at the frame the win came in, so the recorded win ends in its last
        // frame, as Job.win requires.
        job.win.assign(inputs.begin(), inputs.begin() + result.frames);
    } else {
        const std::string why =
            result.crash ? "the keys end in a crash" : "the keys end before the level does";
        out << notWinnableText(level, result.furthestRow, result.crash, why, "no win") << "\n";
    }
    job.report = out.str();
}

// The levels named on the command line, or all built-in ones; false with the error when one
// cannot be loaded.
bool loadLevels(const LevelSource& source, const Options& options, std::vector<NamedLevel>& levels,
                std::string& error) {
    // A level code takes precedence over both a named level and the all-levels option.
    if (options.code) {
        auto level = loadCode(*options.code, error);
        if (!level) {
            return false;
        }
        levels.push_back(std::move(*level));
        return true;
    }
    if (!options.all) {
        auto level = source.load(options.level, error);
        if (!level) {
            return false;
        }
        levels.push_back(std::move(*level));
        return true;
    }
    // Loads every catalogue name in the order names() gives. The first level that fails stops the
    // whole load with its error.
    for (const std::string& name : source.names()) {
        auto level = source.load(name, error);
        if (!level) {
            return false;
        }
        levels.push_back(std::move(*level));
    }
    // An empty catalogue is an error rather than a vacuous success.
    if (levels.empty()) {
        error = "there are no built-in levels";
        return false;
    }
    return true;
}

// Every job, on as many threads as asked for (or as there are processors); a search alone on
// them plays its steps on two.
void runJobs(std::vector<Job>& jobs, const std::optional<Inputs>& replayKeys,
             const Options& options) {
    // hardware_concurrency may report 0, hence the floor of 1.
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    // There are never more threads than jobs. For example, 2 jobs on 8 processors give 2 threads,
    // and --jobs 0 means one thread per processor.
    const std::size_t threads = std::min<std::size_t>(
        jobs.size(), options.jobs > 0 ? static_cast<std::size_t>(options.jobs) : processors);
    // A search is given several threads only when a single job thread runs on a machine with more
    // than one processor. Otherwise the jobs already share the processors.
    const int searchThreads = threads == 1 && processors > 1 ? SearchOptions{}.threads : 1;
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        // Each worker claims the next index atomically, so every job runs exactly once and each
        // worker stops once the index passes the end.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            if (replayKeys) {
                runReplay(jobs[i], *replayKeys);
            } else {
                runSearch(jobs[i], options, searchThreads);
            }
        }
    };
    std::vector<std::thread> pool;
    // The loop starts at 1 because the calling thread runs the worker itself below.
    for (std::size_t t = 1; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    // Joining before returning ensures every report is written before it is printed.
    for (std::thread& t : pool) {
        t.join();
    }
}

// The built-in levels of --builtins, or none (the game's own) without it.
bool readBuiltins(const Options& options, std::string& builtins, std::string& error) {
    // An empty builtins text makes LevelSource use the game's own levels.
    if (options.builtinsFile.empty()) {
        return true;
    }
    const auto text = readText(options.builtinsFile, error);
    if (text) {
        builtins = *text;
    }
    return text.has_value();
}

// The keys of --replay, or nothing without it; false with the error when they cannot be read.
bool readReplayKeys(const Options& options, std::optional<Inputs>& keys, std::string& error) {
    if (options.replayFile.empty()) {
        return true;
    }
    const auto text = readText(options.replayFile, error);
    if (!text) {
        return false;
    }
    // decodeInputs fills the error, which is then prefixed with the file's name.
    keys = decodeInputs(*text, &error);
    if (!keys) {
        error = options.replayFile + ": " + error;
    }
    return keys.has_value();
}

// Each level's report; the exit status: 0 when every frame time is winnable, 1 when one is
// shown not to be, else 3 when one is undecided.
int printReports(const std::vector<NamedLevel>& levels, const std::vector<Job>& jobs,
                 const Options& options) {
    bool allWinnable = true;
    bool undecided = false;
    std::size_t j = 0;
    for (const NamedLevel& level : levels) {
        std::cout << level.name << "\n";
        for (const std::string& note : level.notes) {
            std::cout << "  note: " << note << "\n";
        }
        // The jobs were made level by level, one per frame time in order. So j, advancing across
        // both loops, lands on job level × frameTimes.size() + k.
        for (std::size_t k = 0; k < options.frameTimes.size(); ++k, ++j) {
            std::cout << jobs[j].report;
            allWinnable = allWinnable && jobs[j].winnable;
            undecided = undecided || jobs[j].undecided;
        }
    }
    if (allWinnable) {
        return kExitWinnable;
    }
    // A proven loss takes precedence over undecided. For example, one undecided job and one
    // not-winnable job give 1, while only undecided jobs give 3.
    bool provenLost = false;
    for (const Job& job : jobs) {
        provenLost = provenLost || (!job.winnable && !job.undecided);
    }
    return provenLost || !undecided ? kExitNotWinnable : kExitUndecided;
}

// --save-replay after the one run: its winning keys recorded as a replay.
int saveRun(const Job& job, const Options& options) {
    // Only the first job is saved; run passes jobs.front().
    if (!job.winnable) {
        std::cout << "  nothing saved: no winning run\n";
        return kExitNotWinnable;
    }
    const SavedRun saved = saveWinningRun(*job.level, job.ms, job.win, options.saveReplayFile);
    // A successful save reports on stdout, and a failed one on stderr. Either way, the save's own
    // status becomes the exit status.
    if (saved.status == kExitWinnable) {
        std::cout << "  " << saved.line << "\n";
    } else {
        std::cerr << "tarvel-levelcheck: " << saved.line << "\n";
    }
    return saved.status;
}

int run(const Options& options) {
    std::string error;
    std::string builtins;
    if (!readBuiltins(options, builtins, error)) {
        return usageError(error);
    }
    const LevelSource source(builtins);
    // Verifying a replay file bypasses level loading and searching entirely and returns its own
    // status.
    if (!options.verifyFile.empty()) {
        return verifyReplay(options.verifyFile, source, options.level, std::cout, std::cerr);
    }

    std::vector<NamedLevel> levels;
    if (!loadLevels(source, options, levels, error)) {
        // A bad level code is the input's fault rather than a usage mistake, so it gets its own
        // exit status and no usage text.
        if (options.code) {
            // A code that is no level: its one line, as the game says it.
            std::cerr << "tarvel-levelcheck: " << error << "\n";
            return kExitBadInput;
        }
        return usageError(error);
    }

    // With --info, the program only describes the levels and returns 0 without searching.
    if (options.info) {
        for (const NamedLevel& level : levels) {
            std::cout << levelInfo(level);
        }
        return kExitWinnable;
    }

    // The replay keys are read only after --info has returned, so --info never needs the replay
    // file.
    std::optional<Inputs> replayKeys;
    if (!readReplayKeys(options, replayKeys, error)) {
        return usageError(error);
    }

    std::vector<Job> jobs;
    for (const NamedLevel& level : levels) {
        for (const int ms : options.frameTimes) {
            jobs.push_back(Job{&level, ms, false, false, {}, {}});
        }
    }
    runJobs(jobs, replayKeys, options);

    // The reports are printed even when saving. With --save-replay, the save's status replaces the
    // report status.
    const int status = printReports(levels, jobs, options);
    if (!options.saveReplayFile.empty()) {
        return saveRun(jobs.front(), options);
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // The language is set before the command line is read, since reading it may already print and
    // exit.
    tarvel::setLanguage(tarvel::languageFromEnvironment());
    CommandLine line = readCommandLine(argc, argv);
    // When reading the command line has already settled the outcome, its status is returned
    // without running anything.
    if (line.exitNow) {
        return *line.exitNow;
    }
    return run(line.options);
}
