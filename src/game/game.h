#pragma once
// A run of one level: the frame loop with its time model, the runner's motion and controls,
// tile effects, crashes, the win, cheat mode and the message pump.

#include "audio/music_service.h"
#include "audio/sound_effects.h"
#include "common/display_mode.h"
#include "common/run_settings.h"
#include "common/runner_state.h"
#include "console/console.h"
#include "graphics/drawing.h"
#include "levels/level.h"
#include "platform/platform.h"

#include <cstdint>
#include <random>
#include <string>

namespace tarvel {

// The game's state, owned by the main form: everything that lives longer than one frame.
struct GameState {
    DisplayMode mode;
    RunSettings settings;
    LevelRecord level;
    RunnerState runner;
    ConsoleState console;
    std::u32string typedkeys;    // typed characters not yet taken by the console
    std::int32_t cheattick = 0;  // clock at the last start of the cheat sound
    JoystickReading joystick;    // the last joystick reading (kept when the query fails)
};

// The services a run reaches the machine through.
struct Services {
    Platform& platform;
    Drawing& drawing;
    SoundEffects& sound;
    MusicService* music = nullptr; // polled by the message pump when there is one
};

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

private:
    GameState& state_;
    Services services_;
    std::mt19937 random_;
};

} // namespace tarvel
