#pragma once
// The game's own run logic, driven frame by frame without a display: a Game on a scripted
// platform and a drawing that records nothing. Frame 1 of a run has the time step 0, as in a
// real run, where the clock has not moved between the run's start and its first frame; every
// later frame has the chosen frame time.

#include "audio/sound_effects.h"
#include "game/game.h"
#include "levels/level.h"
#include "platform/scripted_platform.h"

#include <cstdint>

namespace tarvel::levelcheck {

enum class Outcome { Running, Won, Crashed };

class Simulator {
  public:
    Simulator(const LevelRecord& level, int msPerFrame);
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // The runner at the start of the level, before frame 1.
    void restart();
    // Puts the runner back to a state taken after `frame` frames.
    void restore(const RunnerState& runner, int frame);

    // One frame with these keys (replay/key_runs.h bits) held.
    Outcome step(std::uint8_t held);

    const RunnerState& runner() const { return state_.runner; }
    const LevelRecord& level() const { return state_.level; }
    int frame() const { return frame_; }
    int msPerFrame() const { return msPerFrame_; }
    // The time step of every frame after the first, in tenths of a second.
    float frameTime() const { return frametime_; }
    // Standing on its floor in a level that allows jumping: Space would start a jump.
    bool canJump() const;

  private:
    void setKeys(std::uint8_t held);

    int msPerFrame_;
    float frametime_;
    int frame_ = 0;
    std::uint8_t lastHeld_ = 0; // the keys the table holds down, none of them pressed
    GameState state_;
    ScriptedPlatform platform_;
    BlankRunScreen screen_; // the checker plays headless frames only
    SilentBackend backend_;
    SoundEffects sound_;
    Game game_;
};

} // namespace tarvel::levelcheck
