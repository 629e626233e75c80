// How long the simulated players take to measure a level: every built-in level, each skill
// with the same number of attempts (default 2000) at one frame time (default 25 ms), on the
// measure's two threads. The target is at most 2 s per level and skill on a machine with two
// cores. Prints each level's win shares and times, and the medal times and stars. Run after a
// build:
//     build/bench/bench_difficulty [ATTEMPTS [MS [NAME]]]
// With a NAME, only the levels whose names contain it, and the rows where each skill dies most.

#include "levelcheck/difficulty.h"
#include "levelcheck/level_source.h"

#include <algorithm>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace tarvel;
using namespace tarvel::levelcheck;

constexpr double kTargetSeconds = 2.0;
constexpr std::uint64_t kSeed = 35;

// The processor time of the process (the measure plays on two threads): on a busy machine the
// wall clock says little. Half of it is the wall time on two free cores.
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int numberArgument(const char* text, int low, int high) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high ? static_cast<int>(value)
                                                                        : 0;
}

} // namespace

int main(int argc, char** argv) {
    const int attempts = argc > 1 ? numberArgument(argv[1], 1, 1'000'000) : kStandardAttempts;
    const int ms = argc > 2 ? numberArgument(argv[2], 1, 1000) : kStandardMsPerFrame;
    const std::string only = argc > 3 ? argv[3] : "";
    // With a NAME, where each skill dies most too.
    const bool verbose = !only.empty();
    if (attempts == 0 || ms == 0 || argc > 4) {
        std::fprintf(stderr, "usage: bench_difficulty [ATTEMPTS [MS (1 to 1000) [NAME]]]\n");
        return 2;
    }
    const LevelSource source;
    double slowest = 0;
    int over = 0;
    std::printf("%-28s %5s %27s %27s %8s %s\n", "level", "rows",
                "win share (casual, practised, expert)", "", "s/skill", "stars, medals");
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
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processorSeconds();
        const DifficultyFigures figures = measureDifficulty(level->record, ms, attempts, kSeed);
        const double perSkill =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
            kSkillCount;
        const double cpuPerSkill = (processorSeconds() - cpuStart) / kSkillCount;
        slowest = std::max(slowest, perSkill);
        over += perSkill > kTargetSeconds ? 1 : 0;
        const auto medals = medalTimes(figures);
        std::printf("%-28s %5d %6.1f %% %6.1f %% %6.1f %% %6.2f s (processor %6.2f s)  %d stars",
                    name.c_str(), figures.lengthRows, 100 * figures.of(Skill::Casual).winShare(),
                    100 * figures.of(Skill::Practised).winShare(),
                    100 * figures.of(Skill::Expert).winShare(), perSkill, cpuPerSkill,
                    stars(figures));
        if (medals) {
            std::printf("  %s %s %s", formatGameTime(medals->gold).c_str(),
                        formatGameTime(medals->silver).c_str(),
                        formatGameTime(medals->bronze).c_str());
        }
        std::printf("%s\n", perSkill > kTargetSeconds ? "  over" : "");
        if (verbose) {
            for (const Skill skill : kSkills) {
                const auto& byRow = figures.of(skill).deathShareByRow;
                std::printf("    %-20s dies most in rows", skillName(skill));
                std::vector<std::size_t> rows(byRow.size());
                std::iota(rows.begin(), rows.end(), std::size_t{0});
                std::stable_sort(rows.begin(), rows.end(),
                                 [&](std::size_t a, std::size_t b) { return byRow[a] > byRow[b]; });
                for (std::size_t i = 0; i < 4 && i < rows.size() && byRow[rows[i]] > 0; ++i) {
                    std::printf(" %zu (%.1f %%)", rows[i], 100 * byRow[rows[i]]);
                }
                std::printf("\n");
            }
        }
        std::fflush(stdout);
    }
    std::printf(
        "%d attempts per skill at %d ms: slowest %.2f s per level and skill, %d over %.1f s\n",
        attempts, ms, slowest, over, kTargetSeconds);
    return over == 0 ? 0 : 1;
}
