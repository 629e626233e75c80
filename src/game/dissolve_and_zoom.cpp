// The pictures that end a life and a level: the restart's dissolve to black and the win's
// zoom into the background.

#include "common/display_mode.h"
#include "common/geometry.h"
#include "common/numeric.h"
#include "game/game.h"
#include "platform/key_codes.h"

#include <cstdint>
#include <optional>

namespace tarvel {

namespace {

constexpr int kDissolveSteps = 500;
constexpr int kCellsPerStep = 11;
constexpr int kCellSize = 20; // virtual units; a grid of 32 x 24 cells
constexpr int kCellColumns = 32;
constexpr int kCellRows = 24;

constexpr double kZoomEnd = 80; // 80 x 20 ms of zoom
constexpr double kZoomMsPerUnit = 20;

std::optional<SurfaceId> backgroundSurface(int bgimg) {
    switch (bgimg) {
    case 1:
        return SurfaceId::Background1;
    case 2:
        return SurfaceId::Background2;
    default:
        return std::nullopt;
    }
}

Rect screenRect(const DisplayMode& mode) {
    return makerect(0, 0, mode.screenw, mode.screenh);
}

} // namespace

void Game::dissolve() {
    Drawing& drawing = services_.drawing;
    Platform& platform = services_.platform;
    const DisplayMode& mode = state_.mode;
    const Rect screen = screenRect(mode);

    // Rnd: uniform from 0 up to, never including, 1.
    const auto rnd = [this] { return static_cast<double>(random_()) / 4294967296.0; };

    drawing.copy(SurfaceId::Worksurf, 0, 0, SurfaceId::Backbuffer, screen, false);
    for (int step = 0; step < kDissolveSteps; ++step) {
        for (int cell = 0; cell < kCellsPerStep; ++cell) {
            const double column = floorInt(rnd() * kCellColumns) * kCellSize;
            const double row = floorInt(rnd() * kCellRows) * kCellSize;
            drawing.fill(SurfaceId::Worksurf,
                         makerect(myx(mode, roundToInt16(column)), myy(mode, roundToInt16(row)),
                                  myx(mode, kCellSize), myy(mode, kCellSize)),
                         kBlack);
        }
        drawing.copy(SurfaceId::Backbuffer, 0, 0, SurfaceId::Worksurf, screen, false);
        drawing.flip();
        // Escape leaves the picture half dissolved; the next frame draws over it.
        if (keyDown(platform.keyState(vk::Escape)) || platform.quitRequested()) {
            return;
        }
        dxDoEvents();
    }
    drawing.fill(SurfaceId::Backbuffer, screen, kBlack);
    drawing.flip();
}

void Game::winning() {
    Drawing& drawing = services_.drawing;
    Platform& platform = services_.platform;
    const DisplayMode& mode = state_.mode;
    const std::optional<SurfaceId> background = backgroundSurface(state_.level.bgimg);

    services_.sound.playsound(sound::Win);
    float w = 0;
    do {
        const std::int32_t t0 = platform.msclock();
        // The source shrinks evenly towards the centre of the picture: a zoom in.
        if (background) {
            const Rect source = makerect(
                myx(mode, roundToInt16(4.0 * w)), myy(mode, roundToInt16(3.0 * w)),
                myx(mode, roundToInt16(640 - 8.0 * w)), myy(mode, roundToInt16(480 - 6.0 * w)));
            drawing.stretch(SurfaceId::Backbuffer, screenRect(mode), *background, source, false);
        } else {
            // No picture to zoom into: black rather than the run's last frame.
            drawing.fill(SurfaceId::Backbuffer, screenRect(mode), kBlack);
        }
        drawing.flip();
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
