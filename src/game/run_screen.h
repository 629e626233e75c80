#pragma once
// What a played run shows, told in the run's own terms: the run decides what is shown and
// when, the drawing (graphics/run_drawing.h) how. A headless run's frames show nothing.

#include "common/geometry.h"
#include "game/game_state.h"
#include "game/game_time.h"
#include "game/ghost_view.h"

namespace tarvel {

class RunScreen {
  public:
    virtual ~RunScreen() = default;

    // The run's pictures made afresh from the embedded images.
    virtual void makePictures() = 0;
    // After the display was lost and given back: every picture usable again, then made afresh.
    virtual void displayRestored() = 0;
    // Once at the run's start, after the first click was let go: the overlays' text colour.
    virtual void runStarts() = 0;

    // A frame's scene begins: the runner's sprite cell, the level's background, the ghost's
    // figure when there is one.
    virtual void beginScene(const GameState& state, const Rect& runnerCell,
                            const GhostFigure* ghost) = 0;
    // The winning frame's scene ends without its track.
    virtual void endScene() = 0;
    // The track, the runner and the ghost when there is one; ends the scene.
    virtual void drawTrack(const GameState& state, const GhostFigure* ghost) = 0;
    // Speed, progress, cheat banner and "PAUSED", and the gap to the ghost when there is one.
    virtual void drawOverlays(const GameState& state, const GhostView* ghost) = 0;
    virtual void drawFrameRate(const GameState& state) = 0;
    // The run's game time so far, when the player shows the timer; it only reads the time.
    virtual void drawRunTime(const GameState& state, GameTime elapsed) = 0;
    virtual void drawConsole(const GameState& state) = 0;
    // Shows the picture drawn.
    virtual void flip() = 0;

    // The dissolve after a crash: the picture kept aside, its cells turned black one by one,
    // and the kept picture put back to be shown.
    virtual void keepPicture(const Rect& screen) = 0;
    virtual void blackenKeptCell(const Rect& cell) = 0;
    virtual void showKeptPicture(const Rect& screen) = 0;
    // The whole picture black.
    virtual void blacken(const Rect& screen) = 0;
    // A step of the win's zoom: the part `source` of the level's background over the whole
    // picture; black for a level without a background.
    virtual void zoomIntoBackground(int bgimg, const Rect& source, const Rect& screen) = 0;
    // Over each step of the zoom: what the won run earned, from its game time (the winning
    // frame's included) and whether cheat mode was on in it.
    virtual void drawWinWords(const GameState& state, GameTime gameTime, bool cheat) = 0;
};

// Shows nothing: for a tool that plays only headless frames, which show nothing anyway.
class BlankRunScreen : public RunScreen {
  public:
    void makePictures() override {}
    void displayRestored() override {}
    void runStarts() override {}
    void beginScene(const GameState&, const Rect&, const GhostFigure*) override {}
    void endScene() override {}
    void drawTrack(const GameState&, const GhostFigure*) override {}
    void drawOverlays(const GameState&, const GhostView*) override {}
    void drawFrameRate(const GameState&) override {}
    void drawRunTime(const GameState&, GameTime) override {}
    void drawConsole(const GameState&) override {}
    void flip() override {}
    void keepPicture(const Rect&) override {}
    void blackenKeptCell(const Rect&) override {}
    void showKeptPicture(const Rect&) override {}
    void blacken(const Rect&) override {}
    void zoomIntoBackground(int, const Rect&, const Rect&) override {}
    void drawWinWords(const GameState&, GameTime, bool) override {}
};

} // namespace tarvel
