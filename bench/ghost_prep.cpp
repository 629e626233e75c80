// The ghost's preparation at a run's start, for every built-in level: its best run read from
// its replay text and played headless once into the table of places. The built-in solutions
// stand in for the player's best runs. Each figure is the median of --runs runs (5):
//   build/bench/bench_ghost_prep [--runs N]

#include "game/game_time.h"
#include "levels/catalogue.h"
#include "replay/ghost_track.h"
#include "replay/solutions.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5;
    if (argc == 3 && std::string(argv[1]) == "--runs") {
        runs = std::max(1, std::atoi(argv[2]));
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: bench_ghost_prep [--runs N]\n");
        return 1;
    }
    tarvel::GameState state;
    tarvel::LevelLoader loader(state.level, "bench_ghost_prep", ".");
    loader.loadlevel("");
    std::printf("%-24s %6s %7s %9s %12s\n", "level", "rows", "frames", "time", "prep (ms)");
    std::size_t longest = 0;
    double longestMs = 0;
    std::string longestName;
    for (const std::string& name : loader.levelnames()) {
        loader.loadlevel(name);
        const auto solution = tarvel::solutionReplay(name, state.level);
        if (!solution) {
            continue;
        }
        const std::string text = tarvel::writeReplay(*solution);
        std::vector<double> ms;
        std::size_t frames = 0;
        for (int i = 0; i < runs; ++i) {
            const auto start = Clock::now();
            const tarvel::ReplayReading best = tarvel::readReplay(text);
            const auto track = tarvel::ghostTrackOf(*best.replay, state);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            frames = track ? track->frames().size() : 0;
        }
        const std::size_t rows = state.level.lines[0].size();
        std::printf(
            "%-24s %6zu %7zu %9s %12.2f\n", name.c_str(), rows, frames,
            tarvel::formatGameTime(tarvel::GameTime::fromTenths(solution->head.gameTimeMs / 100.0))
                .c_str(),
            median(ms));
        if (rows > longest) {
            longest = rows;
            longestMs = median(ms);
            longestName = name;
        }
    }
    std::printf("longest level: %s (%zu rows), ghost ready in %.2f ms\n", longestName.c_str(),
                longest, longestMs);
    return 0;
}
