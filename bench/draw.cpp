// Frames per second of the real display: a frame that only copies the background and
// presents, against a frame of a real run of "Vorsicht Falle!" (view depth 30, boxes on, the
// runner standing at the start). Run under Xvfb:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_draw
// Each mode is measured as the game shows it, full screen with the picture scaled onto the
// desktop, and in a window of the mode's own size (the development window, whose present is
// a plain copy). The run frame should reach at least 0.7 of the bare frame's rate full screen;
// the window's figures are reported beside them.

#include "game/game.h"
#include "graphics/gl/gl_display.h"
#include "levels/catalogue.h"
#include "platform/key_codes.h"
#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmUpFrames = 20;
constexpr int kMeasuredFrames = 200;
// The two kinds of frame are measured in turns and each keeps its best round, so that other
// work on the machine weighs on both alike.
constexpr int kRounds = 5;

class NoSound : public tarvel::SoundBackend {
  public:
    void startVoice(int, int) override {}
};

// The SDL platform, with a look at every message pump (the run pumps once per frame).
class CountingPlatform : public tarvel::Platform {
  public:
    explicit CountingPlatform(tarvel::SdlPlatform& real) : real_(real) {}
    std::function<void(int)> onPump;
    int pumps = 0;

    std::int32_t msclock() override { return real_.msclock(); }
    std::int16_t keyState(int vk) override { return real_.keyState(vk); }
    tarvel::MousePosition mousePosition() override { return real_.mousePosition(); }
    bool readJoystick(tarvel::JoystickReading& r) override { return real_.readJoystick(r); }
    std::string clipboardText() override { return real_.clipboardText(); }
    void setClipboardText(std::string_view text) override { real_.setClipboardText(text); }
    void pumpMessages(std::u32string& typed) override {
        if (onPump) {
            onPump(++pumps);
        }
        real_.pumpMessages(typed);
    }
    bool displayLost() override { return real_.displayLost(); }
    bool quitRequested() override { return real_.quitRequested(); }
    void sleepMs(int ms) override { real_.sleepMs(ms); }
    void messageBox(std::string_view text) override { real_.messageBox(text); }
    [[noreturn]] void exitProcess(int code) override {
        real_.exitProcess(code);
        std::abort(); // exitProcess does not return
    }

  private:
    tarvel::SdlPlatform& real_;
};

double perSecond(int frames, Clock::duration spent) {
    return frames / std::chrono::duration<double>(spent).count();
}

double backgroundFrames(tarvel::GlDisplay& display, const tarvel::DisplayMode& mode) {
    const tarvel::Rect whole{0, 0, mode.screenw, mode.screenh};
    Clock::time_point start;
    for (int i = 0; i < kWarmUpFrames + kMeasuredFrames; ++i) {
        if (i == kWarmUpFrames) {
            start = Clock::now();
        }
        display.copy(tarvel::SurfaceId::Backbuffer, 0, 0, tarvel::SurfaceId::Background1, whole,
                     false);
        display.flip();
    }
    display.readPixel(tarvel::SurfaceId::Backbuffer, 0, 0); // waits for the last frame
    return perSecond(kMeasuredFrames, Clock::now() - start);
}

double runFrames(tarvel::GlDisplay& display, CountingPlatform& platform, tarvel::GameState& state) {
    NoSound silence;
    tarvel::SoundEffects effects(state.settings, silence);
    tarvel::Game game(state, tarvel::Services{platform, display, effects, nullptr});
    Clock::time_point start;
    Clock::time_point end;
    // Pump 1 belongs to the run start; pump n + 1 follows frame n.
    platform.pumps = 0;
    platform.onPump = [&](int n) {
        if (n == kWarmUpFrames + 1) {
            start = Clock::now();
        }
        if (n == kWarmUpFrames + kMeasuredFrames + 1) {
            display.readPixel(tarvel::SurfaceId::Backbuffer, 0, 0);
            end = Clock::now();
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_ESCAPE;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            SDL_PushEvent(&e);
        }
    };
    game.spiel();
    platform.onPump = nullptr;
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&e);
    return perSecond(kMeasuredFrames, end - start);
}

struct Rates {
    double bare = 0;
    double run = 0;
};

Rates measure(CountingPlatform& platform, int w, int h, bool windowed) {
    tarvel::GameState state;
    state.mode =
        tarvel::DisplayMode{static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), 32};
    tarvel::LevelLoader loader(state.level, "bench_draw", ".");
    loader.loadlevel("Vorsicht Falle!");
    state.settings.viewdepth = 30;
    state.settings.showboxes = true;

    tarvel::DisplayOptions options;
    options.windowed = windowed;
    options.vsync = false;
    tarvel::GlDisplay display(state.mode, platform, options);
    display.showWindow();
    display.initdx();
    display.init3d();

    Rates rates;
    for (int round = 0; round < kRounds; ++round) {
        rates.bare = std::max(rates.bare, backgroundFrames(display, state.mode));
        rates.run = std::max(rates.run, runFrames(display, platform, state));
    }
    display.release();
    return rates;
}

} // namespace

int main() {
    tarvel::SdlPlatform sdl;
    if (!sdl.started()) {
        return 1;
    }
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    CountingPlatform platform(sdl);
    bool allMet = true;
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1024, 768}}) {
        for (const bool windowed : {false, true}) {
            const Rates rates = measure(platform, w, h, windowed);
            const double ratio = rates.run / rates.bare;
            const bool met = ratio >= 0.7;
            if (!windowed) {
                allMet = allMet && met;
            }
            char shown[32];
            if (windowed) {
                std::snprintf(shown, sizeof shown, "window %dx%d", w, h);
            } else {
                std::snprintf(shown, sizeof shown, "full screen %dx%d", desktop.w, desktop.h);
            }
            std::printf("%4dx%-4d  %-22s background only %7.1f fps   run frame %7.1f fps   "
                        "ratio %.2f%s\n",
                        w, h, shown, rates.bare, rates.run, ratio,
                        met ? "" : (windowed ? "  (below 0.7)" : "  (below 0.7: target missed)"));
        }
    }
    return allMet ? 0 : 2;
}
