// The run: its start, the frame loop with its time model, the pause key, the message pump and
// the key-state reset.

#include "common/numeric.h"
#include "game/game.h"
#include "graphics/overlays.h"
#include "graphics/scene.h"
#include "levels/track.h"
#include "platform/key_codes.h"

#include <cstdint>

namespace tarvel {

namespace {

// A held Pause key is waited out by asking again; after this many asks the wait sleeps a
// millisecond between them instead of spinning the processor.
constexpr int kPauseSpinsBeforeSleep = 1000;

} // namespace

std::int32_t clockDiff(std::int32_t later, std::int32_t earlier) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(later) -
                                     static_cast<std::uint32_t>(earlier));
}

Game::Game(GameState& state, Services services) : state_(state), services_(services) {
    // Room for a burst of typing, so the pump does not allocate in a normal frame.
    pumped_.reserve(64);
}

void Game::spiel() {
    runStart();
    while (!frame()) {
    }
}

void Game::runStart() {
    RunnerState& r = state_.runner;
    Platform& platform = services_.platform;

    r.crashed = false;
    state_.settings.levelstep = 0;
    const std::int32_t t0 = platform.msclock();
    services_.drawing.initsurfaces();

    // A click that started the run must be let go first; holding it is part of the cheat.
    for (;;) {
        dxDoEvents();
        if (platform.keyState(vk::LeftButton) == 0 || platform.quitRequested()) {
            break;
        }
        platform.sleepMs(1);
    }
    const std::int32_t t1 = platform.msclock();
    decideCheatmode(t0, t1);

    platform.readJoystick(state_.joystick);
    joyx0_ = state_.joystick.x;
    joyy0_ = state_.joystick.y;

    keystates();
    lasttick_ = platform.msclock();
    sceneSetup(services_.drawing);
    startPosition();
}

void Game::startPosition() {
    RunnerState& r = state_.runner;
    r.zpos = 10;
    r.xpos = 0;
    r.zspeed = 0;
    r.xspeed = 0;
    r.ypos = bhoehe(state_.level, r);
}

bool Game::frame() {
    RunnerState& r = state_.runner;
    RunSettings& settings = state_.settings;
    Platform& platform = services_.platform;
    Drawing& drawing = services_.drawing;

    timeStep();
    forwardMove();
    animationStep(true);
    sceneStart(drawing, runnerCell_, state_.level.bgimg, state_.mode);
    // Tested before this frame's motion: the frame that crosses the end moves no further.
    if (winTest()) {
        drawing.endScene();
        winning();
        return true;
    }
    drawTrack(drawing, state_.level, r, settings);
    if (!r.crashed) {
        motionStep();
    }
    if (r.zspeed < 0) {
        r.zspeed = 0;
    }
    drawFirstOverlays(drawing, state_.mode, r, state_.level, settings);
    consoleOpenCloseKeys(state_.console, platform, state_.typedkeys);
    pauseKey();
    drawFrameRate(drawing, state_.mode, r, settings);
    levelKeys(settings, platform);
    consoleStep(true);
    drawing.flip();
    if (dxDoEvents()) {
        resetFrameClock();
    }
    // A quit request (window closed, SIGTERM) leaves the run as Escape does.
    if (keyPressed(platform.keyState(vk::Escape)) || platform.quitRequested()) {
        return true;
    }
    keystates();
    if (keyPressed(platform.keyState(vk::Escape))) {
        return true;
    }
    return settings.levelstep != 0;
}

bool Game::logicFrame(float frametime) {
    RunnerState& r = state_.runner;
    r.frametime = frametime;
    forwardMove();
    animationStep(false);
    if (winTest()) {
        return true;
    }
    if (!r.crashed) {
        motionStep();
    }
    if (r.zspeed < 0) {
        r.zspeed = 0;
    }
    consoleOpenCloseKeys(state_.console, services_.platform, state_.typedkeys);
    levelKeys(state_.settings, services_.platform);
    consoleStep(false);
    return false;
}

void Game::timeStep() {
    RunnerState& r = state_.runner;
    Platform& platform = services_.platform;
    if (!state_.settings.paused) {
        r.frametime = single(clockDiff(platform.msclock(), lasttick_) / 100.0);
    } else {
        r.frametime = 0;
    }
    lasttick_ = platform.msclock();
}

void Game::forwardMove() {
    RunnerState& r = state_.runner;
    r.zpos = single(r.zpos + static_cast<double>(r.frametime) * r.zspeed);
}

void Game::animationStep(bool withDissolve) {
    RunnerState& r = state_.runner;
    if (!r.crashed) {
        runnerAnimation();
        return;
    }
    if (explosionStep()) {
        if (withDissolve) {
            isdead();
        } else {
            startPosition();
            r.crashed = false;
        }
        resetFrameClock();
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
    resetFrameClock();
}

void Game::consoleStep(bool draw) {
    ConsoleState& console = state_.console;
    if (console.consolepos == 0) {
        return;
    }
    ensurePrompt(console);
    if (draw) {
        drawConsole(services_.drawing, state_.mode, console);
    }
    consoleTyping(console, state_.settings, state_.typedkeys);
    consoleSlide(console, state_.settings, services_.platform);
}

void Game::resetFrameClock() {
    lasttick_ = services_.platform.msclock();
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
        services_.music->TestMusic();
    }
    bool wasLost = false;
    while (platform.displayLost() && !platform.quitRequested()) {
        wasLost = true;
        pumpTyped();
        if (services_.music != nullptr) {
            services_.music->TestMusic();
        }
        platform.sleepMs(5);
    }
    if (!wasLost) {
        return false;
    }
    services_.drawing.restoreSurfaces();
    services_.drawing.initsurfaces();
    keystates();
    return true;
}

void Game::keystates() {
    Platform& platform = services_.platform;
    for (int key = 0; key < vk::Count; ++key) {
        platform.keyState(key);
        platform.keyState(key);
    }
}

} // namespace tarvel
