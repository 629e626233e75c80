#include "replay/replay_timeline.h"

#include "replay/headless_playback.h"

#include <algorithm>

namespace tarvel {

namespace {

double apart(const ViewerSnapshot& earlier, const RunReport& later) {
    return later.gameTime.tenths() - earlier.run.report.gameTime.tenths();
}

template <typename String> std::size_t textBytes(const String& text) {
    return text.capacity() * sizeof(typename String::value_type);
}

} // namespace

// Opens the replay's next frame, then notes the run as that frame begins.
class TimelineRecorder : public FrameObserver {
  public:
    TimelineRecorder(ReplayTimeline& timeline, ReplayPlatform& player)
        : timeline_(timeline), player_(player) {}

    void attach(const Game& game) {
        game_ = &game;
        crashesBefore_ = game.rules().crashCount();
    }

    void frameStarts() override {
        player_.frameStarts();
        const RunReport& report = game_->report();
        note(report, game_->rules().crashCount() - crashesBefore_);
        const auto& snapshots = timeline_.snapshots_;
        if (snapshots.empty() || apart(snapshots.back(), report) >= timeline_.snapshotTenths_) {
            timeline_.keep({report.frames, game_->snapshot(), player_.position()});
        }
    }

    // The game time so far, and a crash when an explosion started in the frame just played
    // (crashes: the run's so far).
    void note(const RunReport& report, int crashes) {
        timeline_.tenths_.push_back(report.gameTime.tenths());
        if (crashes > crashes_) {
            timeline_.crashes_.push_back(report.frames - 1);
        }
        crashes_ = crashes;
    }

  private:
    ReplayTimeline& timeline_;
    ReplayPlatform& player_;
    const Game* game_ = nullptr;
    int crashesBefore_ = 0;
    int crashes_ = 0;
};

std::size_t ReplayTimeline::snapshotRoom(const Replay& replay) {
    return std::max(kMinSnapshotBytes, replay.answerBytes() / 4);
}

std::size_t ReplayTimeline::bytesOf(const ViewerSnapshot& snapshot) {
    const GameState& state = snapshot.run.state;
    std::size_t bytes = sizeof(ViewerSnapshot) + textBytes(state.typedkeys);
    for (const std::string& line : state.console.consolelines) {
        bytes += textBytes(line);
    }
    for (const std::string& lane : state.level.lines) {
        bytes += textBytes(lane);
    }
    return bytes;
}

void ReplayTimeline::keep(ViewerSnapshot snapshot) {
    // Swapped out: an emptied string keeps its room.
    for (std::string& lane : snapshot.run.state.level.lines) {
        std::string().swap(lane);
    }
    const std::size_t bytes = bytesOf(snapshot);
    // The first snapshot always stays: every jump back can start from it.
    while (!snapshots_.empty() && snapshotBytes_ + bytes > room_ && snapshots_.size() > 1) {
        std::size_t kept = 0;
        snapshotBytes_ = 0;
        for (std::size_t k = 0; k < snapshots_.size(); k += 2) {
            snapshotBytes_ += bytesOf(snapshots_[k]);
            snapshots_[kept++] = std::move(snapshots_[k]);
        }
        snapshots_.resize(kept);
        snapshotTenths_ *= 2;
    }
    if (!snapshots_.empty() && (snapshotBytes_ + bytes > room_ ||
                                apart(snapshots_.back(), snapshot.run.report) < snapshotTenths_)) {
        return;
    }
    snapshotBytes_ += bytes;
    snapshots_.push_back(std::move(snapshot));
}

RunSnapshot ReplayTimeline::run(const ViewerSnapshot& snapshot) const {
    RunSnapshot whole = snapshot.run;
    whole.state.level = level_;
    return whole;
}

ReplayTimeline::ReplayTimeline(const Replay& replay, const GameState& start)
    : ReplayTimeline(replay, start, snapshotRoom(replay)) {}

ReplayTimeline::ReplayTimeline(const Replay& replay, const GameState& start, std::size_t room)
    : level_(start.level), room_(room) {
    tenths_.reserve(replay.frameCount() + 1);
    GameState state = start;
    ReplayPlatform player(replay);
    TimelineRecorder recorder(*this, player);
    HeadlessRun run(state);
    run.onStart = [&recorder](const Game& game) { recorder.attach(game); };
    // The frame that ended the run (the win, Esc) is counted now, from the report: the run's
    // game is gone by then.
    const RunReport last = run.play(player, &recorder, replay.head.seed);
    recorder.note(last, last.crashes);
}

GameTime ReplayTimeline::timeAt(int played) const {
    return GameTime::fromTenths(tenths_[static_cast<std::size_t>(std::clamp(played, 0, frames()))]);
}

int ReplayTimeline::playedAt(GameTime time) const {
    // Searched in order: a recorded clock that went back makes the times fall for a frame.
    const auto at = std::find_if(tenths_.begin(), tenths_.end(),
                                 [&time](double tenths) { return tenths >= time.tenths(); });
    return std::min(static_cast<int>(at - tenths_.begin()), frames());
}

const ViewerSnapshot* ReplayTimeline::nearest(int played) const {
    const auto after = std::upper_bound(
        snapshots_.begin(), snapshots_.end(), played,
        [](int frame, const ViewerSnapshot& snapshot) { return frame < snapshot.played; });
    return after == snapshots_.begin() ? nullptr : &*(after - 1);
}

} // namespace tarvel
