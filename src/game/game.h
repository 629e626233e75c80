#pragma once
// A run of one level: the frame loop with its time model, the runner's motion and controls,
// tile effects, crashes, the win, cheat mode and the message pump.

#include "audio/music_service.h"
#include "audio/sound_effects.h"
#include "common/display_mode.h"
#include "common/geometry.h"
#include "common/run_settings.h"
#include "common/runner_state.h"
#include "console/console.h"
#include "graphics/drawing.h"
#include "levels/level.h"
#include "platform/platform.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace tarvel {

// The game's state, owned by the main form: everything that lives longer than one frame.
struct GameState {
    DisplayMode mode;
    RunSettings settings;
    LevelRecord level;
    RunnerState runner;
    ConsoleState console;
    std::u32string typedkeys;   // typed characters not yet taken by the console
    std::int32_t cheattick = 0; // clock at the last start of the cheat sound
    JoystickReading joystick;   // the last joystick reading (kept when the query fails)
};

// The services a run reaches the machine through.
struct Services {
    Platform& platform;
    Drawing& drawing;
    SoundEffects& sound;
    MusicService* music = nullptr; // polled by the message pump when there is one
};

// The clipboard text that, with the mouse button held at the run start, turns cheat mode on.
inline constexpr std::string_view CheatPhrase = "Give Me Power!";

// Milliseconds from `earlier` to `later` on the 32-bit clock, right across its wrap-around.
std::int32_t clockDiff(std::int32_t later, std::int32_t earlier);

class Game {
  public:
    Game(GameState& state, Services services);

    // One run of the level in the record, until it is won, left with Escape or a level step
    // is requested.
    void spiel();

    // Processes window messages (typed characters go to typedkeys), polls the music and waits
    // out a lost display. True when the display had been lost and was restored.
    bool dxDoEvents();

    // Makes the key-state query forget old presses.
    void keystates();

    // The main form's key-press handler: one typed character into the buffer.
    void keyPress(char32_t character);

    GameState& state() { return state_; }

    // The random source of the dissolve (tests seed it).
    std::mt19937& random() { return random_; }

    // --- The pieces of a run, public for tools (a level checker), the benchmark and tests ---
    //
    // A tool plays a level without a display like this: set the level record, call
    // startPosition(), then logicFrame(frametime) once per frame with the keys it wants held
    // on its platform, until logicFrame reports the win or settings.levelstep is set.

    // The runner at the start of the level: zpos 10, lane 4, standing on its floor, no speed
    // (yspeed and animtime keep their values).
    void startPosition();

    // Cheat mode from the clipboard and the clock readings before the image reload and after
    // the mouse button was let go.
    void decideCheatmode(std::int32_t t0, std::int32_t t1);

    // The logic of one frame without drawing or pumping messages, with the given time step:
    // forward move, animation or explosion (a finished explosion puts the runner back at the
    // start without the dissolve), win test, motion step, console keys, level keys, typing and
    // slide. True when the level is won in this frame (nothing else of the frame is done then).
    // Allocates nothing while no characters are typed.
    bool logicFrame(float frametime);

    // The motion step: cheat keys, joystick, speed keys, jump, steering, sideways step,
    // vertical motion, joystick speed, tile effects.
    void motionStep();

    // The runner's animation frame for this frame (the sprite-sheet cell) and its clock.
    void runnerAnimation();

    // While exploding: the explosion frame and its clock; true when it has played once (the
    // caller then restarts the runner).
    bool explosionStep();

    // The tile under the runner acts on it (it stands on the tile's floor).
    void floorEffect();
    // The runner is below the floor of the tile it is on: it ran into it.
    void frontalCollision();
    // The crash: the explosion starts (once).
    void tot();
    // The runner back at the start, then the picture dissolves to black.
    void isdead();
    // The runner has passed the end of lane 0.
    bool winTest() const;
    // The win sound and the zoom into the background; levelstep 1 unless Escape cut it short.
    void winning();

    // The sprite-sheet cell chosen by the last animation or explosion step.
    const Rect& runnerCell() const { return runnerCell_; }

    // The cheat modifier: Ctrl or joystick button 2 held, with cheat mode on. Ctrl is queried
    // either way, which uses up its pressed-since-query bit.
    bool cheatModifier();

  private:
    // Frame steps; true when the run ends.
    bool frame();
    void runStart();
    void timeStep();
    void forwardMove();
    void animationStep(bool dissolve);
    void pauseKey();
    void consoleStep(bool draw);

    void cheatKeys();
    bool flyingRule();
    void dissolve();
    void pumpTyped();
    void steering();
    void clampZspeed();

    // The time spent in a wait or a restart does not count towards the next frame.
    void resetFrameClock();

    GameState& state_;
    Services services_;
    std::mt19937 random_;

    // Run-local
    std::int32_t lasttick_ = 0;
    std::int32_t joyx0_ = 0; // joystick centre reference taken at the run start
    std::int32_t joyy0_ = 0;
    Rect runnerCell_;
    std::u32string pumped_; // reused by the message pump
};

} // namespace tarvel
