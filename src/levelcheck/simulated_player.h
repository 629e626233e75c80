#pragma once
// One simulated imprecise player (levelcheck/difficulty.h) playing one attempt of a level.
//
// The player holds Up and watches the way ahead: now and then (its actions per second) it asks
// its lookahead, a short play of the game's own rules from where the runner really is, whether
// going on as it does ends in a crash. When it does, it looks for a way out from there: keeping
// its lane or steering to a neighbouring one, jumping somewhere within the window of take-offs
// that land safely, and only then slowing down. Whatever it picks starts no sooner than its
// reaction time from now; it means to jump in the middle of the window but presses Space off
// by its timing spread, and where it steers to it lets go of the key off the middle of the
// lane by its steering spread. So it reacts to where it actually is, and its faults are its
// own: a jump window narrower than its timing, a way narrower than its steering, a turn that
// comes sooner than it reacts.

#include "levelcheck/difficulty.h"
#include "levelcheck/simulator.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tarvel::levelcheck {

// A seeded generator of our own (splitmix64 seeding xoshiro256**): the same numbers on every
// machine and library.
class PlayerRng {
  public:
    explicit PlayerRng(std::uint64_t seed);
    std::uint64_t next();
    double uniform(); // in [0, 1)
    double normal();  // mean 0, standard deviation 1
  private:
    std::uint64_t s_[4] = {};
};

// Mixes a seed with further numbers (skill, attempt) into a new one.
std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t a, std::uint64_t b = 0);

struct AttemptResult {
    bool won = false;
    int frames = 0;
    int deathRow = 0; // the tile row of the crash (or where the attempt stalled); 0 with a win
    Inputs inputs;    // the keys it held, frame by frame
};

// The intention the player acts on: where it steers to, its speed key, and the frame it
// presses Space in (0 for none).
struct PlayerPlan {
    float aimX = 0;
    std::uint8_t speedKey = 0;
    int jumpFrame = 0;
    friend bool operator==(const PlayerPlan&, const PlayerPlan&) = default;
};

class SimulatedPlayer {
  public:
    SimulatedPlayer(const LevelRecord& level, int msPerFrame, const PlayerModel& model);
    ~SimulatedPlayer();
    SimulatedPlayer(const SimulatedPlayer&) = delete;
    SimulatedPlayer& operator=(const SimulatedPlayer&) = delete;

    AttemptResult play(std::uint64_t seed);

  private:
    struct Rollout;
    void decide(PlayerRng& rng);
    bool defaultIsSafe();
    bool lookOn(int until);
    bool tryLane(int lane, std::uint8_t speedKey, PlayerRng& rng);
    bool tryJumps(PlayerPlan candidate, int crashFrame, PlayerRng& rng);
    void adopt(PlayerPlan candidate, PlayerRng& rng);
    // A plan with a window of take-off frames, first to last.
    struct JumpChoice {
        PlayerPlan plan;
        int first = 0;
        int last = -1;
    };
    void jump(JumpChoice choice, PlayerRng& rng);
    Rollout rollout(const PlayerPlan& candidate);
    Rollout lookAhead(const PlayerPlan& candidate);
    const PlayerPlan& planAt(int frame) const { return frame >= switchFrame_ ? next_ : current_; }
    std::uint8_t keysFor(const PlayerPlan& plan, const RunnerState& runner, int frame) const;
    int frames(int ms) const;

    const LevelRecord& level_;
    int msPerFrame_;
    PlayerModel model_;
    int lengthRows_;
    int reactionFrames_;
    int tickFrames_;
    int horizonFrames_;
    int settleFrames_;
    int longestLook_;
    int maxFrames_;
    std::unique_ptr<Simulator> run_;  // the attempt itself
    std::unique_ptr<Simulator> look_; // the player's lookahead
    // What the player does up to the frame before switchFrame_, and from it on.
    PlayerPlan current_;
    PlayerPlan next_;
    int switchFrame_ = 0;
    int now_ = 0; // the frames the attempt has played
    int calmUntil_ = 0;
    int looksLeft_ = 0; // the looks this choice may still take
    JumpChoice best_;   // the widest jump window this choice has found so far     // after a look
                        // that found no way out, none again before this frame
    // The runner as the last look saw it going on with the plan, frame predictedFrom_ + i at
    // index i: while the run still follows it, the next look only has to go on from its end.
    std::vector<RunnerState> predicted_;
    int predictedFrom_ = 0;
    // Looks already taken, by what they started from: the attempts of one player come to the
    // same places (all of them run the same way until the first press off its mark, and the
    // frames of a jump's spread are few), and a look's outcome only depends on where it starts.
    using LookKey = std::array<std::uint32_t, 20>;
    struct LookHash {
        std::size_t operator()(const LookKey& key) const;
    };
    // The last look without a jump, frame by frame from now_: the looks at jumps with the same
    // plan start from their frame before the jump.
    std::vector<RunnerState> straight_;
    PlayerPlan straightPlan_;
    int straightNow_ = -1;
    std::unordered_map<LookKey, std::pair<int, int>, LookHash> looks_;
};

} // namespace tarvel::levelcheck
