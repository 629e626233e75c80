#pragma once
// A run of one level: the frame loop with its time model, the dissolve after a crash, the win
// picture and the message pump. The rules it applies frame by frame are game/run_rules.h.

#include "audio/music_service.h"
#include "audio/sound_effects.h"
#include "game/game_state.h"
#include "game/game_time.h"
#include "game/ghost.h"
#include "game/run_rules.h"
#include "game/run_screen.h"
#include "platform/frame_observer.h"
#include "platform/platform.h"

#include <random>
#include <string>

namespace tarvel {

// The services a run reaches the machine through.
struct Services {
    Platform& platform;
    RunScreen& screen; // what a played run shows
    SoundEffects& sound;
    MusicService* music = nullptr;   // polled by the message pump when there is one
    FrameObserver* frames = nullptr; // told when each frame begins, when there is one
    // Told of each drawn frame, when there is one; draws its ghost (never read by the rules).
    RunWatcher* watcher = nullptr;
};

// How a played run went, for its replay and the best times. Only counted, never read back by
// the run.
struct RunReport {
    bool won = false;
    int frames = 0;     // frames played, the winning one included
    int crashes = 0;    // explosions started
    bool cheat = false; // cheat mode was on at some time
    // The sum of the frames' time steps: crashes count, the dissolve and the win picture not.
    GameTime gameTime;
    friend bool operator==(const RunReport&, const RunReport&) = default;
};

// The whole state a run's next frame depends on, taken between two frames: the game state, the
// rules' memory (the frame clock among it), the random source and the report so far.
struct RunSnapshot {
    GameState state;
    RulesMemory rules;
    std::mt19937 random;
    RunReport report;
    friend bool operator==(const RunSnapshot&, const RunSnapshot&) = default;
};

class Game {
  public:
    Game(GameState& state, Services services);

    // One run of the level in the record, until it is won, left with Escape or a level step
    // is requested.
    void spiel();

    // How the last played run went (spiel() starts it afresh).
    const RunReport& report() const { return report_; }

    // Processes window messages (typed characters go to typedkeys), polls the music and waits
    // out a lost display. True when the display had been lost and was restored.
    bool dxDoEvents();

    // Makes the key-state query forget old presses.
    void keystates();

    // One typed character into the buffer, for the console.
    void keyPress(char32_t character);

    GameState& state() { return state_; }

    // The random source of the dissolve (tests seed it).
    std::mt19937& random() { return random_; }

    // --- A headless run, for tools (the level checker) and the benchmark ---
    //
    // A tool plays a level without a display like this: set the level record, call
    // logicStart(), then logicFrame(frametime) once per frame with the keys it wants held on
    // its platform, until logicFrame reports the win or settings.levelstep is set.

    // The runner at the start of the level (yspeed and animtime keep their values).
    void logicStart();

    // The run's frame without drawing or pumping messages, with the given time step (a
    // finished explosion puts the runner back at the start without the dissolve). True when
    // the level is won in this frame (nothing else of the frame is done then). Allocates
    // nothing while no characters are typed.
    bool logicFrame(float frametime);

    // The rules as the last frame left them (the runner's sprite cell, the win test).
    const RunRules& rules() const { return rules_; }

    // --- Between two frames (a replay viewer going back and forth) ---
    //
    // Everything the next frame depends on; restored at the start of a frame (from the frame
    // observer), the frame goes on as the one after the snapshot.
    RunSnapshot snapshot() const;
    void restore(const RunSnapshot& snapshot);

  private:
    // What a frame does besides the rules. A played run takes its time step from the clock,
    // draws, and lets the player pause, leave and type; a headless run is handed its time
    // step and does none of that, so that a tool plays exactly the rules and nothing else.
    struct FrameMode {
        bool timeFromClock; // else the time step is handed to the frame
        // The scene, the overlays and the console, the flip, the dissolve after a crash and
        // the win's sound and zoom.
        bool draw;
        // The message pump, the Pause key, Escape and the quit request, and the key-state
        // sweep at the frame's end.
        bool pump;
    };
    static constexpr FrameMode kPlayed{.timeFromClock = true, .draw = true, .pump = true};
    static constexpr FrameMode kHeadless{.timeFromClock = false, .draw = false, .pump = false};
    enum class FrameEnd { Running, Won, Left };

    // One frame of the run, in the one order both kinds of run share. The mode is fixed at
    // compile time, so that the headless frame carries no tests for what it leaves out.
    template <FrameMode mode> FrameEnd frame(float frametime);
    // The frame's steps: its start (the frame observer, the time step, the forward move and the
    // runner's sprite), the runner's motion, and its keys and console (the frame rate drawn
    // among them).
    template <FrameMode mode> void frameStart(float frametime);
    void moveRunner();
    template <FrameMode mode> void keysStep();
    void runStart();
    void animationStep(bool dissolve);
    // The ghost shown in this drawn frame; none without one or while switched off.
    const GhostView* ghostOfFrame();
    void pauseKey();
    void consoleStep(bool draw);
    // The end of a played frame: messages, Escape and the quit request. True when the player
    // leaves the run.
    bool playerLeaves();

    void dissolve();
    // The win sound and the zoom into the background; levelstep 1 unless Escape cut it short.
    void winning();
    void pumpTyped();

    GameState& state_;
    Services services_;
    std::mt19937 random_;

    RunRules rules_;
    RunReport report_;
    std::u32string pumped_; // reused by the message pump
};

} // namespace tarvel
