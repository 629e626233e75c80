#pragma once
// Whole runs of the real game on the real platform and display, with the test's own clock and
// keys: every frame takes the same time however long it really took, so what a frame shows
// is the same on a busy machine.

#include "audio/sound_effects.h"
#include "game/game.h"
#include "graphics/gl/display_fixture.h"
#include "graphics/run_drawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace tarvel::testing {

class SilentSound : public SoundBackend {
  public:
    void startVoice(int, int sound) override { played.push_back(sound); }
    std::vector<int> played;
};

// The run screen's red text.
inline bool isRed(const std::uint8_t* p) {
    return p[0] >= 200 && p[1] <= 60 && p[2] <= 60;
}

// What runs at which message pump of a run: 1 is the run start's, n + 1 the one after frame n.
using RunScript = std::map<int, std::function<void()>>;

class RunFixture : public DisplayFixture {
  protected:
    // Plays one run of the level in the given mode; the clock moves on by frameMs at every
    // pump, before the script. A run still going after 300 pumps is left with Escape.
    void play(DisplayMode m, const LevelRecord& level, RunScript script,
              std::int32_t frameMs = 20) {
        open(m);
        playOn(*display, level, std::move(script), frameMs);
    }

    // The same on the display already open, the game drawing through `drawing`.
    void playOn(Drawing& drawing, const LevelRecord& level, RunScript script,
                std::int32_t frameMs = 20) {
        state.mode = mode;
        state.level = level;
        platform.holdClock(1000);
        platform.pumps = 0;
        platform.onPump = [this, frameMs, script = std::move(script)] {
            const int n = platform.pumps;
            platform.advanceClock(frameMs);
            if (const auto it = script.find(n); it != script.end()) {
                it->second();
            }
            if (n == 300) {
                ADD_FAILURE() << "the run did not end";
                pushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true);
            }
        };
        RunDrawing runScreen{drawing};
        Game game(state, Services{platform, runScreen, effects, nullptr});
        game.spiel();
        platform.onPump = nullptr;
        // Whatever the script held down is let go for the next run.
        pushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false);
        pushKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false);
        pushKey(SDLK_LCTRL, SDL_SCANCODE_LCTRL, false);
        pushKey(SDLK_UP, SDL_SCANCODE_UP, false);
        std::u32string ignored;
        sdl.pumpMessages(ignored);
    }

    void escape() { pushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true); }

    Rgb pixel(int x, int y) { return display->readPixel(SurfaceId::Backbuffer, x, y); }

    // Pixels of the screen's text colour within a rectangle of the back buffer.
    int redPixels(const Rect& r) {
        const auto pixels = display->readSurface(SurfaceId::Backbuffer);
        const int w = display->surfaceSize(SurfaceId::Backbuffer).w;
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                count += isRed(&pixels[static_cast<std::size_t>(y * w + x) * 4]) ? 1 : 0;
            }
        }
        return count;
    }

    GameState state;
    SilentSound sound;
    SoundEffects effects{state.settings, sound};
};

} // namespace tarvel::testing
