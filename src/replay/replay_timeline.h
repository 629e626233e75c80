#pragma once
// What a replay viewer knows of a replay before it shows it, from one headless pass when the
// replay opens: the game time after every frame (for the bar and a jump to a time), the frames
// in which the runner crashed (the bar's marks), and a snapshot of the run's whole state every
// few seconds of game time (a step back or a jump plays headless from the nearest one). A run
// never changes its level, so the snapshots leave it out and the timeline keeps it once; and
// they take at most a share of the replay's own size, further apart on a long run.

#include "game/game.h"
#include "game/game_time.h"
#include "replay/replay_file.h"
#include "replay/replay_platform.h"

#include <cstddef>
#include <vector>

namespace tarvel {

// The run between two frames, with where the recording stood: a frame to go back to.
struct ViewerSnapshot {
    int played = 0;  // frames played before it
    RunSnapshot run; // its level left empty: it is the timeline's
    ReplayPlatform::Position at;
};

class ReplayTimeline {
  public:
    // Game time between two snapshots, in the game's tenths of a second, while they fit their
    // room; beyond it every other one goes and the rest are twice as far apart.
    static constexpr double kSnapshotTenths = 20;
    // The room of the snapshots: a quarter of the bytes the replay's answers take, and at
    // least this (some 700 snapshots, 25 minutes of game time).
    static constexpr std::size_t kMinSnapshotBytes = 4 * 1024 * 1024;
    static std::size_t snapshotRoom(const Replay& replay);

    // Plays the replay headless from `start`: the state a run of it starts from (its level
    // and run start already in place); `start` itself is left as it is. The snapshots take at
    // most `room` bytes.
    ReplayTimeline(const Replay& replay, const GameState& start);
    ReplayTimeline(const Replay& replay, const GameState& start, std::size_t room);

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
    // A snapshot's run whole, with the level put back: the state to restore.
    RunSnapshot run(const ViewerSnapshot& snapshot) const;
    // The game time between two snapshots now, and the bytes the snapshots take (their own
    // size and the text they hold), never more than the room.
    double snapshotTenths() const { return snapshotTenths_; }
    std::size_t snapshotBytes() const { return snapshotBytes_; }
    // What one snapshot takes.
    static std::size_t bytesOf(const ViewerSnapshot& snapshot);

  private:
    friend class TimelineRecorder;

    std::vector<double> tenths_; // after 0, 1, 2 ... frames
    std::vector<int> crashes_;
    std::vector<ViewerSnapshot> snapshots_;
    LevelRecord level_;
    std::size_t room_ = 0;
    double snapshotTenths_ = kSnapshotTenths;
    std::size_t snapshotBytes_ = 0;

    // Keeps a snapshot of the run, making room when the snapshots would grow past theirs.
    void keep(ViewerSnapshot snapshot);
};

} // namespace tarvel
