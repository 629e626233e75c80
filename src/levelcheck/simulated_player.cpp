#include "levelcheck/simulated_player.h"

#include "levelcheck/search.h"
#include "levels/track.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace tarvel::levelcheck {

namespace {

// A lane is two units wide; lane k is centred on 2k - 8.
constexpr float kLaneWidth = 2;
float laneCentre(int lane) {
    return static_cast<float>(2 * lane - 8);
}

// How long a look goes on after the runner is back on its floor, in milliseconds: a landing
// that only crashes a moment later is no landing.
constexpr int kSettleMs = 300;
// The longest look, in milliseconds of game time (a flight in low gravity lasts long).
constexpr int kLongestLookMs = 12'000;
// The looks a player takes for one choice: when none of them shows a way out, it gives up
// looking for a moment (the way out may still come by luck).
constexpr int kLooksPerDecision = 400;
// A jump window at least this many timing spreads wide is taken without looking further.
constexpr int kSureWindowSpreads = 3;
// The looks a player remembers at most.
constexpr std::size_t kRememberedLooks = 1 << 17;
// How far ahead the player looks while all goes well, beyond its reaction time.
constexpr int kLookAheadMs = 900;

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

PlayerRng::PlayerRng(std::uint64_t seed) {
    for (auto& s : s_) {
        s = splitmix(seed);
    }
}

std::uint64_t PlayerRng::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

double PlayerRng::uniform() {
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

// Box and Muller's pair, one half of it: simple, and the same everywhere.
double PlayerRng::normal() {
    const double u1 = 1.0 - uniform(); // in (0, 1]
    const double u2 = uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t a, std::uint64_t b) {
    std::uint64_t x = seed;
    x ^= splitmix(a);
    x = splitmix(x) ^ b;
    return splitmix(x);
}

struct SimulatedPlayer::Rollout {
    enum Kind { Safe, Late, Early } kind = Safe;
    int crashFrame = 0; // with Late or Early: the frame of the crash
};

SimulatedPlayer::SimulatedPlayer(const LevelRecord& level, int msPerFrame, const PlayerModel& model)
    : level_(level), msPerFrame_(msPerFrame), model_(model),
      lengthRows_(static_cast<int>(level.lines[0].size())),
      run_(std::make_unique<Simulator>(level, msPerFrame)),
      look_(std::make_unique<Simulator>(level, msPerFrame)) {
    reactionFrames_ = std::max(1, frames(model.reactionMs));
    tickFrames_ = std::max(1, frames(1000 / std::max(1, model.actionsPerSecond)));
    horizonFrames_ = reactionFrames_ + frames(kLookAheadMs);
    settleFrames_ = std::max(1, frames(kSettleMs));
    longestLook_ = frames(kLongestLookMs);
    // Long enough for a slow but steady run: a row per tenth of a second, and a minute more.
    maxFrames_ = frames(lengthRows_ * 100 + 60'000);
}

SimulatedPlayer::~SimulatedPlayer() = default;

int SimulatedPlayer::frames(int ms) const {
    return (ms + msPerFrame_ / 2) / msPerFrame_;
}

// The keys the player holds in a frame to carry out its plan. Steering: on the ground the
// runner stops sideways as soon as no key is held, so the player holds the key until one more
// step would go past its aim; in the air it keeps its sideways speed, so the player steers
// its speed towards one that comes to rest at the aim.
std::uint8_t SimulatedPlayer::keysFor(const PlayerPlan& plan, const RunnerState& runner,
                                      int frame) const {
    std::uint8_t held = plan.speedKey;
    if (plan.jumpFrame == frame) {
        held |= keys::Space;
    }
    const float dx = plan.aimX - runner.xpos;
    if (onGround(level_, runner)) {
        if (std::abs(dx) > std::abs(runner.xspeed) / 2 + 0.05f) {
            held |= dx > 0 ? keys::Right : keys::Left;
        }
        return held;
    }
    const double accel = std::sqrt(static_cast<double>(runner.zspeed) + 1) / 200 *
                         static_cast<double>(msPerFrame_) / 100;
    const double wanted = (dx > 0 ? 1 : -1) * std::sqrt(2 * accel * std::abs(dx));
    if (std::abs(dx) < 0.1f && std::abs(runner.xspeed) <= accel) {
        return held;
    }
    held |= runner.xspeed < wanted ? keys::Right : keys::Left;
    return held;
}

AttemptResult SimulatedPlayer::play(std::uint64_t seed) {
    PlayerRng rng(seed);
    run_->restart();
    current_ = next_ = PlayerPlan{0, keys::Up, 0};
    switchFrame_ = 0;
    calmUntil_ = 0;
    predicted_.clear();
    straightNow_ = -1;
    AttemptResult result;
    // The player's looks do not keep step with the frames from the start.
    const int phase = static_cast<int>(rng.next() % static_cast<std::uint64_t>(tickFrames_));
    for (;;) {
        now_ = run_->frame();
        if ((now_ + phase) % tickFrames_ == 0) {
            decide(rng);
        }
        const std::uint8_t held = keysFor(planAt(now_ + 1), run_->runner(), now_ + 1);
        result.inputs.push_back(held);
        const Outcome outcome = run_->step(held);
        result.frames = run_->frame();
        if (outcome == Outcome::Won) {
            result.won = true;
            return result;
        }
        if (outcome == Outcome::Crashed || result.frames >= maxFrames_) {
            const int row = outcome == Outcome::Crashed ? crashAt(level_, run_->runner()).row
                                                        : tileRow(run_->runner().zpos);
            result.deathRow = std::clamp(row, 1, std::max(1, lengthRows_));
            return result;
        }
    }
}

// One look: does going on as planned end well? If not, the first way out that does, in the
// order a player would try them: its lane or the nearest others at full speed, then slower.
void SimulatedPlayer::decide(PlayerRng& rng) {
    if (switchFrame_ <= now_ + 1) {
        current_ = next_;
    }
    if (next_.jumpFrame > now_ || now_ < calmUntil_ || defaultIsSafe()) {
        return; // a jump is on its way, or all goes well
    }
    looksLeft_ = kLooksPerDecision;
    best_ = JumpChoice{};
    const RunnerState& r = run_->runner();
    const int lane = std::clamp(static_cast<int>(std::lround((r.xpos + 8) / kLaneWidth)), 1, 7);
    for (const std::uint8_t speed :
         {std::uint8_t{keys::Up}, std::uint8_t{0}, std::uint8_t{keys::Down}}) {
        const int widest = speed == keys::Up ? 3 : 1;
        for (int d = 0; d <= widest; ++d) {
            for (const int side : {-1, 1}) {
                const int to = lane + side * d;
                if (to >= 1 && to <= 7 && !(d == 0 && side == 1) && tryLane(to, speed, rng)) {
                    return;
                }
                if (looksLeft_ <= 0) {
                    break;
                }
            }
        }
    }
    if (best_.last >= best_.first) {
        jump(best_, rng); // the widest window there is, however narrow
        return;
    }
    calmUntil_ = now_ + reactionFrames_;
}

bool SimulatedPlayer::defaultIsSafe() {
    const int size = static_cast<int>(predicted_.size());
    const int at = now_ - predictedFrom_;
    if (size > 0 && at >= 0 && at < size &&
        predicted_[static_cast<std::size_t>(at)] == run_->runner()) {
        if (at > 256) {
            predicted_.erase(predicted_.begin(), predicted_.begin() + at);
            predictedFrom_ = now_;
        }
        look_->restore(predicted_.back(), predictedFrom_ + static_cast<int>(predicted_.size()) - 1);
    } else {
        predicted_.assign(1, run_->runner());
        predictedFrom_ = now_;
        look_->restore(run_->runner(), now_);
    }
    return lookOn(now_ + horizonFrames_);
}

// Plays the plan on in the lookahead, keeping what it sees, until `until` and on the floor.
bool SimulatedPlayer::lookOn(int until) {
    int grounded = 0;
    while (look_->frame() < until || grounded < settleFrames_) {
        const int f = look_->frame() + 1;
        const Outcome outcome = look_->step(keysFor(planAt(f), look_->runner(), f));
        if (outcome == Outcome::Crashed) {
            predicted_.clear();
            return false;
        }
        predicted_.push_back(look_->runner());
        if (outcome == Outcome::Won || f - now_ > longestLook_) {
            return true;
        }
        grounded = onGround(level_, look_->runner()) ? grounded + 1 : 0;
    }
    return true;
}

std::size_t SimulatedPlayer::LookHash::operator()(const LookKey& key) const {
    std::uint64_t h = 0x84222325CBF29CE4ull;
    for (const std::uint32_t word : key) {
        h = (h ^ word) * 0x100000001B3ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// A look, taken again from memory where one started from the same place with the same plans.
SimulatedPlayer::Rollout SimulatedPlayer::rollout(const PlayerPlan& candidate) {
    --looksLeft_;
    const RunnerState& r = run_->runner();
    const auto word = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    const auto plan = [&](const PlayerPlan& p, std::size_t at, LookKey& key) {
        key[at] = word(p.aimX);
        key[at + 1] = p.speedKey;
        key[at + 2] = static_cast<std::uint32_t>(p.jumpFrame);
    };
    LookKey key{word(r.zpos),
                word(r.xpos),
                word(r.ypos),
                word(r.zspeed),
                word(r.xspeed),
                word(r.yspeed),
                word(r.frametime),
                word(r.animtime),
                static_cast<std::uint32_t>(r.crashed),
                static_cast<std::uint32_t>(now_),
                static_cast<std::uint32_t>(switchFrame_)};
    plan(current_, 11, key);
    plan(next_, 14, key);
    plan(candidate, 17, key);
    if (const auto found = looks_.find(key); found != looks_.end()) {
        return {static_cast<Rollout::Kind>(found->second.first), found->second.second};
    }
    const Rollout result = lookAhead(candidate);
    if (looks_.size() > kRememberedLooks) {
        looks_.clear();
    }
    looks_.emplace(key, std::pair{static_cast<int>(result.kind), result.crashFrame});
    return result;
}

// The plan from the player's reaction time on; before, what it does already.
SimulatedPlayer::Rollout SimulatedPlayer::lookAhead(const PlayerPlan& candidate) {
    const int from = now_ + reactionFrames_;
    // A jump's look runs as the look without it until the frame before the jump.
    PlayerPlan straight = candidate;
    straight.jumpFrame = 0;
    const bool recording = candidate.jumpFrame == 0;
    const int shared = candidate.jumpFrame - 1 - now_;
    if (recording) {
        straight_.assign(1, run_->runner());
        straightPlan_ = candidate;
        straightNow_ = now_;
        look_->restore(run_->runner(), now_);
    } else if (straightNow_ == now_ && straightPlan_ == straight && shared > 0 &&
               shared < static_cast<int>(straight_.size())) {
        look_->restore(straight_[static_cast<std::size_t>(shared)], candidate.jumpFrame - 1);
    } else {
        look_->restore(run_->runner(), now_);
    }
    const float startZ = run_->runner().zpos;
    int grounded = 0;
    bool jumped = false;
    bool airborne = false;
    for (;;) {
        const int f = look_->frame() + 1;
        const PlayerPlan& plan = f >= from ? candidate : planAt(f);
        if (f == candidate.jumpFrame) {
            jumped = look_->canJump();
            // Still up in the air at the press: too early, as a jump that comes down short
            // (fallen off an edge below the base floor, it is too late).
            airborne = !jumped && !onGround(level_, look_->runner()) && look_->runner().ypos > 0;
        }
        const Outcome outcome = look_->step(keysFor(plan, look_->runner(), f));
        if (outcome == Outcome::Won) {
            return {};
        }
        if (outcome == Outcome::Crashed) {
            return {jumped || airborne ? Rollout::Early : Rollout::Late, f};
        }
        if (recording) {
            straight_.push_back(look_->runner());
        }
        grounded = onGround(level_, look_->runner()) ? grounded + 1 : 0;
        const bool jumpDone = candidate.jumpFrame == 0 || f > candidate.jumpFrame;
        if ((f >= now_ + horizonFrames_ && grounded >= settleFrames_ && jumpDone) ||
            f - now_ > longestLook_) {
            // Standing still against a wall is no way on either.
            if (look_->runner().zpos - startZ < 1) {
                return {Rollout::Late, f};
            }
            return {};
        }
    }
}

bool SimulatedPlayer::tryLane(int lane, std::uint8_t speedKey, PlayerRng& rng) {
    PlayerPlan candidate{laneCentre(lane), speedKey, 0};
    // Staying in its lane, the player keeps its aim as it is.
    const float aim = next_.aimX;
    if (std::abs(aim - candidate.aimX) < kLaneWidth / 2) {
        candidate.aimX = aim;
    }
    const Rollout straight = rollout(candidate);
    if (straight.kind == Rollout::Safe) {
        adopt(candidate, rng);
        return true;
    }
    return jumpingLevel(level_) && tryJumps(candidate, straight.crashFrame, rng);
}

// The window of take-offs that land safely: one found by halving the frames between the
// player's reaction and the crash of not jumping, then its two edges.
bool SimulatedPlayer::tryJumps(PlayerPlan candidate, int crashFrame, PlayerRng& rng) {
    auto kind = [&](int frame) {
        candidate.jumpFrame = frame;
        return looksLeft_ > 0 ? rollout(candidate).kind : Rollout::Late;
    };
    int lo = now_ + reactionFrames_;
    int hi = crashFrame;
    int safe = 0;
    const auto atLo = lo < hi ? kind(lo) : Rollout::Late;
    if (atLo == Rollout::Late) {
        return false;
    }
    if (atLo == Rollout::Safe) {
        safe = lo;
    }
    while (safe == 0 && hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        const auto k = kind(mid);
        (k == Rollout::Safe ? safe : k == Rollout::Late ? hi : lo) = mid;
    }
    if (safe == 0) {
        return false;
    }
    int first = safe; // the earliest safe take-off, after lo
    for (int a = lo; first - a > 1;) {
        const int mid = a + (first - a) / 2;
        (kind(mid) == Rollout::Safe ? first : a) = mid;
    }
    int last = safe; // the latest, before hi
    for (int b = hi; b - last > 1;) {
        const int mid = last + (b - last) / 2;
        (kind(mid) == Rollout::Safe ? last : b) = mid;
    }
    // A window the player's timing hits nearly always is taken at once; a narrower one only
    // when nothing wider turns up.
    const JumpChoice choice{candidate, first, last};
    if ((last - first + 1) * msPerFrame_ >= kSureWindowSpreads * model_.timingSpreadMs) {
        jump(choice, rng);
        return true;
    }
    if (last - first > best_.last - best_.first) {
        best_ = choice;
    }
    return false;
}

// Aims at the middle of the window, and presses off by the player's timing spread.
void SimulatedPlayer::jump(JumpChoice choice, PlayerRng& rng) {
    const double off = rng.normal() * model_.timingSpreadMs / msPerFrame_;
    choice.plan.jumpFrame =
        std::max(now_ + 1, (choice.first + choice.last) / 2 + static_cast<int>(std::lround(off)));
    adopt(choice.plan, rng);
}

// From the reaction time on, the player does what it chose, steering off by its spread.
void SimulatedPlayer::adopt(PlayerPlan candidate, PlayerRng& rng) {
    if (candidate.aimX != next_.aimX) {
        candidate.aimX +=
            static_cast<float>(rng.normal() * model_.steeringSpreadLanes) * kLaneWidth;
    }
    current_ = planAt(now_ + 1);
    next_ = candidate;
    switchFrame_ = now_ + reactionFrames_;
    if (candidate.jumpFrame > 0) {
        switchFrame_ = std::min(switchFrame_, candidate.jumpFrame); // pressed early by chance
    }
    predicted_.clear();
}

} // namespace tarvel::levelcheck
