// The pictures that end a life and a level: the restart's dissolve to black and the win's
// zoom into the background.

#include "common/display_mode.h"
#include "common/geometry.h"
#include "common/numeric.h"
#include "game/game.h"
#include "platform/key_codes.h"

#include <cstdint>

namespace tarvel {

namespace {

constexpr int kDissolveSteps = 500;
constexpr int kCellsPerStep = 11;
constexpr int kCellSize = 20; // virtual units; a grid of 32 x 24 cells
constexpr int kCellColumns = 32;
constexpr int kCellRows = 24;

constexpr double kZoomEnd = 80; // 80 x 20 ms of zoom
constexpr double kZoomMsPerUnit = 20;

Rect screenRect(const DisplayMode& mode) {
    return makerect(0, 0, mode.screenw, mode.screenh);
}

} // namespace

void Game::dissolve() {
    RunScreen& screen = services_.screen;
    Platform& platform = services_.platform;
    const DisplayMode& mode = state_.mode;
    const Rect whole = screenRect(mode);

    // Rnd: uniform from 0 up to, never including, 1.
    const auto rnd = [this] { return static_cast<double>(random_()) / 4294967296.0; };

    screen.keepPicture(whole);
    for (int step = 0; step < kDissolveSteps; ++step) {
        for (int cell = 0; cell < kCellsPerStep; ++cell) {
            const double column = floorInt(rnd() * kCellColumns) * kCellSize;
            const double row = floorInt(rnd() * kCellRows) * kCellSize;
            screen.blackenKeptCell(makerect(myx(mode, roundToInt16(column)),
                                            myy(mode, roundToInt16(row)), myx(mode, kCellSize),
                                            myy(mode, kCellSize)));
        }
        screen.showKeptPicture(whole);
        screen.flip();
        // Escape leaves the picture half dissolved; the next frame draws over it.
        if (keyDown(platform.keyState(vk::Escape)) || platform.quitRequested()) {
            return;
        }
        dxDoEvents();
    }
    screen.blacken(whole);
    screen.flip();
}

void Game::winning() {
    RunScreen& screen = services_.screen;
    Platform& platform = services_.platform;
    const DisplayMode& mode = state_.mode;

    services_.sound.playsound(sound::Win);
    // The winning frame's time step is added once this picture is over; the words count it.
    GameTime gameTime = report_.gameTime;
    gameTime.addFrame(state_.runner.frametime);
    const bool cheat = report_.cheat || state_.settings.cheatmode;
    float w = 0;
    do {
        const std::int32_t t0 = platform.msclock();
        // The source shrinks evenly towards the centre of the picture: a zoom in.
        const Rect source = makerect(
            myx(mode, roundToInt16(4.0 * w)), myy(mode, roundToInt16(3.0 * w)),
            myx(mode, roundToInt16(640 - 8.0 * w)), myy(mode, roundToInt16(480 - 6.0 * w)));
        screen.zoomIntoBackground(state_.level.bgimg, source, screenRect(mode));
        screen.drawWinWords(state_, gameTime, cheat);
        screen.flip();
        // Escape down now, or tapped since the previous picture, cuts the zoom short.
        if (keyPressed(platform.keyState(vk::Escape)) || platform.quitRequested()) {
            return;
        }
        dxDoEvents();
        w = single(w + clockDiff(platform.msclock(), t0) / kZoomMsPerUnit);
    } while (w < kZoomEnd);
    state_.settings.levelstep = 1;
}

} // namespace tarvel
