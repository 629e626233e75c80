#pragma once
// What a replay viewer knows of a replay before it shows it, from one headless pass when the
// replay opens: the game time after every frame (for the bar and a jump to a time), the frames
// in which the runner crashed (the bar's marks), and a snapshot of the run's whole state every
// few seconds of game time (a step back or a jump plays headless from the nearest one).

#include "game/game.h"
#include "game/game_time.h"
#include "replay/replay_file.h"
#include "replay/replay_platform.h"

#include <vector>

namespace tarvel {

// The run between two frames, with where the recording stood: a frame to go back to.
struct ViewerSnapshot {
    int played = 0; // frames played before it
    RunSnapshot run;
    ReplayPlatform::Position at;
};

class ReplayTimeline {
  public:
    // Game time between two snapshots, in the game's tenths of a second.
    static constexpr double kSnapshotTenths = 20;

    // Plays the replay headless from `start`: the state a run of it starts from (its level
    // and run start already in place); `start` itself is left as it is.
    ReplayTimeline(const Replay& replay, const GameState& start);

    // Frames of the whole run.
    int frames() const { return static_cast<int>(tenths_.size()) - 1; }
    // The game time after `played` frames (clamped to the run).
    GameTime timeAt(int played) const;
    GameTime total() const { return timeAt(frames()); }
    // The fewest frames played that reach `time` (the whole run for a time beyond its end).
    int playedAt(GameTime time) const;
    // The frames (counted from 0) in which an explosion started.
    const std::vector<int>& crashFrames() const { return crashes_; }
    // The last snapshot taken at or before `played` frames (the first is at 0; none only for
    // a replay whose run never began a frame).
    const ViewerSnapshot* nearest(int played) const;
    const std::vector<ViewerSnapshot>& snapshots() const { return snapshots_; }

  private:
    friend class TimelineRecorder;

    std::vector<double> tenths_; // after 0, 1, 2 ... frames
    std::vector<int> crashes_;
    std::vector<ViewerSnapshot> snapshots_;
};

} // namespace tarvel
