#pragma once
// The main form: owns the game's state and the machine's services, sets everything up in the
// order the game needs, runs what the command line asks for and shuts down.

#include "audio/sdl/sdl_sound.h"
#include "game/game.h"
#include "graphics/gl/gl_display.h"
#include "levels/catalogue.h"
#include "platform/sdl/sdl_platform.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tarvel {

struct StartOptions {
    std::string programName; // argv[0]
    std::string commandLine; // the arguments joined by blanks
    bool windowed = false;
};

class MainForm {
  public:
    MainForm(SdlPlatform& platform, DisplayMode mode, StartOptions options);
    ~MainForm();

    // The whole life of the game: set-up, the run (or the screens), shutdown.
    void Form_Load();

    GameState state;
    std::filesystem::path apppath;

  private:
    void shutdown();

    SdlPlatform& platform_;
    StartOptions options_;
    std::unique_ptr<GlDisplay> display_;
    std::unique_ptr<SdlSound> sound_;
    std::unique_ptr<SoundEffects> effects_;
    std::unique_ptr<LevelLoader> loader_;
    std::unique_ptr<Game> game_;
};

} // namespace tarvel
