#include "frontend/main_form.h"

#include "platform/folder_listing.h"

namespace tarvel {

MainForm::MainForm(SdlPlatform& platform, DisplayMode mode, StartOptions options)
    : platform_(platform), options_(std::move(options)) {
    state.mode = mode;
}

MainForm::~MainForm() {
    // The pointer mapping refers to the display.
    platform_.setPointerMapping({});
}

void MainForm::Form_Load() {
    state.settings.cheatmode = false;
    apppath = executableFolder();
    state.settings = RunSettings{};

    DisplayOptions displayOptions;
    displayOptions.windowed = options_.windowed;
    display_ = std::make_unique<GlDisplay>(state.mode, platform_, displayOptions);
    platform_.setPointerMapping(
        [display = display_.get()](int x, int y) { return display->windowToBackbuffer(x, y); });
    display_->showWindow();
    platform_.pumpMessages(state.typedkeys);

    display_->initdx();
    display_->init3d();

    sound_ = std::make_unique<SdlSound>(platform_);
    sound_->initsound();
    effects_ = std::make_unique<SoundEffects>(state.settings, *sound_);

    // StartMusic: the music-folder player is started here once it exists.

    loader_ = std::make_unique<LevelLoader>(state.level, state.console, platform_,
                                            options_.programName, apppath);
    game_ = std::make_unique<Game>(state, Services{platform_, *display_, *effects_, nullptr});

    const std::string& line = options_.commandLine;
    if (line.empty() || line == "/config") {
        // Until the start screen exists, an empty command line plays the first level once.
        loader_->loadlevel("Level 1");
        game_->spiel();
    } else {
        loader_->loadlevel(line);
        game_->spiel();
    }
    shutdown();
}

void MainForm::shutdown() {
    // Full screen left, window hidden, back buffer and device released.
    display_->release();
    // StopMusic: the music-folder player is stopped here once it exists.
    game_.reset();
    loader_.reset();
    effects_.reset();
    sound_.reset();
    platform_.setPointerMapping({});
    display_.reset();
}

} // namespace tarvel
