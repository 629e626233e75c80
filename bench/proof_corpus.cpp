// The proof on a corpus nobody tuned it on, against a second opinion: seeded small levels
// (random mixes of gaps, blocks, pushers, ice, boosters, brakes, red tiles and tunnels, any
// gravity from 1 to 99, at 10, 25 and 40 ms), each also searched exhaustively where that is
// small enough, and families of levels at the edge of what a run can do (gaps about as long as
// the longest jump at gravities 2 to 19, a gap right after a short run-up, red walls, blocks
// about as high as a jump, a fall past the end of the lanes), at every frame time. It counts
// the contradictions (a "not winnable" that a run disproves, a win that does not replay to a
// win in the game's frames, a "winnable" where the exhaustive search shows none), the share of
// undecided verdicts, and the distribution of the verdicts' times, with the editor's time
// limit:
//     build/bench/bench_proof_corpus [SMALL_LEVELS [SEED]]
// It exits with 1 when it finds a contradiction.

#include "crosscheck/exhaustive_search.h"
#include "crosscheck/small_levels.h"
#include "levelcheck/proof.h"
#include "levelcheck/search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace tarvel;
using namespace tarvel::levelcheck;
using namespace tarvel::levelcheck::crosscheck;

constexpr std::size_t kStateCap = 300'000;
constexpr double kEditorSeconds = 2.5; // the editor's limit (editor/proof_runner.cpp)

struct Case {
    std::string name;
    LevelRecord level;
    int ms = 10;
    bool small = false; // worth an exhaustive search
};

LevelRecord levelOf(double grav, const std::string& track, const std::string& others = {}) {
    LevelRecord level;
    level.grav = static_cast<float>(grav / 100.0);
    level.bgimg = 1;
    level.lines[0] = std::string(track.size(), '.');
    for (std::size_t k = 1; k <= 7; ++k) {
        level.lines[k] = others.empty() || k == 4 ? track : others;
    }
    return level;
}

std::string repeat(char c, int n) {
    return std::string(static_cast<std::size_t>(std::max(0, n)), c);
}

// The families at the edge of what a run can do.
std::vector<Case> edgeCases() {
    std::vector<Case> cases;
    const auto add = [&](std::string name, const LevelRecord& level) {
        for (const int ms : {10, 25, 40}) {
            cases.push_back(Case{name + " @" + std::to_string(ms), level, ms, false});
        }
    };
    for (const int grav : {2, 3, 5, 8, 12, 19}) {
        // The longest jump at this gravity, give or take: from a long run-up at the top speed.
        const double top = 0.1 + 0.25 / (2 * grav / 100.0);
        const int rows =
            static_cast<int>(6 * (0.5 + std::sqrt(2 * grav / 100.0 * top)) / (grav / 100.0) / 10);
        for (int gap = rows - 2; gap <= rows + 2; ++gap) {
            add("gap " + std::to_string(gap) + " at grav " + std::to_string(grav),
                levelOf(grav, "GGGG" + repeat('g', 8) + "GGG" + repeat('.', gap) + "GGGG"));
        }
        for (int gap = 1; gap <= 4; ++gap) {
            add("short run-up, gap " + std::to_string(gap) + " at grav " + std::to_string(grav),
                levelOf(grav, "GGGGG" + repeat('.', gap) + "GGGG"));
        }
        for (int red = 2; red <= rows + 2; red += 3) {
            add("red wall " + std::to_string(red) + " at grav " + std::to_string(grav),
                levelOf(grav, "GGGG" + repeat('g', 8) + "GGG" + repeat('r', red) + "GGGG"));
        }
        for (char block = '1'; block <= '4'; ++block) {
            add(std::string("blocks ") + block + " at grav " + std::to_string(grav),
                levelOf(grav, "GGGGGGGG" + repeat(block, 6) + "GGGG"));
        }
    }
    for (const int grav : {5, 20, 50}) {
        add("past the end at grav " + std::to_string(grav),
            levelOf(grav, "GGGGggggggggggGGGGGG...", repeat('9', 23)));
    }
    // The edge of the lanes' ends: lane 0 shorter than the rest.
    for (auto& c : cases) {
        if (c.name.starts_with("past the end")) {
            c.level.lines[0].resize(20, '.');
        }
    }
    return cases;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto i = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[i];
}

} // namespace

int main(int argc, char** argv) {
    const int smallCount = argc > 1 ? std::atoi(argv[1]) : 300;
    const std::uint64_t firstSeed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1000;
    std::vector<Case> cases = edgeCases();
    for (int i = 0; i < smallCount; ++i) {
        const SmallLevel small = smallLevel(firstSeed + static_cast<std::uint64_t>(i), 1 + i % 3);
        cases.push_back(Case{small.name, small.level, small.msPerFrame, true});
    }
    int winnable = 0;
    int notWinnable = 0;
    int undecided = 0;
    int contradictions = 0;
    int exhaustiveWon = 0;
    int exhaustiveLost = 0;
    int undecidedButWon = 0;
    std::vector<double> seconds;
    for (const Case& c : cases) {
        ProofControl control;
        control.maxSeconds = kEditorSeconds;
        const auto start = std::chrono::steady_clock::now();
        const Proof proof = proveLevel(c.level, c.ms, control);
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const char* verdict = verdictName(proof.verdict);
        switch (proof.verdict) {
        case Verdict::Winnable:
            ++winnable;
            if (!replay(c.level, c.ms, proof.inputs).won) {
                ++contradictions;
                std::printf("CONTRADICTION %s: the winning run does not win\n", c.name.c_str());
            }
            break;
        case Verdict::NotWinnable:
            ++notWinnable;
            break;
        default:
            ++undecided;
            break;
        }
        const char* second = "";
        if (c.small) {
            const ExhaustiveResult all = exhaustiveSearch(c.level, c.ms, kStateCap);
            if (all.end == Exhaustive::Won) {
                ++exhaustiveWon;
                second = ", exhaustive: won";
                undecidedButWon += proof.verdict == Verdict::Undecided ? 1 : 0;
                if (proof.verdict == Verdict::NotWinnable || !replay(c.level, c.ms, all.keys).won) {
                    ++contradictions;
                    std::printf("CONTRADICTION %s: %s, but a run wins: %s\n", c.name.c_str(),
                                verdict, encodeInputs(all.keys).c_str());
                }
            } else if (all.end == Exhaustive::Lost) {
                ++exhaustiveLost;
                second = ", exhaustive: lost";
                if (proof.verdict == Verdict::Winnable) {
                    ++contradictions;
                    std::printf("CONTRADICTION %s: winnable, but no run wins\n", c.name.c_str());
                }
            }
        }
        std::printf("%-40s %3d ms  %-12s %6.2f s%s\n", c.name.c_str(), c.ms, verdict,
                    seconds.back(), second);
        std::fflush(stdout);
    }
    const auto total = static_cast<double>(cases.size());
    std::printf("\n%zu levels: %d winnable, %d not winnable (proved), %d undecided (%.1f %%)\n",
                cases.size(), winnable, notWinnable, undecided, 100.0 * undecided / total);
    std::printf("exhaustive search: %d won, %d lost, the rest too big; %d of its wins the proof "
                "left undecided\n",
                exhaustiveWon, exhaustiveLost, undecidedButWon);
    std::printf("contradictions: %d\n", contradictions);
    std::printf("verdict time: median %.2f s, 90 %% %.2f s, 95 %% %.2f s, slowest %.2f s; "
                "%td over 1 s\n",
                percentile(seconds, 0.5), percentile(seconds, 0.9), percentile(seconds, 0.95),
                percentile(seconds, 1.0),
                std::count_if(seconds.begin(), seconds.end(), [](double s) { return s > 1; }));
    return contradictions == 0 ? 0 : 1;
}
