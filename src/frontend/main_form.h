#pragma once
// The main form: owns the game's state and the machine's services, sets everything up in the
// order the game needs, runs what the command line asks for (the screens or one run of a named
// level) and shuts down.

#include "audio/music/bg_music.h"
#include "audio/sdl/sdl_sound.h"
#include "frontend/run_archive.h"
#include "frontend/screens/screens.h"
#include "game/game.h"
#include "graphics/gl/gl_display.h"
#include "graphics/run_drawing.h"
#include "levels/catalogue.h"
#include "levels/level_code.h"
#include "platform/sdl/sdl_platform.h"
#include "replay/ghost_track.h"
#include "replay/playback_platform.h"
#include "replay/recording_platform.h"
#include "replay/replay_viewer.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tarvel {

struct StartOptions {
    std::string programName; // argv[0]
    std::string commandLine; // the arguments joined by blanks
    bool windowed = false;   // a window instead of the full screen
    // Level files beyond those beside the program (the user's level folder).
    std::vector<std::filesystem::path> moreLevelFolders;
    // --replay: played instead of the screens (its level was found and matched already).
    std::optional<Replay> replay;
    // --code: the level of the code, played once instead of the screens.
    std::optional<CodedLevel> codedLevel;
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
    void playCodedLevel(const CodedLevel& level) override;
    void SelectMode(const DisplayMode& mode) override;
    std::optional<GameTime> bestTime(const std::string& levelName) override;
    bool playSolution(const std::string& levelName) override;
    bool playBest(const std::string& levelName) override;
    bool raceSolution() override;
    std::string takeRunNote() override;

    // Plays a replay of the loaded level in the window, neither recorded nor offered to the
    // records; the player's next run starts as if it had not been watched.
    PlaybackOutcome playReplay(const Replay& replay);
    // How the --replay playback went; empty before it or without one.
    const std::optional<PlaybackOutcome>& replayOutcome() const { return replayOutcome_; }

  private:
    // Graphics, sound, music and the run; false when a quit request came first.
    bool setUp();
    void shutdown();
    // Alt+Enter: the other of full screen and window, kept for the next start.
    void toggleWindow();
    // The scale the console chose, asked by the display at every flip; stored for the next
    // start when it changed.
    bool scaleChoice();
    // One run of the loaded level on the given platform (the recorder for a played run), with
    // the dissolve's random source seeded, beside a ghost when there is one; returns how it
    // went.
    RunReport playRun(Platform& platform, FrameObserver* frames, std::uint32_t seed,
                      RunWatcher* ghost = nullptr);
    // A played run, recorded and kept, beside the ghost of the given run when there is one; a
    // ghost switched on or off on the console is stored for the next start.
    void spielBeside(const std::optional<GhostTrack>& track);
    RunReport play(Game& run);
    // A played run has ended: its recording is complete; it is kept, and a win is offered to
    // the best times.
    void runEnded(Replay& replay, const RunReport& report);

    SdlPlatform& platform_;
    StartOptions options_;
    // The BgMusic control: created with the form, before Form_Load; it only reads the music
    // folder here.
    std::unique_ptr<BgMusic> music_;
    std::unique_ptr<GlDisplay> display_;
    std::unique_ptr<RunDrawing> runScreen_; // the runs drawn on the display
    std::unique_ptr<SdlSound> sound_;
    std::unique_ptr<SoundEffects> effects_;
    std::unique_ptr<LevelLoader> loader_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<Screens> screens_;
    // Every played run goes through the recorder; it keeps its room from run to run.
    std::unique_ptr<RecordingPlatform> recorder_;
    std::string levelName_; // the level last loaded, as it was asked for
    std::optional<PlaybackOutcome> replayOutcome_;
    // What the last run could not keep, for the level selection's small print.
    std::string runNote_;
    bool storedSharpScale_ = false;
    bool watching_ = false; // a replay plays: its scale is shown, never stored
    std::mt19937 seeds_{std::random_device{}()};
    RunArchive archive_;
    // The level selection asks every frame: each name's best time, read once after each run.
    std::map<std::string, std::optional<GameTime>> bestTimes_;
};

} // namespace tarvel
