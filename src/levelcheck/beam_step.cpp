#include "levelcheck/beam_step.h"

#include "common/numeric.h"
#include "levelcheck/beam_state.h"
#include "levels/track.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvel::levelcheck {

namespace {

// Up first: of equal runs, the bolder one is kept. Holding neither Up nor Down comes last, and
// only in a widened beam: taking turns with them keeps a speed as well, and the beam is a third
// cheaper; but on a booster or a brake the speed grows or falls by other steps without them, and
// where a take-off has to be hit to a fraction of a frame's move, those steps can be the ones.
constexpr std::array<std::uint8_t, 9> kChoices = {
    keys::Up,
    keys::Up | keys::Left,
    keys::Up | keys::Right,
    keys::Down,
    keys::Down | keys::Left,
    keys::Down | keys::Right,
    0,
    keys::Left,
    keys::Right,
};
constexpr std::size_t kNarrowChoices = 6;

// Below this many nodes a beam is played on one thread: handing half of it over would cost
// more than it saves.
constexpr std::size_t kSharedBeam = 4;
// The nodes a thread plays at a time.
constexpr std::size_t kChunkNodes = 4;

std::uint8_t parentKeys(const Node& node, const StepContext& context) {
    return node.step < 0 ? 0 : (*context.steps)[static_cast<std::size_t>(node.step)].held;
}

// Every floor is at a whole height (track.h, floorHeight): a runner at any other height cannot
// stand on one, so Space cannot start a jump.
bool wholeHeight(const RunnerState& r) {
    return r.ypos == std::floor(r.ypos);
}

// What kind of ground a tile is to a runner standing on it: where it changes, a jump a frame
// sooner or later may land elsewhere.
int groundOf(int tile) {
    const TileKind& kind = tileKind(tile);
    return (static_cast<int>(kind.floor) + 8) * 64 + static_cast<int>(kind.effect) * 4 +
           (kind.slippery ? 2 : 0) + (kind.tunnel ? 1 : 0);
}

} // namespace

std::uint8_t stepKeys(std::uint8_t step, int jumpAt, int frame) {
    const auto held = static_cast<std::uint8_t>(step & keys::All);
    if ((step & kSpaceThrough) != 0 || frame == jumpAt) {
        return held;
    }
    return static_cast<std::uint8_t>(held & ~keys::Space);
}

void StepFindings::clear(std::size_t levelRows) {
    candidates.clear();
    frames = 0;
    rows = levelRows;
    tallies.clear();
    furthestRow = 0;
    crash.reset();
    win.reset();
    cancelled = false;
}

void StepFindings::append(StepFindings& later) {
    if (win) {
        return;
    }
    candidates.insert(candidates.end(), later.candidates.begin(), later.candidates.end());
    frames += later.frames;
    tallies.insert(tallies.end(), later.tallies.begin(), later.tallies.end());
    furthestRow = std::max(furthestRow, later.furthestRow);
    if (later.crash && (!crash || later.crash->zpos > crash->zpos)) {
        crash = later.crash;
    }
    win = later.win;
    cancelled = cancelled || later.cancelled;
}

RowTally& StepFindings::tally(float zpos) {
    const auto row =
        static_cast<std::size_t>(std::clamp(tileRow(zpos), 0, static_cast<int>(rows) - 1));
    if (tallies.empty() || tallies.back().row != row) {
        tallies.push_back(RowTally{row, 0, 0});
    }
    return tallies.back();
}

StepPlayer::StepPlayer(const LevelRecord& level, int msPerFrame)
    : sim_(level, msPerFrame), fall_(level, msPerFrame), jumpingLevel_(jumpingLevel(level)) {}

void StepPlayer::play(const std::vector<Node>& beam, std::size_t first, std::size_t end,
                      const StepContext& context, StepFindings& findings) {
    for (std::size_t i = first; i < end; ++i) {
        if (context.cancel != nullptr && context.cancel->load(std::memory_order_relaxed)) {
            findings.cancelled = true;
            return;
        }
        const Node& node = beam[i];
        sim_.restore(node.runner, context.frame);
        const bool canJump = sim_.canJump();
        const bool airborne = jumpingLevel_ && inAir(sim_.level(), sim_.runner());
        const std::uint64_t place =
            keysOf(sim_.level(), node.runner, context.phases, sim_.frameTime()).place;
        const auto tryChoice = [&](std::uint8_t held, int jumpAt, bool* spaceMatters = nullptr,
                                   TakeOffs* takeOffs = nullptr) {
            return playChoice(node, place, held, jumpAt, context, findings, spaceMatters, takeOffs);
        };
        const std::size_t choices = context.allChoices ? kChoices.size() : kNarrowChoices;
        for (std::size_t c = 0; c < choices; ++c) {
            const std::uint8_t held = kChoices[c];
            const std::uint8_t jump = held | keys::Space;
            bool spaceMatters = airborne && wholeHeight(node.runner);
            TakeOffs takeOffs;
            takeOffs.wanted = jumpingLevel_;
            Played played = tryChoice(held, 0, &spaceMatters, &takeOffs);
            if (played != Played::Won && canJump) {
                played = tryChoice(jump, 0);
            } else if (played != Played::Won && airborne) {
                // Space does nothing until the runner stands on its floor: where it never could
                // before the step's last frame, Space held through plays as the choice without.
                played = spaceMatters
                             ? tryChoice(jump | kSpaceThrough, 0)
                             : repeated(node, jump | kSpaceThrough, played, context, findings);
            }
            // A take-off in the step's later frames, where the ground ends or begins: the
            // edge of a gap or a block is seldom where a step starts.
            for (const std::uint8_t frame : takeOffs.frames) {
                if (played == Played::Won) {
                    break;
                }
                played = tryChoice(jump, frame);
            }
            if (played == Played::Won) {
                findings.win->node = i;
                return;
            }
        }
    }
}

// What became of the choice held with Space through, played as the one without: counted, and
// kept or dropped as that one.
StepPlayer::Played StepPlayer::repeated(const Node& node, std::uint8_t held, Played plain,
                                        const StepContext& context, StepFindings& findings) {
    RowTally& tally = findings.tally(node.runner.zpos);
    tally.tried += context.counted ? 1 : 0;
    if (plain == Played::Crashed) {
        tally.crashed += context.counted ? 1 : 0;
    } else if (plain == Played::Kept) {
        Candidate twin = findings.candidates.back();
        twin.held = held;
        twin.changes = node.changes + (held != parentKeys(node, context) ? 1 : 0);
        findings.candidates.push_back(twin);
    }
    return plain;
}

// Plays one held choice from the node (whose place key is `nodePlace`). With `spaceMatters`,
// notes whether the runner was at a whole height (where a floor may be under it) after a frame
// before the step's last, where Space held would have let it jump.
StepPlayer::Played StepPlayer::playChoice(const Node& node, std::uint64_t nodePlace,
                                          std::uint8_t held, int jumpAt, const StepContext& context,
                                          StepFindings& findings, bool* spaceMatters,
                                          TakeOffs* takeOffs) {
    sim_.restore(node.runner, context.frame);
    findings.tally(node.runner.zpos).tried += context.counted ? 1 : 0;
    const LevelRecord& level = sim_.level();
    const RunnerState& r = sim_.runner();
    bool touched = false;
    // The furthest row after any frame: a row grows with zpos, so the furthest zpos tells it.
    float furthestZ = 0;
    lastGround_ = -1;
    for (int f = 0; f < context.hold; ++f) {
        const Outcome outcome = sim_.step(stepKeys(held, jumpAt, f));
        ++findings.frames;
        furthestZ = f == 0 ? r.zpos : std::max(furthestZ, r.zpos);
        if (outcome == Outcome::Won) {
            findings.furthestRow = std::max(findings.furthestRow, tileRow(furthestZ));
            findings.win = StepWin{0, held, static_cast<std::uint8_t>(jumpAt), f + 1};
            return Played::Won;
        }
        const Footing foot = footing(level, fall_, r);
        if (outcome == Outcome::Crashed || foot.lost) {
            findings.furthestRow = std::max(findings.furthestRow, tileRow(furthestZ));
            findings.tally(node.runner.zpos).crashed += context.counted ? 1 : 0;
            if (!findings.crash || r.zpos > findings.crash->zpos) {
                findings.crash = crashAt(level, r);
            }
            return Played::Crashed;
        }
        touched = touched || !foot.inAir;
        if (spaceMatters != nullptr && f + 1 < context.hold && wholeHeight(r)) {
            *spaceMatters = true;
        }
        if (takeOffs != nullptr && takeOffs->wanted) {
            noteTakeOff(f, *takeOffs);
        }
    }
    findings.furthestRow = std::max(findings.furthestRow, tileRow(furthestZ));
    const StateKeys keys = keysOf(level, r, context.phases, sim_.frameTime());
    const std::optional<std::size_t> keptAt = context.reached->find(keys.place);
    // A slow run moves less than the rounding of its place in a step and rounds like the state
    // it came from: while it still moves, it walked on, it did not come back. (Keeping those
    // that came to a stop as well made the low-gravity levels at 40 ms several times slower.)
    const bool walkedOn = keys.place == nodePlace && r.zpos > node.runner.zpos && r.zspeed > 0;
    if (keptAt && *keptAt <= context.depth && !walkedOn) {
        return Played::Dropped;
    }
    const int changes = node.changes + (held != parentKeys(node, context) ? 1 : 0);
    const float rank = score(level, r);
    const float landing = score(level, r, true);
    findings.candidates.push_back(Candidate{r, node.step, held, static_cast<std::uint8_t>(jumpAt),
                                            keys.state, keys.place, stateKind(level, r), rank,
                                            landing, changes, touched});
    return Played::Kept;
}

// After frame `frame` of the plain choice: a jump in this frame would have started from the
// same floor, and it is the first frame on this ground or the last before the next.
void StepPlayer::noteTakeOff(int frame, TakeOffs& takeOffs) {
    const LevelRecord& level = sim_.level();
    const RunnerState& r = sim_.runner();
    if (!jumpMayStart(level, r)) {
        lastGround_ = -1;
        return;
    }
    const int ground = groundOf(aktchar(level, r));
    RunnerState next = r;
    next.zpos = single(r.zpos + static_cast<double>(sim_.frameTime()) * r.zspeed);
    const bool first = ground != lastGround_;
    const bool last = groundOf(aktchar(level, next)) != ground;
    lastGround_ = ground;
    if (frame > 0 && (first || last)) {
        takeOffs.frames.push_back(static_cast<std::uint8_t>(frame));
    }
}

HelperThread::HelperThread() : thread_([this] { loop(); }) {}

HelperThread::~HelperThread() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void HelperThread::start(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        job_ = std::move(job);
        busy_ = true;
    }
    changed_.notify_all();
}

void HelperThread::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
}

// Waits for a job until the owner ends; the owner waits for each job it started, and a job
// leaves soon on the search's cancel flag.
void HelperThread::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || job_; });
        if (ending_) {
            return;
        }
        std::function<void()> job = std::move(job_);
        job_ = nullptr;
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

StepExpander::StepExpander(const LevelRecord& level, int msPerFrame, int threads)
    : player_(level, msPerFrame) {
    if (threads > 1) {
        helperPlayer_.emplace(level, msPerFrame);
        helper_.emplace();
    }
}

void StepExpander::expand(const std::vector<Node>& beam, const StepContext& context,
                          std::size_t rows, StepFindings& findings) {
    findings.clear(rows);
    if (!helper_ || beam.size() < kSharedBeam) {
        player_.play(beam, 0, beam.size(), context, findings);
        return;
    }
    // Small stretches taken in turn by whichever thread is free, so that a thread the machine
    // holds back leaves its share to the other.
    const std::size_t chunks = (beam.size() + kChunkNodes - 1) / kChunkNodes;
    if (chunkFindings_.size() < chunks) {
        chunkFindings_.resize(chunks);
    }
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> firstWin{chunks};
    const auto work = [&](StepPlayer& player) {
        for (std::size_t c = next++; c < chunks && c < firstWin.load(); c = next++) {
            StepFindings& mine = chunkFindings_[c];
            mine.clear(rows);
            const std::size_t first = c * kChunkNodes;
            player.play(beam, first, std::min(beam.size(), first + kChunkNodes), context, mine);
            if (mine.win) {
                std::size_t won = firstWin.load();
                while (c < won && !firstWin.compare_exchange_weak(won, c)) {
                }
            }
        }
    };
    helper_->start([&] { work(*helperPlayer_); });
    work(player_);
    helper_->wait();
    // Every stretch up to the first win was played; those after it count for nothing.
    for (std::size_t c = 0; c < chunks && c <= firstWin.load(); ++c) {
        findings.append(chunkFindings_[c]);
    }
}

} // namespace tarvel::levelcheck
