#include "replay/ghost_track.h"

#include "replay/headless_playback.h"
#include "replay/replay_platform.h"

namespace tarvel {

namespace {

// Lets the replay open each frame, and notes each drawn frame of the run.
class TrackRecorder : public FrameObserver, public RunWatcher {
  public:
    explicit TrackRecorder(ReplayPlatform& player) : player_(player) {}

    void frameStarts() override { player_.frameStarts(); }

    const GhostView* frameDrawn(const RunnerState& runner, const Rect& cell) override {
        // The game time as the run's report sums it: this frame's step counted.
        tenths_ += static_cast<double>(runner.frametime);
        track.add(GhostFrame{tenths_, GhostFigure{runner.xpos, runner.ypos, runner.zpos, cell}});
        return nullptr;
    }

    GhostTrack track;

  private:
    ReplayPlatform& player_;
    double tenths_ = 0;
};

} // namespace

std::optional<GhostTrack> ghostTrackOf(const Replay& replay, const GameState& state) {
    const ReplayHead& head = replay.head;
    if (!head.won || head.levelHash != levelContentHash(state.level)) {
        return std::nullopt;
    }
    GameState played = state;
    applyRunStart(head.start, played);
    ReplayPlatform player(replay);
    TrackRecorder recorder(player);
    HeadlessRun run(played);
    const RunReport report = run.play(player, &recorder, head.seed, &recorder);
    if (!player.finish() || !sameOutcome(head, replay.frameCount(), report)) {
        return std::nullopt;
    }
    return std::move(recorder.track);
}

} // namespace tarvel
