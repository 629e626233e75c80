#pragma once
// A run's screen drawn on a Drawing: the scene, the overlays, the dissolve and the win's zoom
// of the run, on the game's surfaces.

#include "game/run_screen.h"

#include <functional>
#include <optional>
#include <string>

namespace tarvel {

class Drawing;

class RunDrawing : public RunScreen {
  public:
    explicit RunDrawing(Drawing& drawing) : drawing_(drawing) {}

    void makePictures() override;
    void displayRestored() override;
    void runStarts() override;
    void beginScene(const GameState& state, const Rect& runnerCell,
                    const GhostFigure* ghost) override;
    void endScene() override;
    void drawTrack(const GameState& state, const GhostFigure* ghost) override;
    void drawOverlays(const GameState& state, const GhostView* ghost) override;
    void drawFrameRate(const GameState& state) override;
    void drawRunTime(const GameState& state, GameTime elapsed) override;

    // Whether drawRunTime shows the time, and the level's best time beside it.
    void showTimer(bool shown, std::optional<GameTime> best) {
        timerShown_ = shown;
        best_ = best;
    }
    void drawConsole(const GameState& state) override;
    void flip() override;
    void keepPicture(const Rect& screen) override;
    void blackenKeptCell(const Rect& cell) override;
    void showKeptPicture(const Rect& screen) override;
    void blacken(const Rect& screen) override;
    void zoomIntoBackground(int bgimg, const Rect& source, const Rect& screen) override;
    void drawWinWords(const GameState& state, GameTime gameTime, bool cheat) override;

    // What the win picture says of a won run (its medal); without it, or when it says
    // nothing, the picture shows the zoom alone (a watched replay, the tests' frames).
    using WinWords = std::function<std::string(GameTime gameTime, bool cheat)>;
    void setWinWords(WinWords words) { winWords_ = std::move(words); }

  private:
    Drawing& drawing_;
    bool timerShown_ = false;
    std::optional<GameTime> best_;
    WinWords winWords_;
};

} // namespace tarvel
