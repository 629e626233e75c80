#pragma once
// The main form: owns the game's state and the machine's services, sets everything up in the
// order the game needs, runs what the command line asks for (the screens or one run of a named
// level) and shuts down.

#include "audio/music/bg_music.h"
#include "audio/sdl/sdl_sound.h"
#include "frontend/screens/screens.h"
#include "game/game.h"
#include "graphics/gl/gl_display.h"
#include "levels/catalogue.h"
#include "platform/sdl/sdl_platform.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarvel {

struct StartOptions {
    std::string programName; // argv[0]
    std::string commandLine; // the arguments joined by blanks
    bool windowed = false;
    // Level files beyond those beside the program (the user's level folder).
    std::vector<std::filesystem::path> moreLevelFolders;
};

class MainForm : public ScreenHost {
  public:
    MainForm(SdlPlatform& platform, DisplayMode mode, StartOptions options);
    ~MainForm() override;

    // The whole life of the game: set-up, the screens (or one run), shutdown.
    void Form_Load();

    GameState state;
    std::filesystem::path apppath;

    // ScreenHost
    bool dxDoEvents() override;
    void loadlevel(const std::string& titl) override;
    const std::vector<std::string>& levelnames() const override;
    void spiel() override;
    void SelectMode(const std::string& scrnmode) override;

  private:
    // Graphics, sound, music and the run; false when a quit request came first.
    bool setUp();
    void shutdown();

    SdlPlatform& platform_;
    StartOptions options_;
    // The BgMusic control: created with the form, before Form_Load; it only reads the music
    // folder here.
    std::unique_ptr<BgMusic> music_;
    std::unique_ptr<GlDisplay> display_;
    std::unique_ptr<SdlSound> sound_;
    std::unique_ptr<SoundEffects> effects_;
    std::unique_ptr<LevelLoader> loader_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<Screens> screens_;
};

} // namespace tarvel
