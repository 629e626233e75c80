// How long the level generator takes to offer a level, its proofs and its measure included:
// SEEDS seeds (default 100, from 1) in each of the nine settings of length and difficulty, or
// in the one named. The target is at most 2 s at the median and 5 s at most per level on a
// machine with two cores. Prints per setting the median, the 90th percentile and the slowest
// time, the tries per level, the practised player's win shares and any seed that found no
// level. Run after a build:
//     build/bench/bench_levelgen [SEEDS [LENGTH DIFFICULTY]]

#include "levelgen/generator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace tarvel::levelgen;

constexpr double kMedianTarget = 2.0;
constexpr double kMaxTarget = 5.0;

double percentile(std::vector<double> values, int percent) {
    std::sort(values.begin(), values.end());
    const std::size_t i = (values.size() - 1) * static_cast<std::size_t>(percent) / 100;
    return values[i];
}

struct SettingResult {
    double median = 0;
    double slowest = 0;
    int missing = 0;
};

SettingResult runSetting(Length length, Difficulty difficulty, int seeds) {
    std::vector<double> seconds;
    std::vector<double> shares;
    int tries = 0;
    int missing = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        const LevelSettings settings{static_cast<std::uint64_t>(seed), length, difficulty};
        const auto start = std::chrono::steady_clock::now();
        const GeneratedLevel level = generateLevel(settings);
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        tries += level.tries;
        if (!level.found) {
            ++missing;
            std::printf("  seed %d: no level after %d tries\n", seed, level.tries);
            continue;
        }
        shares.push_back(100.0 * level.practisedWins / level.practisedAttempts);
    }
    SettingResult result{percentile(seconds, 50), percentile(seconds, 100), missing};
    std::printf("%-6s %-6s  median %5.2f s  90 %% %5.2f s  slowest %5.2f s  tries %4.2f  "
                "win share %3.0f..%3.0f %%  missing %d%s\n",
                lengthWord(length), difficultyWord(difficulty), result.median,
                percentile(seconds, 90), result.slowest, static_cast<double>(tries) / seeds,
                shares.empty() ? 0 : percentile(shares, 0),
                shares.empty() ? 0 : percentile(shares, 100), missing,
                result.median > kMedianTarget || result.slowest > kMaxTarget ? "  over" : "");
    std::fflush(stdout);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::atoi(argv[1]) : 100;
    const auto length = argc > 3 ? parseLength(argv[2]) : std::nullopt;
    const auto difficulty = argc > 3 ? parseDifficulty(argv[3]) : std::nullopt;
    if (seeds < 1 || argc == 3 || argc > 4 || (argc == 4 && (!length || !difficulty))) {
        std::fprintf(stderr, "usage: bench_levelgen [SEEDS [LENGTH DIFFICULTY]]\n");
        return 2;
    }
    bool over = false;
    for (const Length l : kLengths) {
        for (const Difficulty d : kDifficulties) {
            if ((length && l != *length) || (difficulty && d != *difficulty)) {
                continue;
            }
            const SettingResult r = runSetting(l, d, seeds);
            over = over || r.median > kMedianTarget || r.slowest > kMaxTarget || r.missing > 0;
        }
    }
    return over ? 1 : 0;
}
