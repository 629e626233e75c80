// The run: its start, the frame loop with its time model, the pause key, the message pump and
// the key-state reset.

#include "common/numeric.h"
#include "game/game.h"
#include "game/level_keys.h"
#include "levels/track.h"
#include "platform/key_codes.h"

#include <cstdint>

namespace tarvel {

namespace {

// A held Pause key is waited out by asking again; after this many asks the wait sleeps a
// millisecond between them instead of spinning the processor.
constexpr int kPauseSpinsBeforeSleep = 1000;

} // namespace

Game::Game(GameState& state, Services services)
    : state_(state), services_(services), rules_(state, services.platform, services.sound) {
    // Room for a burst of typing, so the pump does not allocate in a normal frame.
    pumped_.reserve(64);
}

void Game::spiel() {
    report_ = RunReport{};
    runStart();
    report_.cheat = state_.settings.cheatmode;
    const int crashesBefore = rules_.crashCount();
    FrameEnd end = FrameEnd::Running;
    while (end == FrameEnd::Running) {
        end = frame<kPlayed>(0);
        ++report_.frames;
        report_.gameTime.addFrame(state_.runner.frametime);
        report_.cheat = report_.cheat || state_.settings.cheatmode;
    }
    report_.crashes = rules_.crashCount() - crashesBefore;
    report_.won = end == FrameEnd::Won;
}

void Game::runStart() {
    RunnerState& r = state_.runner;
    Platform& platform = services_.platform;

    r.crashed = false;
    state_.settings.levelstep = 0;
    const std::int32_t t0 = platform.msclock();
    services_.screen.makePictures();

    // A click that started the run must be let go first; holding it is part of the cheat.
    for (;;) {
        dxDoEvents();
        if (platform.keyState(vk::LeftButton) == 0 || platform.quitRequested()) {
            break;
        }
        platform.sleepMs(1);
    }
    const std::int32_t t1 = platform.msclock();
    rules_.decideCheatmode(t0, t1);

    platform.readJoystick(state_.joystick);
    rules_.setJoystickCentre(state_.joystick.x, state_.joystick.y);

    keystates();
    rules_.resetFrameClock();
    services_.screen.runStarts();
    rules_.startPosition();
}

void Game::logicStart() {
    rules_.startPosition();
}

bool Game::logicFrame(float frametime) {
    return frame<kHeadless>(frametime) == FrameEnd::Won;
}

namespace {

const GhostFigure* figureOf(const GhostView* ghost) {
    return ghost != nullptr ? &ghost->figure : nullptr;
}

} // namespace

template <Game::FrameMode mode> Game::FrameEnd Game::frame(float frametime) {
    RunScreen& screen = services_.screen;
    frameStart<mode>(frametime);
    const GhostView* ghost = nullptr;
    if constexpr (mode.draw) {
        ghost = ghostOfFrame();
        screen.beginScene(state_, rules_.runnerCell(), figureOf(ghost));
    }
    // Tested before this frame's motion: the frame that crosses the end moves no further.
    if (rules_.winTest()) {
        // A headless run's caller decides what a win leads to.
        if constexpr (mode.draw) {
            screen.endScene();
            winning();
        }
        return FrameEnd::Won;
    }
    if constexpr (mode.draw) {
        screen.drawTrack(state_, figureOf(ghost));
    }
    moveRunner();
    if constexpr (mode.draw) {
        screen.drawOverlays(state_, ghost);
        GameTime elapsed = report_.gameTime;
        elapsed.addFrame(state_.runner.frametime);
        screen.drawRunTime(state_, elapsed);
    }
    keysStep<mode>();
    if constexpr (mode.draw) {
        screen.flip();
    }
    if constexpr (mode.pump) {
        if (playerLeaves()) {
            return FrameEnd::Left;
        }
    }
    return state_.settings.levelstep != 0 ? FrameEnd::Left : FrameEnd::Running;
}

template <Game::FrameMode mode> void Game::frameStart(float frametime) {
    if (services_.frames != nullptr) {
        services_.frames->frameStarts();
    }
    if constexpr (mode.timeFromClock) {
        rules_.timeStep();
    } else {
        state_.runner.frametime = frametime;
    }
    rules_.forwardMove();
    animationStep(mode.draw);
}

void Game::moveRunner() {
    RunnerState& r = state_.runner;
    if (!r.crashed) {
        rules_.motionStep();
    }
    if (r.zspeed < 0) {
        r.zspeed = 0;
    }
}

template <Game::FrameMode mode> void Game::keysStep() {
    Platform& platform = services_.platform;
    consoleOpenCloseKeys(state_.console, platform, state_.typedkeys);
    platform.tellConsoleOpen(state_.console.consolepos > 0);
    if constexpr (mode.pump) {
        pauseKey();
    }
    if constexpr (mode.draw) {
        services_.screen.drawFrameRate(state_);
    }
    levelKeys(state_.settings, platform);
    consoleStep(mode.draw);
}

const GhostView* Game::ghostOfFrame() {
    if (services_.watcher == nullptr) {
        return nullptr;
    }
    const GhostView* ghost = services_.watcher->frameDrawn(state_.runner, rules_.runnerCell());
    // Switched off on the console: hidden at once, its clock going on.
    return state_.settings.ghost || state_.settings.raceghost ? ghost : nullptr;
}

bool Game::playerLeaves() {
    Platform& platform = services_.platform;
    if (dxDoEvents()) {
        rules_.resetFrameClock();
    }
    // A quit request (window closed, SIGTERM) leaves the run as Escape does.
    if (keyPressed(platform.keyState(vk::Escape)) || platform.quitRequested()) {
        return true;
    }
    keystates();
    return keyPressed(platform.keyState(vk::Escape));
}

void Game::animationStep(bool withDissolve) {
    RunnerState& r = state_.runner;
    if (!r.crashed) {
        rules_.runnerAnimation();
        return;
    }
    if (rules_.explosionStep()) {
        rules_.startPosition();
        r.crashed = false;
        // Only a played run shows the picture dissolving to black before the new start.
        if (withDissolve) {
            dissolve();
        }
        rules_.resetFrameClock();
    }
}

void Game::pauseKey() {
    Platform& platform = services_.platform;
    if (!keyPressed(platform.keyState(vk::Pause))) {
        return;
    }
    state_.settings.paused = !state_.settings.paused;
    // Wait for the key to be let go, so one press toggles once.
    int spins = 0;
    while (platform.keyState(vk::Pause) != 0 && !platform.quitRequested()) {
        if (++spins > kPauseSpinsBeforeSleep) {
            platform.sleepMs(1);
        }
    }
    rules_.resetFrameClock();
}

void Game::consoleStep(bool draw) {
    ConsoleState& console = state_.console;
    if (console.consolepos == 0) {
        return;
    }
    ensurePrompt(console);
    if (draw) {
        services_.screen.drawConsole(state_);
    }
    consoleTyping(console, state_.settings, state_.typedkeys);
    consoleSlide(console, state_.settings, services_.platform);
}

void Game::pumpTyped() {
    pumped_.clear();
    services_.platform.pumpMessages(pumped_);
    for (const char32_t c : pumped_) {
        keyPress(c);
    }
}

bool Game::dxDoEvents() {
    Platform& platform = services_.platform;
    pumpTyped();
    if (services_.music != nullptr) {
        services_.music->testMusic();
    }
    bool wasLost = false;
    while (platform.displayLost() && !platform.quitRequested()) {
        wasLost = true;
        pumpTyped();
        if (services_.music != nullptr) {
            services_.music->testMusic();
        }
        platform.sleepMs(5);
    }
    if (!wasLost) {
        return false;
    }
    services_.screen.displayRestored();
    keystates();
    return true;
}

void Game::keyPress(char32_t character) {
    state_.typedkeys.push_back(character);
}

void Game::keystates() {
    Platform& platform = services_.platform;
    for (int key = 0; key < vk::kCount; ++key) {
        platform.keyState(key);
        platform.keyState(key);
    }
}

} // namespace tarvel
