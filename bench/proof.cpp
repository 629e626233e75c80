// How long the proof takes to reach its verdict, either way, at one frame time (default 25 ms):
// every built-in level as it is, and each of them made unwinnable by a cut, a gap of 16 rows
// across all lanes at a quarter, a half and three quarters of its length. The editor shows the
// verdict at most 1 s after the last edit, and waits 0.3 s of that before it starts the proof:
// so the target is at most 0.7 s for each proof on a machine with two cores. Run after a build,
// one proof at a time:
//     build/bench/bench_proof [MS [NAME [THREADS]]]
// With a NAME, only the levels whose names contain it; THREADS 1 plays each step on one thread
// (the editor and the checker use two).

#include "levelcheck/proof.h"
#include "levelcheck/level_source.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <time.h>

namespace {

using namespace tarvel;
using namespace tarvel::levelcheck;

constexpr std::size_t kCutRows = 16;
constexpr double kTargetSeconds = 0.7;

// The level with empty space over every lane from row `first` (0-based) on for kCutRows rows;
// where that runs past the end, the level grows (lane 0 with it) so that the gap is whole.
LevelRecord cut(LevelRecord level, std::size_t first) {
    for (std::string& lane : level.lines) {
        if (lane.size() < first + kCutRows) {
            lane.resize(first + kCutRows, &lane == &level.lines[0] ? '.' : 'G');
        }
        std::fill_n(lane.begin() + static_cast<std::ptrdiff_t>(first), kCutRows, '.');
    }
    return level;
}

// The processor time of the process (the search plays on up to two threads): on a busy
// machine the wall clock says little.
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One proof, timed and printed; its seconds (wall clock).
double timed(const std::string& name, const char* variant, const LevelRecord& level, int ms,
             int threads) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processorSeconds();
    SearchOptions options = proofOptions(ms);
    options.threads = threads;
    const SearchResult result = findWin(level, options);
    const Proof proof = proofOf(level, ms, result);
    const double cpu = processorSeconds() - cpuStart;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-28s %-11s %-13s %6.2f s (processor %6.2f s) %8lld frames, beam %4d%s\n",
                name.c_str(), variant, verdictName(proof.verdict), seconds, cpu,
                result.framesSimulated, result.beamWidth, seconds > kTargetSeconds ? "  over" : "");
    std::fflush(stdout);
    return seconds;
}

// A whole number from `low` to `high`, or 0.
int numberArgument(const char* text, int low, int high) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high ? static_cast<int>(value)
                                                                        : 0;
}

} // namespace

int main(int argc, char** argv) {
    const int ms = argc > 1 ? numberArgument(argv[1], 1, 1000) : 25;
    const std::string only = argc > 2 ? argv[2] : "";
    const int threads = argc > 3 ? numberArgument(argv[3], 1, 2) : SearchOptions{}.threads;
    if (ms == 0 || threads == 0 || argc > 4) {
        std::fprintf(stderr, "usage: bench_proof [MS (1 to 1000) [NAME [THREADS (1 or 2)]]]\n");
        return 2;
    }
    const LevelSource source;
    double slowest = 0;
    double total = 0;
    int over = 0;
    int proofs = 0;
    for (const std::string& name : source.names()) {
        if (name.find(only) == std::string::npos) {
            continue;
        }
        std::string error;
        const auto level = source.load(name, error);
        if (!level) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        const LevelRecord& record = level->record;
        const std::size_t length = record.lines[0].size();
        const struct {
            const char* variant;
            LevelRecord level;
        } variants[] = {
            {"as built", record},
            {"cut at 1/4", cut(record, length / 4)},
            {"cut at 1/2", cut(record, length / 2)},
            {"cut at 3/4", cut(record, length * 3 / 4)},
        };
        for (const auto& v : variants) {
            const double seconds = timed(name, v.variant, v.level, ms, threads);
            slowest = std::max(slowest, seconds);
            total += seconds;
            over += seconds > kTargetSeconds ? 1 : 0;
            ++proofs;
        }
    }
    std::printf("%d proofs at %d ms: slowest %.2f s, all %.1f s, %d over %.1f s\n", proofs, ms,
                slowest, total, over, kTargetSeconds);
    return over == 0 ? 0 : 1;
}
