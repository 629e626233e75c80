#include "frontend/main_form.h"

#include "audio/music/mixer_music.h"
#include "frontend/screens/load_report.h"
#include "frontend/start_options.h"
#include "platform/folder_listing.h"
#include "platform/stored_settings.h"
#include "replay/solutions.h"

#include <utility>

namespace tarvel {

MainForm::MainForm(SdlPlatform& platform, DisplayMode mode, StartOptions options)
    : platform_(platform), options_(std::move(options)),
      music_(std::make_unique<BgMusic>(MusicSettings(), makeMixerMusic())) {
    state.mode = mode;
}

MainForm::~MainForm() {
    // The pointer mapping and the window toggle refer to the display.
    platform_.setPointerMapping({});
    platform_.setWindowToggle({});
}

void MainForm::Form_Load() {
    state.settings.cheatmode = false;
    apppath = executableFolder();
    state.settings = RunSettings{};
    storedSharpScale_ = DisplayModeSettings().sharpScale();
    state.settings.sharpscale = storedSharpScale_;
    state.settings.ghost = GhostSettings().shown();

    DisplayOptions displayOptions;
    displayOptions.windowed = options_.windowed;
    displayOptions.sharpScale = storedSharpScale_;
    display_ = std::make_unique<GlDisplay>(state.mode, platform_, displayOptions);
    platform_.setPointerMapping(
        [display = display_.get()](int x, int y) { return display->windowToBackbuffer(x, y); });
    platform_.setWindowToggle([this] { toggleWindow(); });
    display_->setScaleChoice([this] { return scaleChoice(); });
    display_->showWindow();
    platform_.pumpMessages(state.typedkeys);

    if (setUp()) {
        // Exact here: "/CONFIG" brought up the dialog but names a level now.
        const std::string& line = options_.commandLine;
        if (options_.replay) {
            loadlevel("");
            loadlevel(options_.replay->head.level);
            replayOutcome_ = playReplay(*options_.replay);
        } else if (options_.codedLevel) {
            playCodedLevel(*options_.codedLevel);
        } else if (showsStartScreen(line)) {
            screens_ = std::make_unique<Screens>(state, platform_, *display_, *effects_,
                                                 DisplayModeSettings(), *this);
            screens_->mainscreen();
        } else {
            loadlevel(line);
            spiel();
        }
    }
    shutdown();
}

bool MainForm::setUp() {
    // A quit request (SIGTERM, the window closed) while setting up skips what is left of it:
    // the steps take long enough on a slow machine for the player to give up waiting.
    const auto quitting = [this] { return platform_.quitRequested(); };
    if (quitting()) {
        return false;
    }
    display_->initdx();
    if (quitting()) {
        return false;
    }
    display_->init3d();
    if (quitting()) {
        return false;
    }
    sound_ = std::make_unique<SdlSound>(platform_);
    sound_->initsound();
    effects_ = std::make_unique<SoundEffects>(state.settings, *sound_);

    // The mixer is open now; the pump polls the player from here on.
    music_->startMusic();

    loader_ = std::make_unique<LevelLoader>(state.level, options_.programName, apppath);
    loader_->moreLevelFolders = options_.moreLevelFolders;
    runScreen_ = std::make_unique<RunDrawing>(*display_);
    game_ =
        std::make_unique<Game>(state, Services{platform_, *runScreen_, *effects_, music_.get()});
    recorder_ = std::make_unique<RecordingPlatform>(platform_);
    return !quitting();
}

bool MainForm::dxDoEvents() {
    return game_->dxDoEvents();
}

void MainForm::loadlevel(const std::string& titl) {
    levelName_ = titl;
    reportLoad(loader_->loadlevel(titl), state.console, platform_);
}

const std::vector<std::string>& MainForm::levelnames() const {
    return loader_->levelnames();
}

void MainForm::spiel() {
    std::optional<GhostTrack> track;
    if (state.settings.ghost) {
        if (const auto best = archive_.bestRun(levelName_, levelContentHash(state.level))) {
            track = ghostTrackOf(*best, state);
        }
    }
    spielBeside(track);
}

void MainForm::playCodedLevel(const CodedLevel& level) {
    // The whole level comes with the code: nothing of the level before it is kept, and its
    // best times and replays go by its name and content like any level's.
    levelName_ = level.name;
    state.level = level.record;
    spiel();
}

bool MainForm::raceSolution() {
    const auto solution = solutionReplay(levelName_, state.level);
    if (!solution) {
        return false;
    }
    // Asked for by the player: shown even when ghosts are switched off, without touching the
    // choice; a "ghost=" typed during the race is the player's new choice, and is kept.
    state.settings.raceghost = true;
    spielBeside(ghostTrackOf(*solution, state));
    state.settings.raceghost = false;
    return true;
}

void MainForm::spielBeside(const std::optional<GhostTrack>& track) {
    recorder_->replay().clear();
    const std::uint32_t seed = seeds_();
    const RunStart start = runStartOf(state);
    std::optional<Ghost> ghost;
    if (track) {
        ghost.emplace(*track, state.level.lines[0].size());
    }
    const bool ghostShown = state.settings.ghost;
    const RunReport report = playRun(*recorder_, recorder_.get(), seed, ghost ? &*ghost : nullptr);
    if (state.settings.ghost != ghostShown) {
        GhostSettings().setShown(state.settings.ghost);
    }
    Replay& replay = recorder_->replay();
    replay.head = recordedHead(levelName_, state.level, report, seed, start);
    runEnded(replay, report);
}

RunReport MainForm::playRun(Platform& platform, FrameObserver* frames, std::uint32_t seed,
                            RunWatcher* ghost) {
    // A run of its own over the same state: the long-lived game pumps messages for the
    // screens, this one reads its platform.
    Game run(state, Services{platform, *runScreen_, *effects_, music_.get(), frames, ghost});
    run.random().seed(seed);
    return play(run);
}

RunReport MainForm::play(Game& run) {
    // The pad's face buttons and d-pad belong to the run now.
    const SdlPlatform::RunScope inRun(platform_);
    try {
        run.spiel();
    } catch (const ProcessExit&) {
        // Only a played-back run throws this: the recorded run ended the program there.
    }
    return run.report();
}

PlaybackOutcome MainForm::playReplay(const Replay& replay) {
    const RunStart own = runStartOf(state);
    // A watched run may type scale= in its console: that shows while it plays, and the
    // player's own choice, stored and live, stays as it was.
    const bool sharpscale = state.settings.sharpscale;
    struct Watching {
        bool& flag;
        explicit Watching(bool& f) : flag(f) { flag = true; }
        ~Watching() { flag = false; }
        Watching(const Watching&) = delete;
        Watching& operator=(const Watching&) = delete;
    } watching(watching_);
    applyRunStart(replay.head.start, state);
    const ReplayTimeline timeline(replay, state);
    PlaybackPlatform playback(replay, platform_);
    ReplayViewer viewer(timeline, playback, platform_, *display_, *sound_, state.mode);
    SoundEffects sound(state.settings, viewer.sound());
    RunDrawing screen(viewer.drawing());
    Game run(state, Services{playback, screen, sound, music_.get(), &viewer});
    run.random().seed(replay.head.seed);
    viewer.attach(run);
    PlaybackOutcome outcome;
    outcome.report = play(run);
    outcome.end = playback.finish();
    outcome.divergence = playback.divergence();
    outcome.gap = playback.gap();
    applyRunStart(own, state);
    state.settings.sharpscale = sharpscale;
    return outcome;
}

bool MainForm::playSolution(const std::string& levelName) {
    // Loaded without a word on the console: watching leaves no trace in the player's game.
    loader_->loadlevel(levelName);
    const auto solution = solutionReplay(levelName, state.level);
    if (solution) {
        playReplay(*solution);
    }
    return solution.has_value();
}

bool MainForm::playBest(const std::string& levelName) {
    loader_->loadlevel(levelName);
    const auto best = archive_.bestRun(levelName, levelContentHash(state.level));
    if (best) {
        playReplay(*best);
    }
    return best.has_value();
}

void MainForm::runEnded(Replay& replay, const RunReport& report) {
    runNote_ = archive_.runEnded(replay, report, state.level.lines[0].size(), state.console);
    bestTimes_.clear();
}

std::string MainForm::takeRunNote() {
    return std::exchange(runNote_, {});
}

std::optional<GameTime> MainForm::bestTime(const std::string& levelName) {
    const auto known = bestTimes_.find(levelName);
    if (known != bestTimes_.end()) {
        return known->second;
    }
    // The level as it would load now, loaded beside the game's own, which stays as it is.
    LevelRecord level = state.level;
    LevelLoader loader(level, options_.programName, apppath);
    loader.moreLevelFolders = options_.moreLevelFolders;
    loader.loadlevel(levelName);
    return bestTimes_[levelName] = archive_.best(levelName, levelContentHash(level));
}

void MainForm::SelectMode(const DisplayMode& mode) {
    // The display says which mode it now shows; the game's state keeps it.
    if (const auto shown = display_->SelectMode(mode)) {
        state.mode = *shown;
    }
}

void MainForm::toggleWindow() {
    const bool windowed = !display_->windowed();
    display_->setWindowed(windowed);
    DisplayModeSettings().setWindowed(windowed);
}

bool MainForm::scaleChoice() {
    if (watching_) {
        return state.settings.sharpscale;
    }
    if (state.settings.sharpscale != storedSharpScale_) {
        storedSharpScale_ = state.settings.sharpscale;
        DisplayModeSettings().setSharpScale(storedSharpScale_);
    }
    return storedSharpScale_;
}

void MainForm::shutdown() {
    // Full screen left, window hidden, back buffer and device released.
    display_->release();
    // Before the sound closes the mixer the music stream runs on.
    music_->StopMusic();
    screens_.reset();
    game_.reset();
    loader_.reset();
    effects_.reset();
    sound_.reset();
    platform_.setPointerMapping({});
    platform_.setWindowToggle({});
    display_.reset();
}

} // namespace tarvel
