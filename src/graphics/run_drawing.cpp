/*
 * Implements RunScreen by passing the run's screen work to a borrowed Drawing, either directly or
 * through the scene and overlay functions, each given the parts of GameState it needs. Three kinds
 * of state shape the output. The timer flag and best time, set by showTimer, decide what
 * drawRunTime shows. The winWords_ callback, set by setWinWords, supplies the win's text. The work
 * surface holds a copy of the picture between keepPicture and showKeptPicture.
 */
#include "graphics/run_drawing.h"

#include "graphics/drawing.h"
#include "graphics/overlays.h"
#include "graphics/scene.h"

#include "common/display_mode.h"
#include "common/numeric.h"

#include <optional>

namespace tarvel {

namespace {

// Only pictures 1 and 2 have a surface. Any other number, such as 0 or 3, gives nullopt, which
// zoomIntoBackground turns into black.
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

// The win's words: screen font, pale gold, on a dark strip across the lower part of the
// picture, in virtual units.
constexpr std::int16_t kWinStripTop = 392;
constexpr std::int16_t kWinStripHeight = 40;
constexpr std::int16_t kWinWordsX = 40;
constexpr std::int16_t kWinWordsY = 400;
constexpr std::uint32_t kWinStrip = 0x101018;
constexpr Rgb kWinWordsColour{255, 214, 90};

} // namespace

void RunDrawing::makePictures() {
    drawing_.initsurfaces();
}

// The surfaces are restored first, and then initsurfaces fills them again, as makePictures does at
// the start.
void RunDrawing::displayRestored() {
    drawing_.restoreSurfaces();
    drawing_.initsurfaces();
}

void RunDrawing::runStarts() {
    sceneSetup(drawing_);
}

void RunDrawing::beginScene(const GameState& state, const Rect& runnerCell,
                            const GhostFigure* ghost) {
    sceneStart(drawing_, runnerCell, state.level.bgimg, state.mode, ghost);
}

void RunDrawing::endScene() {
    drawing_.endScene();
}

void RunDrawing::drawTrack(const GameState& state, const GhostFigure* ghost) {
    tarvel::drawTrack(drawing_, state.level, state.runner, state.settings, ghost);
}

void RunDrawing::drawOverlays(const GameState& state, const GhostView* ghost) {
    drawFirstOverlays(drawing_, state.mode, state.runner, state.level, state.settings);
    if (ghost != nullptr) {
        drawGhostGap(drawing_, state.mode, ghost->gap, ghost->ahead);
    }
}

void RunDrawing::drawFrameRate(const GameState& state) {
    tarvel::drawFrameRate(drawing_, state.mode, state.runner, state.settings);
}

void RunDrawing::drawRunTime(const GameState& state, GameTime elapsed) {
    // Nothing is drawn until showTimer(true, ...) has been called. An empty best_ is passed on to
    // runTimeText as it is.
    if (timerShown_) {
        tarvel::drawRunTime(drawing_, state.mode, runTimeText(elapsed, best_));
    }
}

void RunDrawing::drawConsole(const GameState& state) {
    tarvel::drawConsole(drawing_, state.mode, state.console);
}

void RunDrawing::flip() {
    drawing_.flip();
}

void RunDrawing::keepPicture(const Rect& screen) {
    // Copies the back buffer's screen rect to the top-left of the work surface. blackenKeptCell
    // and showKeptPicture both work on this copy, so this call must come before them.
    drawing_.copy(SurfaceId::Worksurf, 0, 0, SurfaceId::Backbuffer, screen, false);
}

void RunDrawing::blackenKeptCell(const Rect& cell) {
    drawing_.fill(SurfaceId::Worksurf, cell, kBlack);
}

void RunDrawing::showKeptPicture(const Rect& screen) {
    drawing_.copy(SurfaceId::Backbuffer, 0, 0, SurfaceId::Worksurf, screen, false);
}

void RunDrawing::blacken(const Rect& screen) {
    drawing_.fill(SurfaceId::Backbuffer, screen, kBlack);
}

void RunDrawing::zoomIntoBackground(int bgimg, const Rect& source, const Rect& screen) {
    // The background's source rect is stretched over the whole screen rect. With source smaller
    // than screen, the picture is magnified.
    if (const std::optional<SurfaceId> background = backgroundSurface(bgimg)) {
        drawing_.stretch(SurfaceId::Backbuffer, screen, *background, source, false);
    } else {
        // No picture to zoom into: black rather than the run's last frame.
        blacken(screen);
    }
}

void RunDrawing::drawWinWords(const GameState& state, GameTime gameTime, bool cheat) {
    // Both an unset callback and an empty answer end here, so the win picture shows only the zoom.
    const std::string words = winWords_ ? winWords_(gameTime, cheat) : std::string();
    if (words.empty()) {
        return;
    }
    const DisplayMode& mode = state.mode;
    // Fills a strip across the full 640-unit width, from y 392 down 40 units. It is drawn before
    // the text so that the words sit on it.
    drawing_.fill(SurfaceId::Backbuffer,
                  makerect(0, myy(mode, kWinStripTop), myx(mode, 640), myy(mode, kWinStripHeight)),
                  kWinStrip);
    drawing_.setTextColor(SurfaceId::Backbuffer, kWinWordsColour);
    drawing_.drawText(SurfaceId::Backbuffer, roundToInt32(myx(mode, kWinWordsX)),
                      roundToInt32(myy(mode, kWinWordsY)), words);
}

} // namespace tarvel
