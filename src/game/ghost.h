#pragma once
// The ghost: the best run of a level shown beside the runner, where it was at the same game
// time, and the gap to it at each tenth of the track. Its places are a table of game time ->
// place, taken from the best run's drawn frames (replay/ghost_track.h plays it headless once);
// the live run only reads its own runner and frame time to look them up. Nothing here feeds
// back into the run: no rule, no recorded answer and no random number depends on a ghost.

#include "common/geometry.h"
#include "common/runner_state.h"
#include "game/ghost_view.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarvel {

// The runner of a played frame as drawn, and the game time of that frame (the frame's own
// time step counted).
struct GhostFrame {
    double tenths = 0;
    GhostFigure figure;
};

// A run's drawn frames in time order.
class GhostTrack {
  public:
    void add(const GhostFrame& frame) { frames_.push_back(frame); }
    bool empty() const { return frames_.empty(); }
    const std::vector<GhostFrame>& frames() const { return frames_; }
    // The game time of the last frame: the run's finish for a won run.
    double finish() const { return frames_.empty() ? 0 : frames_.back().tenths; }

    // Where the run was at a game time: between two frames the place in between, in
    // proportion to the time (the sprite cell of the earlier one); across a restart after a
    // crash the place before it until the restart's frame. Before the first frame the first,
    // after the last the last.
    GhostFigure at(double tenths) const;

    // The game time at which the run passed zpos for the last time (the pass it went on from
    // to the finish), in proportion between the frames on either side; none when it never did.
    std::optional<double> lastPassing(double zpos) const;

  private:
    std::vector<GhostFrame> frames_;
};

// Told of each drawn frame of a played run (a run's winning frame counts: its scene is begun):
// the runner as drawn and its sprite cell. What it answers is drawn with the frame; nothing of
// it reaches the run's rules.
class RunWatcher {
  public:
    virtual ~RunWatcher() = default;
    // The ghost to draw in this frame, or none.
    virtual const GhostView* frameDrawn(const RunnerState& runner, const Rect& cell) = 0;
};

// The ghost of one run: its clock follows the run's frame times (the game time, as the run's
// report sums it), its place is the track's at that time.
class Ghost : public RunWatcher {
  public:
    // How long the gap stays in sight after a tenth of the track is passed.
    static constexpr double kGapTenths = 20;

    // trackLength: the rows of lane 0 (the tenths of the track are measured on it).
    Ghost(GhostTrack track, std::size_t trackLength);

    const GhostView* frameDrawn(const RunnerState& runner, const Rect& cell) override;

    // The game time of the live run so far.
    double tenths() const { return tenths_; }
    const GhostTrack& track() const { return track_; }

  private:
    // The gap when the runner has just passed a tenth of the track in this frame.
    void passTenths(double fromZ, double toZ, double frameTenths);

    GhostTrack track_;
    // The best run's game time at the end of each of the track's first nine tenths (none when
    // it never got there).
    std::vector<std::optional<double>> tenthTimes_;
    std::vector<double> tenthZ_;
    double tenths_ = 0;
    std::optional<double> lastZ_;
    double gapUntil_ = -1;
    GhostView view_;
};

// "−0,31" for a run 0.31 s ahead, "+0,52" behind, "±0,00" level: a gap in tenths of a second,
// rounded to hundredths of a second (halves to even).
std::string gapText(double gapTenths);

} // namespace tarvel
