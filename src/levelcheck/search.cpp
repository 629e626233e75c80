#include "levelcheck/search.h"

#include "levelcheck/beam_state.h"
#include "levelcheck/reach.h"
#include "levelcheck/simulator.h"
#include "levels/track.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace tarvel::levelcheck {

namespace {

// One held choice in the tree of runs; the runner states live only in the beams.
struct Step {
    int parent = -1;
    std::uint8_t held = 0; // keys, and whether Space is held through (see stepKeys)
};

struct Node {
    RunnerState runner;
    int step = -1;        // into the step arena; -1 is the start
    int changes = 0;      // key changes on the way here: of two runs as far ahead, the calmer wins
    bool touched = false; // stood on a floor after a frame of the step that led here
};

struct Candidate {
    RunnerState runner;
    int parent = -1;
    std::uint8_t held = 0;
    std::uint64_t key = 0;
    int kind = 0;
    float score = 0;
    int changes = 0;
    bool touched = false;
};

// Game time without headway after which runs that stand before a row no run can pass count as
// stuck.
constexpr double kWallStallSeconds = 3;

// How far the beam may fall behind the furthest its front got: three seconds at the top speed.
constexpr float kFallenBehindZ = 180;

// Space held through all frames of a step rather than in its first only: in the air that
// jumps again the moment the runner lands.
constexpr std::uint8_t kSpaceThrough = 0x80;

std::uint8_t stepKeys(std::uint8_t step, int frame) {
    const auto held = static_cast<std::uint8_t>(step & keys::All);
    if ((step & kSpaceThrough) != 0 || frame == 0) {
        return held;
    }
    return static_cast<std::uint8_t>(held & ~keys::Space);
}

// Up first: of equal runs, the bolder one is kept. Holding neither Up nor Down is left out:
// taking turns with them keeps a speed as well, and the beam is a third cheaper.
constexpr std::array<std::uint8_t, 6> kChoices = {
    keys::Up,   keys::Up | keys::Left,   keys::Up | keys::Right,
    keys::Down, keys::Down | keys::Left, keys::Down | keys::Right,
};

class BeamSearch {
  public:
    BeamSearch(const LevelRecord& level, const SearchOptions& options, SearchResult& result)
        : options_(options), result_(result), sim_(level, options.msPerFrame),
          jumpingLevel_(jumpingLevel(level)), lengthRows_(static_cast<int>(level.lines[0].size())),
          reach_(reachOf(level, options.msPerFrame)) {
        // Rows up to the win, which comes three rows past the end of lane 0.
        result_.triedByRow.assign(level.lines[0].size() + 5, 0);
        result_.crashedByRow.assign(level.lines[0].size() + 5, 0);
    }

    void run() {
        start();
        for (;;) {
            if (expand(history_[depth_], static_cast<int>(depth_) * hold_)) {
                return;
            }
            if (cancelled()) {
                result_.end = SearchEnd::Cancelled;
                return;
            }
            if (reach_.winOutOfReach && result_.framesSimulated >= options_.shownLostFrames) {
                result_.end = SearchEnd::Impassable;
                return;
            }
            if (result_.framesSimulated >= options_.frameBudget) {
                result_.end = SearchEnd::BudgetSpent;
                return;
            }
            const SearchEnd trouble = candidates_.empty() ? SearchEnd::AllCrashed : advance();
            if (trouble == SearchEnd::Won) {
                continue;
            }
            if (atTheWall()) {
                result_.end = SearchEnd::Impassable;
                return;
            }
            if (width_ >= maxWidth_) {
                result_.end = trouble;
                return;
            }
            widen();
        }
    }

  private:
    // The rules show that no run wins, and the runs have come as far as any run can stand: a
    // wider beam could find nothing more.
    bool atTheWall() const {
        return reach_.winOutOfReach && result_.furthestRow >= reach_.lastFloorRow;
    }

    bool cancelled() const {
        return options_.cancel != nullptr && options_.cancel->load(std::memory_order_relaxed);
    }

    // Now and then: when a run got to a new row, and every few steps besides.
    void tellProgress() {
        constexpr std::size_t kQuietSteps = 8;
        if (!options_.progress || (result_.furthestRow == toldRow_ && depth_ % kQuietSteps != 0)) {
            return;
        }
        toldRow_ = result_.furthestRow;
        options_.progress(result_.furthestRow, lengthRows_);
    }

    void start() {
        result_.impassableRow = reach_.impassableRow;
        const int ms = options_.msPerFrame;
        hold_ =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(options_.holdMs) / ms)));
        stepMs_ = static_cast<double>(hold_) * ms;
        firstRewind_ =
            static_cast<std::size_t>(std::max(1.0, options_.rewindSeconds * 1000 / stepMs_));
        startWidth_ = std::max(1, options_.startWidth);
        maxWidth_ = std::max(startWidth_, options_.maxWidth);
        width_ = startWidth_;
        rewind_ = firstRewind_;
        sim_.restart();
        history_.assign(1, std::vector<Node>{Node{sim_.runner(), -1, 0, true}});
        reached_.clear();
        depth_ = 0;
        bestZ_ = sim_.runner().zpos;
        troubleZ_ = bestZ_;
        lastHeadway_ = 0;
        groundZ_ = bestZ_;
        lastGround_ = 0;
        frontPeak_ = bestZ_;
        result_.beamWidth = width_;
    }

    // The beam one step on from the candidates; Stuck when it has made no headway for too
    // long, else Won (meaning: no trouble).
    SearchEnd advance() {
        history_.resize(depth_ + 1);
        history_.push_back(select(width_));
        ++depth_;
        float frontZ = -1e30f;
        bool standing = true;
        for (const Node& node : history_[depth_]) {
            frontZ = std::max(frontZ, node.runner.zpos);
            standing = standing && node.runner.zspeed == 0;
            // Headway on a floor, where a long flight's take-off is (the search goes back to
            // before it): a run that jumps again on landing seldom stands at a step's end.
            if (node.runner.zpos > groundZ_ + 5 && node.touched) {
                groundZ_ = node.runner.zpos;
                lastGround_ = depth_;
            }
        }
        const float aheadZ = std::max(bestZ_, frontZ);
        frontPeak_ = std::max(frontPeak_, frontZ);
        // Headway: half a row further than ever before.
        if (aheadZ > bestZ_ + 5) {
            bestZ_ = aheadZ;
            lastHeadway_ = depth_;
        }
        // Five rows past the place that needed it, the beam narrows again.
        if (width_ > startWidth_ && aheadZ > troubleZ_ + 50) {
            width_ = startWidth_;
            rewind_ = firstRewind_;
        }
        tellProgress();
        // At the wall a few seconds without headway will do: no run can get past it.
        const double stall = atTheWall() ? std::min(kWallStallSeconds, options_.stallSeconds)
                                         : options_.stallSeconds;
        if (static_cast<double>(depth_ - lastHeadway_) * stepMs_ > stall * 1000) {
            return SearchEnd::Stuck;
        }
        // The runs ahead all failed, and the only ones left stand still far behind (stopped
        // at a wall): a wider beam from before the trouble is the better bet.
        if (standing && width_ < maxWidth_ && frontZ < frontPeak_ - kFallenBehindZ) {
            return SearchEnd::Stuck;
        }
        return SearchEnd::Won;
    }

    // Back to a little before the last headway on a floor (a stuck search notices only later),
    // and on with a wider beam; the next time it goes back further.
    void widen() {
        troubleZ_ = std::max(troubleZ_, bestZ_);
        width_ = std::min(maxWidth_, width_ * 4);
        result_.beamWidth = std::max(result_.beamWidth, width_);
        ++result_.widenings;
        depth_ = std::min({depth_, lastHeadway_, lastGround_});
        depth_ -= std::min(depth_, rewind_);
        rewind_ *= 2;
        history_.resize(depth_ + 1);
        lastHeadway_ = depth_;
        lastGround_ = depth_;
        frontPeak_ = -1e30f;
        // What the narrower beam reached after this step is to be searched again.
        std::erase_if(reached_, [&](const auto& entry) { return entry.second > depth_; });
    }

    // A state like one kept at an earlier step: what can follow from it was searched there
    // (runs that stopped at a wall and start again, runs that jump on the spot).
    bool reachedBefore(const LevelRecord& level, const RunnerState& r) const {
        const auto it = reached_.find(placeKey(level, r));
        return it != reached_.end() && it->second <= depth_;
    }

    // Plays every choice from every node of the beam; true on a win.
    bool expand(const std::vector<Node>& beam, int frame) {
        candidates_.clear();
        for (const Node& node : beam) {
            if (cancelled()) {
                return false;
            }
            sim_.restore(node.runner, frame);
            const bool canJump = sim_.canJump();
            const bool airborne = jumpingLevel_ && inAir(sim_.level(), sim_.runner());
            for (const std::uint8_t held : kChoices) {
                if (play(node, held, frame)) {
                    return true;
                }
                if (canJump && play(node, held | keys::Space, frame)) {
                    return true;
                }
                if (airborne && play(node, held | keys::Space | kSpaceThrough, frame)) {
                    return true;
                }
            }
        }
        return false;
    }

    // Plays one held choice from the node; true on a win (the result's keys are then set).
    bool play(const Node& node, std::uint8_t step, int frame) {
        sim_.restore(node.runner, frame);
        // Counted only at the starting width, so that a widened search does not count its
        // wider (and more desperate) beams into the danger figures.
        const bool counted = width_ == startWidth_;
        const std::size_t row = rowIndex(node.runner);
        result_.triedByRow[row] += counted ? 1 : 0;
        bool touched = false;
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
            if (outcome == Outcome::Crashed || lost(sim_.level(), r)) {
                result_.crashedByRow[row] += counted ? 1 : 0;
                if (!result_.crash || r.zpos > result_.crash->zpos) {
                    result_.crash = crashAt(sim_.level(), r);
                }
                return false;
            }
            touched = touched || !inAir(sim_.level(), r);
        }
        const RunnerState& r = sim_.runner();
        const LevelRecord& level = sim_.level();
        if (reachedBefore(level, r)) {
            return false;
        }
        const int changes = node.changes + (step != parentKeys(node) ? 1 : 0);
        candidates_.push_back(Candidate{r, node.step, step, stateKey(level, r), stateKind(level, r),
                                        score(level, r), changes, touched});
        return false;
    }

    // Candidates by rank, one per key: the one furthest ahead, then the calmest.
    void rankCandidates() {
        std::sort(candidates_.begin(), candidates_.end(),
                  [](const Candidate& a, const Candidate& b) {
                      if (a.key != b.key) {
                          return a.key < b.key;
                      }
                      if (a.runner.zpos != b.runner.zpos) {
                          return a.runner.zpos > b.runner.zpos;
                      }
                      return a.changes < b.changes;
                  });
        candidates_.erase(
            std::unique(candidates_.begin(), candidates_.end(),
                        [](const Candidate& a, const Candidate& b) { return a.key == b.key; }),
            candidates_.end());
        std::sort(candidates_.begin(), candidates_.end(),
                  [](const Candidate& a, const Candidate& b) {
                      if (a.score != b.score) {
                          return a.score > b.score;
                      }
                      if (a.changes != b.changes) {
                          return a.changes < b.changes;
                      }
                      return a.key < b.key;
                  });
    }

    // The kinds among the candidates from `front` on, spread evenly over them when there are
    // more kinds than places.
    std::vector<std::size_t> kindsFor(std::size_t front, std::size_t places) {
        for (auto& members : kinds_) {
            members.clear();
        }
        for (std::size_t i = front; i < candidates_.size(); ++i) {
            kinds_[static_cast<std::size_t>(candidates_[i].kind)].push_back(i);
        }
        std::vector<std::size_t> present;
        for (std::size_t k = 0; k < kinds_.size(); ++k) {
            if (!kinds_[k].empty()) {
                present.push_back(k);
            }
        }
        if (present.size() > places) {
            std::vector<std::size_t> spread;
            for (std::size_t p = 0; p < places; ++p) {
                spread.push_back(present[p * present.size() / places]);
            }
            present = std::move(spread);
        }
        return present;
    }

    std::vector<Node> select(int width) {
        rankCandidates();
        const auto limit = static_cast<std::size_t>(width);
        std::vector<Node> beam;
        beam.reserve(limit);
        chosen_.assign(candidates_.size(), false);
        const auto take = [&](std::size_t i) {
            const Candidate& c = candidates_[i];
            steps_.push_back(Step{c.parent, c.held});
            beam.push_back(
                Node{c.runner, static_cast<int>(steps_.size()) - 1, c.changes, c.touched});
            reached_.emplace(placeKey(sim_.level(), c.runner), depth_ + 1);
            chosen_[i] = true;
        };
        // Half the places for the furthest ahead.
        const std::size_t front = std::min(candidates_.size(), limit / 2);
        for (std::size_t i = 0; i < front; ++i) {
            take(i);
        }
        // The rest spread over the kinds: each kind's best first, then each kind's second
        // best, and so on.
        const std::vector<std::size_t> present = kindsFor(front, limit - beam.size());
        for (std::size_t round = 0; beam.size() < limit; ++round) {
            bool took = false;
            for (const std::size_t k : present) {
                if (round < kinds_[k].size() && beam.size() < limit) {
                    take(kinds_[k][round]);
                    took = true;
                }
            }
            if (!took) {
                break;
            }
        }
        return beam;
    }

    std::size_t rowIndex(const RunnerState& r) const {
        const int last = static_cast<int>(result_.triedByRow.size()) - 1;
        return static_cast<std::size_t>(std::clamp(tileRow(r.zpos), 0, last));
    }

    std::uint8_t parentKeys(const Node& node) const {
        return node.step < 0 ? 0 : steps_[static_cast<std::size_t>(node.step)].held;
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
    int lengthRows_;
    ReachBound reach_;
    int toldRow_ = -1;
    int hold_ = 1;
    int startWidth_ = 1;
    int maxWidth_ = 1;
    int width_ = 1;
    double stepMs_ = 1;
    std::size_t firstRewind_ = 1;
    std::size_t rewind_ = 1;
    // Where the search stands: the beam's step, the furthest and the troubled places.
    std::size_t depth_ = 0;
    float bestZ_ = 0;
    float troubleZ_ = 0;
    std::size_t lastHeadway_ = 0;
    float groundZ_ = 0; // the furthest a run stood on a floor, and the step it did
    std::size_t lastGround_ = 0;
    float frontPeak_ = 0; // the furthest the beam's front got since the search last went back
    std::vector<Step> steps_;
    std::vector<Candidate> candidates_;
    std::vector<bool> chosen_;
    std::array<std::vector<std::size_t>, kKinds> kinds_;
    std::vector<std::vector<Node>> history_; // the beam after every step
    // The states kept in the beams, by placeKey, and the step each was first kept at.
    std::unordered_map<std::uint64_t, std::size_t> reached_;
};

} // namespace

SearchResult findWin(const LevelRecord& level, const SearchOptions& options) {
    SearchResult result;
    BeamSearch search(level, options, result);
    search.run();
    return result;
}

} // namespace tarvel::levelcheck
