#include "replay/replay_timeline.h"

#include "replay/headless_playback.h"

#include <algorithm>

namespace tarvel {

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
        const double tenths = report.gameTime.tenths();
        auto& snapshots = timeline_.snapshots_;
        if (snapshots.empty() || tenths - snapshots.back().run.report.gameTime.tenths() >=
                                     ReplayTimeline::kSnapshotTenths) {
            snapshots.push_back({report.frames, game_->snapshot(), player_.position()});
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

ReplayTimeline::ReplayTimeline(const Replay& replay, const GameState& start) {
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
