#pragma once
// The viewer's controls over a replay shown in the game's window. Space pauses and resumes;
// while paused, Right and Left step one frame forward and back; Up and Down change the pace
// through x1/4, x1/2, x1, x2, x4 (the sound effects play only at x1); Home goes back to the
// start; a click on the bar jumps to the time under the pointer; Esc leaves (the playback's
// own). Give it to the run as its frame observer, its drawing and its sound.
//
// It acts only as a frame begins: a pause waits there, and a step back or a jump restores the
// nearest earlier snapshot of the replay's timeline and plays on from it headless (drawing
// nothing, silent, without waiting for the recorded clock) to the frame before the one asked
// for, which is drawn. Nothing of this reaches the run: it plays every frame from the same
// state with the same recorded answers, so a replay watched without a touch plays as before.

#include "audio/sound_effects.h"
#include "graphics/forwarding_drawing.h"
#include "graphics/recording_drawing.h"
#include "replay/playback_platform.h"
#include "replay/replay_timeline.h"
#include "replay/viewer_bar.h"

#include <optional>
#include <vector>

namespace tarvel {

class ReplayViewer : public FrameObserver {
  public:
    // The paces, in quarters of the recorded one; the viewer starts at x1.
    static constexpr int kPaces[] = {1, 2, 4, 8, 16};
    // A pause looks at the keys this often.
    static constexpr int kPauseWaitMs = 10;

    // `display` and `sound` are the player's; `mode` the game state's display mode.
    ReplayViewer(const ReplayTimeline& timeline, PlaybackPlatform& playback, Platform& real,
                 Drawing& display, SoundBackend& sound, const DisplayMode& mode);

    // The run the viewer steers; before its first frame.
    void attach(Game& game) { game_ = &game; }
    Drawing& drawing() { return drawing_; }
    SoundBackend& sound() { return sound_; }

    // FrameObserver: opens the playback's frame, then acts on the viewer's keys.
    void frameStarts() override;

    // Frames played so far (at a pause, the picture shown is the last of them).
    int played() const;
    bool paused() const { return paused_; }
    int quarters() const { return kPaces[pace_]; }
    BarView barView() const;

  private:
    // Draws the bar on every picture the run shows.
    class BarDrawing : public ForwardingDrawing {
      public:
        BarDrawing(ReplayViewer& viewer, Drawing& display)
            : ForwardingDrawing(display), viewer_(viewer), display_(display) {
            nothing_.recording = false;
        }
        void show(bool shown);
        void flip() override;

      private:
        ReplayViewer& viewer_;
        Drawing& display_;
        RecordingDrawing nothing_;
        bool shown_ = true;
    };
    // The player's sound, let through only at x1 while frames are shown.
    class GatedSound : public SoundBackend {
      public:
        explicit GatedSound(SoundBackend& inner) : inner_(inner) {}
        void startVoice(int slot, int sound) override;
        bool open = true;

      private:
        SoundBackend& inner_;
    };

    // The viewer's keys and the pointer on the bar since the last look.
    void watch();
    bool tapped(int vk);
    void changePace(int by);
    // Goes to `position` frames played: true when the frame starting now goes on as another
    // one (played ahead hidden, or drawn as the one before the position).
    bool jumpTo(int position);
    // Frames drawn and heard, or played ahead.
    void show(bool shown);
    // One look of a pause: the picture redrawn when asked, a short sleep, the keys read.
    void pauseWait();

    const ReplayTimeline& timeline_;
    PlaybackPlatform& playback_;
    Platform& real_;
    const DisplayMode& mode_;
    BarDrawing drawing_;
    GatedSound sound_;
    Game* game_ = nullptr;
    std::vector<GameTime> crashTimes_;

    int pace_ = 2; // index in kPaces
    bool paused_ = false;
    bool shown_ = true;
    bool inFrame_ = false;     // between a frame's start and the next: its picture is being made
    bool redraw_ = false;      // the pause's picture needs the bar again
    std::optional<int> ahead_; // playing ahead to this position
    // What the viewer asked for since the last frame start.
    bool pauseKey_ = false;
    bool stepKey_ = false;
    std::optional<int> jump_;
    std::optional<double> hover_;
};

} // namespace tarvel
