#pragma once
// A replay played without a display or sound, through the run's own frame sequence: what the
// level checker's --verify and the tests of recorded runs use. The caller puts the replay's
// level into the state first (and checks its content hash); the run starts from the head's
// run start.

#include "audio/sound_effects.h"
#include "game/game.h"
#include "graphics/recording_drawing.h"
#include "graphics/run_drawing.h"
#include "replay/replay_file.h"

#include <functional>
#include <string>
#include <vector>

namespace tarvel {

// A played run without a display or sound: the drawing records nothing (a script may hook
// its flips), the sounds go nowhere.
class HeadlessRun {
  public:
    explicit HeadlessRun(GameState& state);
    // One run of the level in the state on this platform, the dissolve seeded; a run that
    // ends the program (a console command) ends there. A watcher is told of its drawn frames.
    RunReport play(Platform& platform, FrameObserver* frames, std::uint32_t seed,
                   RunWatcher* watcher = nullptr);

    RecordingDrawing drawing;
    // Called with the run's game before its first frame (a frame observer that reads it).
    std::function<void(const Game&)> onStart;

  private:
    GameState& state_;
    RunDrawing screen_{drawing};
    SilentBackend backend_;
    SoundEffects sound_;
};

// Where the runner was after a number of frames, and how fast it went.
struct RunSample {
    int frame = 0; // frames played before it
    float zpos = 0, xpos = 0, ypos = 0;
    float zspeed = 0, xspeed = 0, yspeed = 0;
};

struct HeadlessPlayback {
    RunReport report;
    // The run asked exactly what the replay holds, to its end.
    bool asRecorded = false;
    // Where the run left the recording, one line; empty when it did not.
    std::string divergence;
    // The runner after 0, sampleEvery, 2 x sampleEvery ... frames, and last as the run ended.
    std::vector<RunSample> samples;
};

HeadlessPlayback playHeadless(const Replay& replay, GameState& state, int sampleEvery = 100);

// True when the run ended as the replay's head says: won or left, its frames, its game time in
// whole milliseconds, its crashes and whether cheat mode was on.
bool sameOutcome(const ReplayHead& head, std::size_t frames, const RunReport& report);

// "won, 412 frames, 0:04,12, 1 crash, no cheat": a run's outcome in one line.
std::string outcomeText(const RunReport& report);

// "f100 z=123.456 x=4 y=0.25 vz=1 vx=0 vy=-0.5": a sample in one line; each number is the
// shortest text that reads back to the same float.
std::string sampleText(const RunSample& sample);

} // namespace tarvel
