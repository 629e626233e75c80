// A quit request (window closed, SIGTERM) leaves a run as Escape does, wherever the run is:
// running, paused with the Pause key held, in the crash's dissolve, or in the win picture.

#include "game_fixture.h"

namespace tarvel {
namespace {

class QuitTest : public GameTest {
  protected:
    void quitNow() {
        platform.quit = true;
        quitFrame = platform.frame();
    }
    int quitFrame = -1;
};

TEST_F(QuitTest, EndsAPlainRunAndAPausedOneWithThePauseKeyHeld) {
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        platform.quit = false;
        hold(0, vk::Up);
        const int start = platform.frame();
        if (paused) {
            tapDuring(start + 3, vk::Pause);
            // Pressed again and held as the request comes: the wait for the Pause key's release
            // must not keep the run.
            duringFrame(start + 6, [this] {
                keyDownNow(vk::Pause);
                quitNow();
            });
        } else {
            platform.at(start + 6, [this] { quitNow(); });
        }
        game.spiel();
        EXPECT_EQ(state.settings.levelstep, 0);
        EXPECT_LE(platform.frame() - quitFrame, 1);
        platform.keys().releaseAll();
        hooks.clear();
        quitFrame = -1;
        state.settings.paused = false;
    }
}

TEST_F(QuitTest, CutsTheDissolveShort) {
    // Empty space after two rows: the runner falls, explodes, and the picture dissolves.
    const std::string gap = std::string(2, '=') + std::string(60, '.');
    setLevel({gap, gap, gap, gap, gap, gap, gap}, 0.05f);
    hold(0, vk::Up);
    drawing.onWorksurfFill = [this] {
        if (quitFrame < 0) {
            quitNow();
        }
    };
    game.spiel();
    ASSERT_GE(quitFrame, 0) << "the dissolve never began";
    EXPECT_EQ(state.settings.levelstep, 0);
    // The dissolve step's own flip, then the frame it interrupted: not its 500 steps.
    EXPECT_LE(platform.frame() - quitFrame, 2);
}

TEST_F(QuitTest, CutsTheWinPictureShortWithoutALevelStep) {
    const std::string shortLane = flatLane(3);
    setLevel({shortLane, shortLane, shortLane, shortLane, shortLane, shortLane, shortLane}, 0.05f);
    hold(0, vk::Up);
    backend.onPlay = [this](int played) {
        if (played == sound::Win) {
            quitNow();
        }
    };
    game.spiel();
    ASSERT_GE(quitFrame, 0) << "the level was never won";
    // Cut short like Escape: the level selection does not move on.
    EXPECT_EQ(state.settings.levelstep, 0);
    EXPECT_LE(platform.frame() - quitFrame, 1);
}

} // namespace
} // namespace tarvel
