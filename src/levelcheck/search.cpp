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
    std::uint8_t held = 0; // keys, and whether Space is held through (see stepKeys)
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
    float score = 0; // how far ahead, less for a runner beside the track
};

struct Choice {
    std::uint8_t held;
    bool jump;
};

// In a step, Space held through all of its frames rather than in its first only: in the air
// that jumps again the moment the runner lands.
constexpr std::uint8_t kSpaceThrough = 0x80;

// The keys of frame f of a step.
std::uint8_t stepKeys(std::uint8_t step, int f) {
    const std::uint8_t keys = step & keys::All;
    if ((step & kSpaceThrough) != 0 || f == 0) {
        return keys;
    }
    return static_cast<std::uint8_t>(keys & ~keys::Space);
}

// Up first: the search tries the bold choices before the careful ones.
const std::vector<Choice>& choices() {
    static const std::vector<Choice> list = [] {
        std::vector<Choice> out;
        const bool noNone = std::getenv("LC_WITHNONE") == nullptr;
        for (const std::uint8_t forward : {keys::Up, std::uint8_t{0}, keys::Down}) {
            if (noNone && forward == 0) {
                continue;
            }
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
std::uint64_t stateKey(const LevelRecord& level, const RunnerState& r) {
    std::uint64_t h = 0;
    static const double azq = std::getenv("LC_AZQ") ? std::atof(std::getenv("LC_AZQ")) : 1.0;
    if (azq > 0 && r.ypos > bhoehe(level, r)) {
        h = mix(h, quantum(r.zpos, azq));
    }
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

// The kind of a state: its speed in half tiles per second, its vertical motion (on the ground,
// or rising or falling how fast) and its lane.
int stateGroup(const LevelRecord& level, const RunnerState& r) {
    static const double sq = std::getenv("LC_GS") ? std::atof(std::getenv("LC_GS")) : 2.0;
    const int speed = std::clamp(static_cast<int>(r.zspeed * sq), 0, 24);
    const bool air = r.ypos > bhoehe(level, r);
    const int vertical = !air ? 0 : 1 + std::clamp(static_cast<int>((r.yspeed + 0.6) / 0.15), 0, 8);
    static const bool lanes = std::getenv("LC_NOLANE") == nullptr;
    return (speed * 10 + vertical) * 8 + (lanes ? aktx(r) : 0);
}
constexpr int kGroups = 25 * 10 * 8;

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

// A runner beside the track can only hope to float back, and one below the floor of its own
// tile (not in a tunnel) only bumps against it; such states come after all others.
float score(const LevelRecord& level, const RunnerState& r) {
    const bool beside = aktx(r) == 0;
    const bool stuck = r.ypos < bhoehe(level, r) && !(aktchar(level, r) == 'T' && r.ypos == 0);
    return beside || stuck ? r.zpos - 1e6f : r.zpos;
}

class BeamSearch {
  public:
    BeamSearch(const LevelRecord& level, const SearchOptions& options, SearchResult& result)
        : options_(options), result_(result), sim_(level, options.msPerFrame),
          jumpingLevel_(static_cast<double>(level.grav) < 0.2) {}

    // True when it found a win; the result says how the search ended otherwise.
    bool run() {
        const int ms = options_.msPerFrame;
        hold_ = std::max(1, static_cast<int>(std::lround(static_cast<double>(options_.holdMs) / ms)));
        const double stepMs = static_cast<double>(hold_) * ms;
        const int rewind = std::max(1, static_cast<int>(options_.rewindSeconds * 1000 / stepMs));
        const int startWidth = std::getenv("LC_W0") ? std::atoi(std::getenv("LC_W0")) : std::max(1, options_.startWidth);
        int width = startWidth;
        int rewindNow = rewind;
        steps_.clear();
        sim_.restart();
        history_.assign(1, std::vector<Node>{Node{sim_.runner(), -1}});
        std::size_t depth = 0;
        float bestZ = sim_.runner().zpos;
        float failZ = bestZ;
        std::size_t lastProgress = 0;
        result_.beamWidth = width;

        for (;;) {
            if (expand(history_[depth], static_cast<int>(depth) * hold_)) {
                return true;
            }
            if (result_.framesSimulated >= options_.frameBudget) {
                result_.end = SearchEnd::BudgetSpent;
                return false;
            }
            SearchEnd trouble = SearchEnd::Won;
            if (candidates_.empty()) {
                trouble = SearchEnd::AllCrashed;
            } else {
                history_.resize(depth + 1);
                history_.push_back(select(width, options_.frontShare));
                ++depth;
                if (std::getenv("LC_DUMP")) {
                    std::fprintf(stderr, "t=%d w=%d\n", static_cast<int>(depth) * hold_ * ms, width);
                    for (const Node& n : history_[depth]) {
                        std::fprintf(stderr, "  z %.2f x %.2f y %.2f zs %.2f xs %.3f ys %.3f\n", n.runner.zpos, n.runner.xpos, n.runner.ypos, n.runner.zspeed, n.runner.xspeed, n.runner.yspeed);
                    }
                }
                float aheadZ = history_[depth].front().runner.zpos;
                for (const Node& node : history_[depth]) {
                    aheadZ = std::max(aheadZ, node.runner.zpos);
                }
                if (aheadZ > bestZ + 5) {
                    bestZ = aheadZ;
                    lastProgress = depth;
                }
                // Well past the place that needed it, the search narrows again.
                if (width > startWidth && aheadZ > failZ + 50) {
                    width = startWidth;
                    rewindNow = rewind;
                }
                if (static_cast<double>(depth - lastProgress) * stepMs >
                    options_.stallSeconds * 1000) {
                    trouble = SearchEnd::Stuck;
                }
            }
            if (trouble == SearchEnd::Won) {
                continue;
            }
            // Go back a little and look again, wider; each time it fails it goes back further.
            static const int maxW = std::getenv("LC_WMAX") ? std::atoi(std::getenv("LC_WMAX")) : options_.maxWidth;
            if (width >= maxW) {
                result_.end = trouble;
                return false;
            }
            failZ = std::max(failZ, bestZ);
            width = std::min(options_.maxWidth, width * 4);
            result_.beamWidth = std::max(result_.beamWidth, width);
            ++result_.widenings;
            // From where the runs last got further: a stuck search noticed it only later.
            depth = std::min(depth, lastProgress);
            depth -= std::min(depth, static_cast<std::size_t>(rewindNow));
            rewindNow *= 2;
            history_.resize(depth + 1);
            lastProgress = depth;
        }
    }

  private:
    // Plays every choice from every node of the beam; true on a win.
    bool expand(const std::vector<Node>& beam, int frame) {
        candidates_.clear();
        for (const Node& node : beam) {
            sim_.restore(node.runner, frame);
            const bool canJump = sim_.canJump();
            const bool airborne = jumpingLevel_ && !canJump &&
                                  sim_.runner().ypos > bhoehe(sim_.level(), sim_.runner());
            for (const Choice& choice : choices()) {
                std::uint8_t step = choice.held;
                if (choice.jump) {
                    if (canJump) {
                        step |= keys::Space;
                    } else if (airborne) {
                        step |= keys::Space | kSpaceThrough;
                    } else {
                        continue;
                    }
                }
                if (play(node, step, frame)) {
                    return true;
                }
            }
        }
        return false;
    }

    // Plays one held choice from the node; true on a win (the result's inputs are then set).
    bool play(const Node& node, std::uint8_t step, int frame) {
        sim_.restore(node.runner, frame);
        for (int f = 0; f < hold_; ++f) {
            const Outcome outcome = sim_.step(stepKeys(step, f));
            ++result_.framesSimulated;
            const RunnerState& r = sim_.runner();
            result_.furthestRow = std::max(result_.furthestRow, tileRow(r.zpos));
            if (outcome == Outcome::Won) {
                result_.end = SearchEnd::Won;
                result_.inputs = path(node.step);
                for (int g = 0; g <= f; ++g) {
                    result_.inputs.push_back(stepKeys(step, g));
                }
                return true;
            }
            // Below the base floor over a gap nothing can be reached any more: every tile but
            // empty space has its floor at 0 or above, so the fall ends at the bottom.
            const bool doomed = r.ypos < 0 && bhoehe(sim_.level(), r) < 0;
            if (outcome == Outcome::Crashed || doomed) {
                if (!result_.crash || r.zpos > result_.crash->zpos) {
                    result_.crash = crashAt(sim_.level(), r);
                }
                return false;
            }
        }
        const RunnerState& r = sim_.runner();
        candidates_.push_back(
            Candidate{r, node.step, step,
                      stateKey(sim_.level(), r), stateGroup(sim_.level(), r), score(sim_.level(), r)});
        return false;
    }

    std::vector<Node> select(int width, double front) {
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
                             if (a.score != b.score) {
                                 return a.score > b.score;
                             }
                             return a.key < b.key;
                         });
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
        const std::size_t frontCount = std::min(
            candidates_.size(), static_cast<std::size_t>(static_cast<double>(limit) * front));
        for (std::size_t i = 0; i < frontCount; ++i) {
            take(i);
        }
        // The other places are spread over the kinds of state: each kind's best first, kinds
        // taken evenly across the speeds when there are more kinds than places.
        for (auto& members : groups_) {
            members.clear();
        }
        for (std::size_t i = 0; i < candidates_.size(); ++i) {
            if (!chosen[i]) {
                groups_[static_cast<std::size_t>(candidates_[i].group)].push_back(i);
            }
        }
        std::vector<std::size_t> kinds;
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            if (!groups_[g].empty()) {
                kinds.push_back(g);
            }
        }
        const std::size_t places = limit - beam.size();
        if (kinds.size() > places) {
            std::vector<std::size_t> spread;
            for (std::size_t k = 0; k < places; ++k) {
                spread.push_back(kinds[k * kinds.size() / places]);
            }
            kinds = std::move(spread);
        }
        for (std::size_t round = 0; beam.size() < limit; ++round) {
            bool any = false;
            for (const std::size_t g : kinds) {
                if (round < groups_[g].size() && beam.size() < limit) {
                    take(groups_[g][round]);
                    any = true;
                }
            }
            if (!any) {
                break;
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
                inputs.push_back(stepKeys(*it, f));
            }
        }
        return inputs;
    }

    const SearchOptions& options_;
    SearchResult& result_;
    Simulator sim_;
    bool jumpingLevel_;
    int hold_ = 1;
    std::vector<Step> steps_;
    std::vector<Candidate> candidates_;
    std::array<std::vector<std::size_t>, kGroups> groups_;
    std::vector<std::vector<Node>> history_; // the beam after every step
};

} // namespace

SearchResult findWin(const LevelRecord& level, const SearchOptions& options) {
    SearchResult result;
    BeamSearch search(level, options, result);
    search.run();
    if (std::getenv("LEVELCHECK_TRACE")) {
        std::fprintf(stderr, "ms %d: end %d furthest %d width %d widenings %d frames %lld\n",
                     options.msPerFrame, static_cast<int>(result.end), result.furthestRow,
                     result.beamWidth, result.widenings, result.framesSimulated);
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
