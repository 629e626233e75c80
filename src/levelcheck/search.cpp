#include "levelcheck/search.h"

#include "levelcheck/simulator.h"
#include "levels/track.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tarvel::levelcheck {

namespace {

// One held choice of the search tree; the state itself lives only in the current beam.
struct Step {
    int parent = -1;
    std::uint8_t held = 0; // Space means "in the first frame only"
};

struct Node {
    RunnerState runner;
    int step = -1; // index into the step arena; -1 is the start
};

struct Candidate {
    RunnerState runner;
    int parent = -1;
    std::uint8_t held = 0;
    std::uint64_t key = 0;
    int group = 0;
};

struct Choice {
    std::uint8_t held;
    bool jump;
};

// Up first: the search tries the bold choices before the careful ones.
const std::vector<Choice>& choices() {
    static const std::vector<Choice> list = [] {
        std::vector<Choice> out;
        for (const std::uint8_t forward : {keys::Up, std::uint8_t{0}, keys::Down}) {
            for (const std::uint8_t side : {std::uint8_t{0}, keys::Left, keys::Right}) {
                for (const bool jump : {false, true}) {
                    out.push_back({static_cast<std::uint8_t>(forward | side), jump});
                }
            }
        }
        return out;
    }();
    return list;
}

std::uint64_t mix(std::uint64_t h, std::int64_t v) {
    std::uint64_t x = h ^ (static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ull);
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

std::int64_t quantum(float value, double step) {
    const double q = std::floor(static_cast<double>(value) / step);
    // Clamped, so that a runner far out in space still hashes to something defined.
    return static_cast<std::int64_t>(std::clamp(q, -1e15, 1e15));
}

// States that round to the same key play alike; one of them is enough.
std::uint64_t stateKey(const RunnerState& r) {
    std::uint64_t h = 0;
    static const double zq = std::getenv("LC_ZQ") ? std::atof(std::getenv("LC_ZQ")) : 0.0;
    static const double xq = std::getenv("LC_XQ") ? std::atof(std::getenv("LC_XQ")) : 0.1;
    static const double yq = std::getenv("LC_YQ") ? std::atof(std::getenv("LC_YQ")) : 0.1;
    static const double sq = std::getenv("LC_SQ") ? std::atof(std::getenv("LC_SQ")) : 0.1;
    if (zq > 0) h = mix(h, quantum(r.zpos, zq));
    h = mix(h, quantum(r.xpos, xq));
    h = mix(h, quantum(r.ypos, yq));
    h = mix(h, quantum(r.zspeed, sq));
    h = mix(h, quantum(r.xspeed, 0.02));
    h = mix(h, quantum(r.yspeed, 0.05));
    return h;
}

// Lane, speed class (whole tiles per second) and air or ground.
int stateGroup(const LevelRecord& level, const RunnerState& r) {
    const int speed = std::clamp(static_cast<int>(r.zspeed), 0, 6);
    const bool air = r.ypos > bhoehe(level, r);
    static const int mode = std::getenv("LC_GROUP") ? std::atoi(std::getenv("LC_GROUP")) : 2;
    if (mode == 1) {
        const int s2 = std::clamp(static_cast<int>(r.zspeed * 2), 0, 12);
        return s2 * 2 + (air ? 1 : 0);
    }
    if (mode == 2) {
        return speed * 2 + (air ? 1 : 0);
    }
    return (aktx(r) * 7 + speed) * 2 + (air ? 1 : 0);
}
constexpr int kGroups = 8 * 7 * 2;

Crash crashAt(const LevelRecord& level, const RunnerState& r) {
    Crash c;
    c.zpos = r.zpos;
    c.row = tileRow(r.zpos);
    c.lane = aktx(r);
    c.tile = aktchar(level, r);
    c.ypos = r.ypos;
    c.floor = bhoehe(level, r);
    return c;
}

class BeamSearch {
  public:
    BeamSearch(const LevelRecord& level, const SearchOptions& options, SearchResult& result)
        : options_(options), result_(result), sim_(level, options.msPerFrame) {}

    // Runs one attempt; true when it found a win.
    bool run(const Attempt& attempt) {
        const int ms = options_.msPerFrame;
        hold_ = std::max(1, static_cast<int>(std::lround(static_cast<double>(attempt.holdMs) / ms)));
        const int width = std::max(1, attempt.beamWidth);
        static const int capdiv = std::getenv("LC_CAPDIV") ? std::atoi(std::getenv("LC_CAPDIV")) : 14;
        static const int capmin = std::getenv("LC_CAPMIN") ? std::atoi(std::getenv("LC_CAPMIN")) : 1;
        const int cap = std::max(capmin, width / capdiv);
        steps_.clear();
        sim_.restart();
        std::vector<Node> beam{Node{sim_.runner(), -1}};
        int frame = 0;
        float bestZ = sim_.runner().zpos;
        int lastProgress = 0;

        for (;;) {
            candidates_.clear();
            for (const Node& node : beam) {
                sim_.restore(node.runner, frame);
                const bool canJump = sim_.canJump();
                for (const Choice& choice : choices()) {
                    if (choice.jump && !canJump) {
                        continue;
                    }
                    if (play(node, choice, frame)) {
                        return true;
                    }
                }
            }
            if (result_.framesSimulated >= options_.frameBudget) {
                result_.end = SearchEnd::BudgetSpent;
                return false;
            }
            if (candidates_.empty()) {
                result_.end = SearchEnd::AllCrashed;
                return false;
            }
            frame += hold_;
            beam = select(width, cap);
            for (const Node& node : beam) {
                if (node.runner.zpos > bestZ + 5) {
                    bestZ = node.runner.zpos;
                    lastProgress = frame;
                }
            }
            if (static_cast<double>(frame - lastProgress) * ms > options_.stallSeconds * 1000) {
                result_.end = SearchEnd::Stuck;
                return false;
            }
        }
    }

  private:
    // Plays one held choice from the node; true on a win (the result's inputs are then set).
    bool play(const Node& node, const Choice& choice, int frame) {
        sim_.restore(node.runner, frame);
        for (int f = 0; f < hold_; ++f) {
            const std::uint8_t held =
                static_cast<std::uint8_t>(choice.held | (choice.jump && f == 0 ? keys::Space : 0));
            const Outcome outcome = sim_.step(held);
            ++result_.framesSimulated;
            const RunnerState& r = sim_.runner();
            result_.furthestRow = std::max(result_.furthestRow, tileRow(r.zpos));
            if (outcome == Outcome::Won) {
                result_.end = SearchEnd::Won;
                result_.inputs = path(node.step);
                for (int g = 0; g <= f; ++g) {
                    result_.inputs.push_back(static_cast<std::uint8_t>(
                        choice.held | (choice.jump && g == 0 ? keys::Space : 0)));
                }
                return true;
            }
            if (outcome == Outcome::Crashed) {
                if (!result_.crash || r.zpos > result_.crash->zpos) {
                    result_.crash = crashAt(sim_.level(), r);
                }
                return false;
            }
        }
        const RunnerState& r = sim_.runner();
        candidates_.push_back(
            Candidate{r, node.step,
                      static_cast<std::uint8_t>(choice.held | (choice.jump ? keys::Space : 0)),
                      stateKey(r), stateGroup(sim_.level(), r)});
        return false;
    }

    std::vector<Node> select(int width, int cap) {
        // One candidate per key: the one furthest ahead (ties by order of play).
        std::stable_sort(candidates_.begin(), candidates_.end(),
                         [](const Candidate& a, const Candidate& b) {
                             if (a.key != b.key) {
                                 return a.key < b.key;
                             }
                             return a.runner.zpos > b.runner.zpos;
                         });
        candidates_.erase(std::unique(candidates_.begin(), candidates_.end(),
                                      [](const Candidate& a, const Candidate& b) {
                                          return a.key == b.key;
                                      }),
                          candidates_.end());
        std::stable_sort(candidates_.begin(), candidates_.end(),
                         [](const Candidate& a, const Candidate& b) {
                             if (a.runner.zpos != b.runner.zpos) {
                                 return a.runner.zpos > b.runner.zpos;
                             }
                             return a.key < b.key;
                         });
        std::array<int, kGroups> taken{};
        std::vector<bool> chosen(candidates_.size(), false);
        const std::size_t limit = static_cast<std::size_t>(width);
        std::vector<Node> beam;
        beam.reserve(limit);
        const auto take = [&](std::size_t i) {
            const Candidate& c = candidates_[i];
            steps_.push_back(Step{c.parent, c.held});
            beam.push_back(Node{c.runner, static_cast<int>(steps_.size()) - 1});
            chosen[i] = true;
        };
        // First the best few of every group, then the best of the rest.
        for (std::size_t i = 0; i < candidates_.size() && beam.size() < limit; ++i) {
            int& n = taken[static_cast<std::size_t>(candidates_[i].group)];
            if (n < cap) {
                ++n;
                take(i);
            }
        }
        for (std::size_t i = 0; i < candidates_.size() && beam.size() < limit; ++i) {
            if (!chosen[i]) {
                take(i);
            }
        }
        return beam;
    }

    Inputs path(int step) const {
        std::vector<std::uint8_t> held;
        for (int s = step; s >= 0; s = steps_[static_cast<std::size_t>(s)].parent) {
            held.push_back(steps_[static_cast<std::size_t>(s)].held);
        }
        Inputs inputs;
        inputs.reserve(held.size() * static_cast<std::size_t>(hold_));
        for (auto it = held.rbegin(); it != held.rend(); ++it) {
            for (int f = 0; f < hold_; ++f) {
                inputs.push_back(f == 0 ? *it : static_cast<std::uint8_t>(*it & ~keys::Space));
            }
        }
        return inputs;
    }

    const SearchOptions& options_;
    SearchResult& result_;
    Simulator sim_;
    int hold_ = 1;
    std::vector<Step> steps_;
    std::vector<Candidate> candidates_;
};

} // namespace

SearchResult findWin(const LevelRecord& level, const SearchOptions& options) {
    SearchResult result;
    BeamSearch search(level, options, result);
    std::vector<Attempt> attempts = options.attempts;
    if (const char* a = std::getenv("LC_ATTEMPTS")) {
        attempts.clear();
        int w = 0, h = 0, n = 0;
        const char* p = a;
        while (std::sscanf(p, "%d:%d%n", &w, &h, &n) == 2) {
            attempts.push_back({w, h});
            p += n;
            if (*p == ',') ++p; else break;
        }
    }
    for (const Attempt& attempt : attempts) {
        ++result.attempts;
        result.beamWidth = attempt.beamWidth;
        const bool won = search.run(attempt);
        if (std::getenv("LEVELCHECK_TRACE")) {
            std::fprintf(stderr, "ms %d width %d hold %d: end %d furthest %d frames %lld\n",
                         options.msPerFrame, attempt.beamWidth, attempt.holdMs,
                         static_cast<int>(result.end), result.furthestRow, result.framesSimulated);
        }
        if (won) {
            return result;
        }
        if (result.end == SearchEnd::BudgetSpent) {
            break;
        }
    }
    return result;
}

std::string describeCrash(const Crash& crash) {
    if (crash.lane == 0) {
        return "fell off the side of the track";
    }
    if (crash.ypos < crash.floor) {
        if (crash.tile == 'T') {
            return "ran into the side of a tunnel";
        }
        return "ran into a block of height " + std::to_string(static_cast<int>(crash.floor));
    }
    if (crash.tile == 'r') {
        return "stepped on a deadly red tile";
    }
    return "fell into empty space";
}

ReplayResult replay(const LevelRecord& level, int msPerFrame, const Inputs& inputs) {
    ReplayResult result;
    Simulator sim(level, msPerFrame);
    for (const std::uint8_t held : inputs) {
        const Outcome outcome = sim.step(held);
        ++result.frames;
        result.furthestRow = std::max(result.furthestRow, tileRow(sim.runner().zpos));
        if (outcome == Outcome::Won) {
            result.won = true;
            return result;
        }
        if (outcome == Outcome::Crashed) {
            result.crash = crashAt(level, sim.runner());
            return result;
        }
    }
    return result;
}

} // namespace tarvel::levelcheck
