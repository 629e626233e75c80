#include "levelcheck/search.h"

#include "levelcheck/beam_state.h"
#include "levelcheck/beam_step.h"
#include "levelcheck/reach.h"
#include "levelcheck/simulator.h"
#include "levels/track.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace tarvel::levelcheck {

namespace {

// Game time without headway after which runs that stand before a row no run can pass count as
// stuck.
constexpr double kWallStallSeconds = 3;

// The parts of a frame's move by which a widened beam tells ground states apart.
constexpr int kWidePhases = 8;

// How far the beam may fall behind the furthest its front got: three seconds at the top speed.
constexpr float kFallenBehindZ = 180;

class BeamSearch {
  public:
    BeamSearch(const LevelRecord& level, const SearchOptions& options, SearchResult& result)
        : options_(options), result_(result), sim_(level, options.msPerFrame),
          expander_(level, options.msPerFrame, options.threads),
          lengthRows_(static_cast<int>(level.lines[0].size())),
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
            if (result_.framesSimulated >= options_.frameBudget || outOfTime()) {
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

    bool outOfTime() const {
        return options_.maxSeconds > 0 && std::chrono::steady_clock::now() - started_ >
                                              std::chrono::duration<double>(options_.maxSeconds);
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
        result_.bound = reach_;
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
        reached_.forgetAfter(depth_);
    }

    // Plays every choice from every node of the beam (levelcheck/beam_step.h); true on a win.
    // A candidate like a state kept at this step or before is dropped: what can follow from
    // it was searched there (runs that stopped at a wall and start again, runs that jump on
    // the spot).
    bool expand(const std::vector<Node>& beam, int frame) {
        StepContext context;
        context.frame = frame;
        context.hold = hold_;
        // Counted only at the starting width, so that a widened search does not count its
        // wider (and more desperate) beams into the danger figures.
        context.counted = width_ == startWidth_;
        // A widened beam keeps runs of one speed at several points of a frame's move apart.
        context.phases = width_ > startWidth_ ? kWidePhases : 1;
        context.allChoices = width_ > startWidth_;
        context.depth = depth_;
        context.reached = &reached_;
        context.steps = &steps_;
        context.cancel = options_.cancel;
        expander_.expand(beam, context, result_.triedByRow.size(), findings_);
        result_.framesSimulated += findings_.frames;
        for (const RowTally& tally : findings_.tallies) {
            result_.triedByRow[tally.row] += tally.tried;
            result_.crashedByRow[tally.row] += tally.crashed;
        }
        result_.furthestRow = std::max(result_.furthestRow, findings_.furthestRow);
        if (findings_.crash && (!result_.crash || findings_.crash->zpos > result_.crash->zpos)) {
            result_.crash = findings_.crash;
        }
        candidates_.swap(findings_.candidates);
        if (!findings_.win) {
            return false;
        }
        const StepWin& win = *findings_.win;
        result_.end = SearchEnd::Won;
        result_.inputs = path(beam[win.node].step);
        for (int g = 0; g < win.frames; ++g) {
            result_.inputs.push_back(stepKeys(win.held, win.jumpAt, g));
        }
        return true;
    }

    // Candidates by rank, one per key: the one furthest ahead, then the calmest. The sorts move
    // small copies of what they compare (a candidate is too big to be moved about cheaply), and
    // they compare exactly as on the candidates themselves, so the order is the same.
    void rankCandidates() {
        ranks_.resize(candidates_.size());
        for (std::size_t i = 0; i < candidates_.size(); ++i) {
            const Candidate& c = candidates_[i];
            ranks_[i] = Rank{c.key,     c.runner.zpos, c.score,
                             c.landing, c.changes,     static_cast<std::uint32_t>(i)};
        }
        std::sort(ranks_.begin(), ranks_.end(), [](const Rank& a, const Rank& b) {
            if (a.key != b.key) {
                return a.key < b.key;
            }
            if (a.zpos != b.zpos) {
                return a.zpos > b.zpos;
            }
            return a.changes < b.changes;
        });
        ranks_.erase(std::unique(ranks_.begin(), ranks_.end(),
                                 [](const Rank& a, const Rank& b) { return a.key == b.key; }),
                     ranks_.end());
        std::sort(ranks_.begin(), ranks_.end(), [](const Rank& a, const Rank& b) {
            if (a.score != b.score) {
                return a.score > b.score;
            }
            if (a.changes != b.changes) {
                return a.changes < b.changes;
            }
            return a.key < b.key;
        });
    }

    // The kinds among the ranked candidates from rank `front` on, spread evenly over them when
    // there are more kinds than places.
    std::vector<std::size_t> kindsFor(std::size_t front, std::size_t places) {
        for (auto& members : kinds_) {
            members.clear();
        }
        for (std::size_t i = front; i < ranks_.size(); ++i) {
            kinds_[static_cast<std::size_t>(candidates_[ranks_[i].candidate].kind)].push_back(i);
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
        const auto take = [&](std::size_t i) {
            const Candidate& c = candidates_[ranks_[i].candidate];
            steps_.push_back(Step{c.parent, c.held, c.jumpAt});
            beam.push_back(
                Node{c.runner, static_cast<int>(steps_.size()) - 1, c.changes, c.touched});
            reached_.emplace(c.place, depth_ + 1);
        };
        // Half the places for the furthest ahead: half of those by where the runs are, the other
        // half by where the flights among them come down (of two flights about as far ahead,
        // the one with more air below it gets further), and the rest ranked that way too.
        const std::size_t front = std::min(ranks_.size(), limit / 2);
        std::stable_sort(ranks_.begin() + static_cast<std::ptrdiff_t>(front / 2), ranks_.end(),
                         [](const Rank& a, const Rank& b) { return a.landing > b.landing; });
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

    Inputs path(int step) const {
        std::vector<Step> held;
        for (int s = step; s >= 0; s = steps_[static_cast<std::size_t>(s)].parent) {
            held.push_back(steps_[static_cast<std::size_t>(s)]);
        }
        Inputs inputs;
        inputs.reserve(held.size() * static_cast<std::size_t>(hold_));
        for (auto it = held.rbegin(); it != held.rend(); ++it) {
            for (int f = 0; f < hold_; ++f) {
                inputs.push_back(stepKeys(it->held, it->jumpAt, f));
            }
        }
        return inputs;
    }

    const SearchOptions& options_;
    SearchResult& result_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    Simulator sim_;
    StepExpander expander_;
    StepFindings findings_;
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
    // What the ranking compares, and which candidate it is.
    struct Rank {
        std::uint64_t key;
        float zpos;
        float score;
        float landing;
        int changes;
        std::uint32_t candidate;
    };
    std::vector<Rank> ranks_; // best first, one per key
    std::array<std::vector<std::size_t>, kKinds> kinds_;
    std::vector<std::vector<Node>> history_; // the beam after every step
    // The states kept in the beams, by placeKey, and the step each was first kept at.
    ReachedStates reached_;
};

} // namespace

SearchResult findWin(const LevelRecord& level, const SearchOptions& options) {
    SearchResult result;
    BeamSearch search(level, options, result);
    search.run();
    return result;
}

} // namespace tarvel::levelcheck
