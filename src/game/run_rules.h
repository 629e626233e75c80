#pragma once
// The rules of a run, one step at a time: the frame clock, the forward move, the motion step
// with its keys and joystick, the tile effects, the crash and the explosion, the runner's
// animation, the win test and cheat mode. No drawing and no message pump: the run's frame
// (game/game.h) calls these steps in their order, and tests call them one by one.

#include "audio/sound_effects.h"
#include "common/geometry.h"
#include "game/game_state.h"
#include "platform/platform.h"

#include <cstdint>

namespace tarvel {

// What the rules carry from frame to frame besides the game state.
struct RulesMemory {
    std::int32_t lasttick = 0;
    std::int32_t joyx0 = 0;
    std::int32_t joyy0 = 0;
    Rect runnerCell;
    int crashCount = 0;
    friend bool operator==(const RulesMemory&, const RulesMemory&) = default;
};

class RunRules {
  public:
    RunRules(GameState& state, Platform& platform, SoundEffects& sound);

    // The frame's time step from the clock since the last step (0 while paused).
    void timeStep();
    // The time spent in a wait or a restart does not count towards the next frame.
    void resetFrameClock();
    // The runner moves on by frametime x zspeed.
    void forwardMove();

    // The runner at the start of the level: zpos 10, lane 4, standing on its floor, no speed
    // (yspeed and animtime keep their values).
    void startPosition();
    // The joystick's centre, taken at the run start: steering and speed read deflections
    // from it.
    void setJoystickCentre(std::int32_t x, std::int32_t y);

    // Cheat mode from the clipboard and the clock readings before the image reload and after
    // the mouse button was let go.
    void decideCheatmode(std::int32_t t0, std::int32_t t1);

    // The motion step: cheat keys, joystick, speed keys, jump, steering, sideways step,
    // vertical motion, joystick speed, tile effects.
    void motionStep();

    // The runner's animation frame for this frame (the sprite-sheet cell) and its clock.
    void runnerAnimation();
    // While exploding: the explosion frame and its clock; true when it has played once (the
    // caller then restarts the runner).
    bool explosionStep();
    // The sprite-sheet cell chosen by the last animation or explosion step.
    const Rect& runnerCell() const { return runnerCell_; }

    // The tile under the runner acts on it (it stands on the tile's floor).
    void floorEffect();
    // The runner is below the floor of the tile it is on: it ran into it.
    void frontalCollision();
    // The crash: the explosion starts (once).
    void tot();
    // Explosions started so far, for the run's report.
    int crashCount() const { return crashCount_; }
    // The runner has passed the end of lane 0.
    bool winTest() const;

    // The cheat modifier: Ctrl or joystick button 2 held, with cheat mode on. Ctrl is queried
    // either way, which uses up its pressed-since-query bit.
    bool cheatModifier();

    // What the next frame needs of the rules besides the game state, and putting it back.
    RulesMemory memory() const;
    void restore(const RulesMemory& memory);

  private:
    void cheatKeys();
    bool flyingRule();
    void steering();
    void verticalMotion();
    void clampZspeed();

    GameState& state_;
    Platform& platform_;
    SoundEffects& sound_;

    std::int32_t lasttick_ = 0;
    std::int32_t joyx0_ = 0; // joystick centre reference taken at the run start
    std::int32_t joyy0_ = 0;
    Rect runnerCell_;
    int crashCount_ = 0;
};

} // namespace tarvel
