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
    applyPlayerSettings();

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
    applyPlayerSettings();

    // The mixer is open now; the pump polls the player from here on. At volume 0 it opens
    // no file.
    music_->startMusic();

    loader_ = std::make_unique<LevelLoader>(state.level, options_.programName, apppath);
    loader_->moreLevelFolders = options_.moreLevelFolders;
    runScreen_ = std::make_unique<RunDrawing>(*display_);
    // The player's own runs say in their win picture what they earned.
    runScreen_->setWinWords([this](GameTime gameTime, bool cheat) {
        return winCaption(gameTime, loadedMedalTimes(), cheat);
    });
    game_ =
        std::make_unique<Game>(state, Services{platform_, *runScreen_, *effects_, music_.get()});
    recorder_ = std::make_unique<RecordingPlatform>(platform_);
    return !quitting();
}

bool MainForm::dxDoEvents() {
    return game_->dxDoEvents();
}

void MainForm::loadlevel(const std::string& titl) {
    if (titl.empty()) {
        // The catalogue is made anew: the level files may have changed.
        listed_.clear();
    }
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
    runScreen_->showTimer(timerShown_, archive_.best(levelName_, levelContentHash(state.level)));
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

RunReport MainForm::play(Game& run, bool ownKeys) {
    // The pad's face buttons and d-pad belong to the run now.
    const SdlPlatform::RunScope inRun(platform_, ownKeys);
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
    // The watcher's own timer, beside the best time of the player's own.
    screen.showTimer(timerShown_, archive_.best(replay.head.level, levelContentHash(state.level)));
    Game run(state, Services{playback, screen, sound, music_.get(), &viewer});
    run.random().seed(replay.head.seed);
    viewer.attach(run);
    PlaybackOutcome outcome;
    outcome.report = play(run, false);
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
    const std::optional<MedalTimes> medals = loadedMedalTimes();
    const Medal earned = medals && report.won ? medalOf(report.gameTime, *medals) : Medal::None;
    runNote_ =
        archive_.runEnded(replay, report, state.level.lines[0].size(), state.console, earned);
    listed_.clear();
}

std::optional<MedalTimes> MainForm::loadedMedalTimes() {
    const std::optional<LevelFigures> figures = figures_.figures(state.level).figures;
    return figures ? figures->medals : std::nullopt;
}

void MainForm::applyPlayerSettings() {
    const PlayerSettings stored;
    platform_.setKeyBindings(stored.keys());
    state.settings.colourAid = stored.colourAid();
    timerShown_ = stored.timer();
    music_->setVolume(stored.musicVolume());
    if (sound_) {
        sound_->setVolume(stored.effectsVolume());
    }
}

void MainForm::playerSettingsChanged() {
    applyPlayerSettings();
}

int MainForm::takePadButton() {
    return platform_.takePadButton();
}

std::string MainForm::takeRunNote() {
    return std::exchange(runNote_, {});
}

const MainForm::ListedLevel& MainForm::listedLevel(const std::string& levelName) {
    const auto known = listed_.find(levelName);
    if (known != listed_.end()) {
        return known->second;
    }
    // The level as it would load now, loaded beside the game's own, which stays as it is.
    ListedLevel listed{state.level, {}};
    LevelLoader loader(listed.level, options_.programName, apppath);
    loader.moreLevelFolders = options_.moreLevelFolders;
    loader.loadlevel(levelName);
    listed.records = archive_.records(levelName, levelContentHash(listed.level));
    return listed_[levelName] = std::move(listed);
}

std::optional<GameTime> MainForm::bestTime(const std::string& levelName) {
    return listedLevel(levelName).records.best;
}

LevelShowing MainForm::levelShowing(const std::string& levelName) {
    const ListedLevel& listed = listedLevel(levelName);
    const FiguresAnswer answer = figures_.figures(listed.level);
    return {answer.figures, answer.measuring, listed.records.medal};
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
