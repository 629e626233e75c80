// The cost of a frame on the real display, run under Xvfb (bench/draw.sh runs it on a
// 1920x1080 and a 2560x1440 desktop):
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_draw
// Each mode (640x480, 1024x768) is measured as the game shows it, full screen with the picture
// scaled onto the desktop, and in a window of the mode's own size.
//
// - Rates: a frame that only copies the background and presents, against a frame of a real
//   run of "Vorsicht Falle!" (view depth 30, boxes on, the runner standing at the start), and
//   their ratio (its targets are retired: docs/performance.md says why). Each figure is the
//   median of --runs runs (5).
// - Phases (--phases): the frame built up phase by phase (swap, scale to the window,
//   background, track, runner and shadow, overlays), each step's cost the difference to the
//   one before. Differences, not timers: a software rasteriser draws a frame's phases
//   together at the end, and timing each apart would change what is timed.
// - Ghost (--ghost): the run frame without and with a ghost standing two rows ahead in the
//   next lane (the same run, the ghost's figure blended over the track).
// - Paced (--paced): processor time of the whole process (the rasteriser's threads included)
//   per frame of the real run with the flip paced at the refresh rate, full screen; the paced
//   rate, the share of frames that missed it and the longest frame.
// - Pieces (--pieces, with the paced rows): where each paced frame's time went (drawn, the
//   wait's lateness, the swap), what made the missed frames late, and the same paced measure
//   of frames that only show the picture.

#include "game/game.h"
#include "graphics/forwarding_drawing.h"
#include "graphics/gl/gl_display.h"
#include "graphics/overlays.h"
#include "graphics/run_drawing.h"
#include "graphics/scene.h"
#include "levels/catalogue.h"
#include "levels/track.h"
#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmUpFrames = 20;
constexpr int kMeasuredFrames = 200;
constexpr int kPacedFrames = 120;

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

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

void pushEscape(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&e);
}

// Seconds of `frames` frames after the warm-up; the last frame is waited for.
double timeFrames(tarvel::GlDisplay& display, int frames, const std::function<void()>& frame) {
    Clock::time_point start;
    for (int i = 0; i < kWarmUpFrames + frames; ++i) {
        if (i == kWarmUpFrames) {
            start = Clock::now();
        }
        frame();
    }
    display.readPixel(tarvel::SurfaceId::Backbuffer, 0, 0);
    return seconds(Clock::now() - start);
}

// What a stretch of real run frames cost: wall and processor seconds, and each frame's wall
// milliseconds (from one message pump to the next).
struct Spent {
    double wall = 0;
    double processor = 0;
    std::vector<double> frameMs;
    std::vector<tarvel::GlWindow::SwapTiming> swaps;
};

Spent runFrames(tarvel::GlDisplay& display, CountingPlatform& platform, tarvel::GameState& state,
                int frames, tarvel::RunWatcher* ghost = nullptr) {
    NoSound silence;
    tarvel::SoundEffects effects(state.settings, silence);
    tarvel::RunDrawing runScreen{display};
    tarvel::Game game(state,
                      tarvel::Services{platform, runScreen, effects, nullptr, nullptr, ghost});
    Clock::time_point start;
    double processorStart = 0;
    Clock::time_point last;
    Spent spent;
    // Pump 1 belongs to the run start; pump n + 1 follows frame n.
    platform.pumps = 0;
    platform.onPump = [&](int n) {
        const Clock::time_point now = Clock::now();
        if (n > kWarmUpFrames + 1 && n <= kWarmUpFrames + frames + 1) {
            spent.frameMs.push_back(1000 * seconds(now - last));
            spent.swaps.push_back(display.lastSwap());
        }
        last = now;
        if (n == kWarmUpFrames + 1) {
            start = now;
            processorStart = processSeconds();
        }
        if (n == kWarmUpFrames + frames + 1) {
            display.readPixel(tarvel::SurfaceId::Backbuffer, 0, 0);
            spent.wall = seconds(Clock::now() - start);
            spent.processor = processSeconds() - processorStart;
            pushEscape(true);
        }
    };
    game.spiel();
    platform.onPump = nullptr;
    pushEscape(false);
    return spent;
}

// A display in a mode, on the level the frames show.
struct Bench {
    Bench(CountingPlatform& platform, int w, int h, bool windowed, bool vsync, bool sharp = false)
        : display(modeOf(w, h), platform, options(windowed, vsync, sharp)) {
        state.mode = modeOf(w, h);
        tarvel::LevelLoader loader(state.level, "bench_draw", ".");
        loader.loadlevel("Vorsicht Falle!");
        state.settings.viewdepth = 30;
        state.settings.showboxes = true;
        display.showWindow();
        display.initdx();
        display.init3d();
    }
    ~Bench() { display.release(); }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    static tarvel::DisplayMode modeOf(int w, int h) {
        return tarvel::DisplayMode{static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), 32};
    }
    static tarvel::DisplayOptions options(bool windowed, bool vsync, bool sharp) {
        tarvel::DisplayOptions o;
        o.windowed = windowed;
        o.vsync = vsync;
        o.sharpScale = sharp;
        return o;
    }

    tarvel::GameState state;
    tarvel::GlDisplay display;
};

// The frame with nothing but the background, as the game would draw it without a track.
void bareFrame(Bench& b) {
    const tarvel::Rect whole{0, 0, b.state.mode.screenw, b.state.mode.screenh};
    b.display.copy(tarvel::SurfaceId::Backbuffer, 0, 0, tarvel::SurfaceId::Background1, whole,
                   false);
    b.display.flip();
}

std::string shownAs(int w, int h, bool windowed, const SDL_DisplayMode& desktop) {
    char text[40];
    if (windowed) {
        std::snprintf(text, sizeof text, "window %dx%d", w, h);
    } else {
        std::snprintf(text, sizeof text, "full screen %dx%d", desktop.w, desktop.h);
    }
    return text;
}

struct Config {
    int w;
    int h;
    bool windowed;
};

constexpr Config kConfigs[] = {
    {640, 480, false}, {640, 480, true}, {1024, 768, false}, {1024, 768, true}};

// Rates of the bare and the run frame.
void rates(CountingPlatform& platform, const SDL_DisplayMode& desktop, int runs) {
    std::printf("rates (median of %d runs)\n", runs);
    for (const Config& c : kConfigs) {
        Bench b(platform, c.w, c.h, c.windowed, false);
        std::vector<double> bare;
        std::vector<double> run;
        std::vector<double> ratio;
        for (int i = 0; i < runs; ++i) {
            bare.push_back(kMeasuredFrames /
                           timeFrames(b.display, kMeasuredFrames, [&b] { bareFrame(b); }));
            run.push_back(kMeasuredFrames /
                          runFrames(b.display, platform, b.state, kMeasuredFrames).wall);
            ratio.push_back(run.back() / bare.back());
        }
        std::printf("%4dx%-4d  %-22s background only %7.1f fps   run frame %7.1f fps   "
                    "ratio %.2f\n",
                    c.w, c.h, shownAs(c.w, c.h, c.windowed, desktop).c_str(), median(bare),
                    median(run), median(ratio));
    }
}

// The run frame without and with a ghost, the same run.
void ghostRates(CountingPlatform& platform, const SDL_DisplayMode& desktop, int runs) {
    std::printf("run frame without and with a ghost (median of %d runs)\n", runs);
    for (const Config& c : kConfigs) {
        Bench b(platform, c.w, c.h, c.windowed, false);
        tarvel::GhostTrack track;
        track.add({0,
                   {2, tarvel::bhoehe(b.state.level, tarvel::RunnerState{}), 30,
                    tarvel::Rect{0, 192, 64, 256}}});
        std::vector<double> without;
        std::vector<double> with;
        for (int i = 0; i < runs; ++i) {
            without.push_back(kMeasuredFrames /
                              runFrames(b.display, platform, b.state, kMeasuredFrames).wall);
            tarvel::Ghost ghost(track, b.state.level.lines[0].size());
            with.push_back(kMeasuredFrames /
                           runFrames(b.display, platform, b.state, kMeasuredFrames, &ghost).wall);
        }
        std::printf("%4dx%-4d  %-22s without %7.1f fps (%6.3f ms)   with %7.1f fps (%6.3f ms)\n",
                    c.w, c.h, shownAs(c.w, c.h, c.windowed, desktop).c_str(), median(without),
                    1000 / median(without), median(with), 1000 / median(with));
    }
}

// The scene's draws passed on, the runner's and its shadow's left out where asked: the
// runner has texture 0, its shadow texture 4.
class SceneFilter : public tarvel::ForwardingDrawing {
  public:
    SceneFilter(tarvel::GlDisplay& display, bool runner)
        : ForwardingDrawing(display), runner_(runner) {}

    void setTexture(int index) override {
        texture_ = index;
        ForwardingDrawing::setTexture(index);
    }
    void draw(tarvel::Mesh mesh) override {
        if (runner_ || (texture_ != 0 && texture_ != 4)) {
            ForwardingDrawing::draw(mesh);
        }
    }

  private:
    bool runner_;
    int texture_ = -1;
};

// The frame built up to a phase, each phase on top of those before it.
enum class Phase { Swap, Scale, Background, Track, Runner, Overlays, Count };
constexpr const char* kPhaseNames[] = {"swap",  "scale",         "background",
                                       "track", "runner+shadow", "overlays"};

void phaseFrame(Bench& b, Phase upTo, const tarvel::RunnerState& runner) {
    tarvel::GlDisplay& d = b.display;
    if (upTo >= Phase::Background) {
        SceneFilter drawing(d, upTo >= Phase::Runner);
        // A cell of the runner's sprite sheet, as every frame copies one.
        tarvel::sceneStart(drawing, tarvel::Rect{0, 0, 64, 64}, b.state.level.bgimg, b.state.mode);
        if (upTo >= Phase::Track) {
            tarvel::drawTrack(drawing, b.state.level, runner, b.state.settings);
        } else {
            d.endScene();
        }
        if (upTo >= Phase::Overlays) {
            tarvel::drawFirstOverlays(d, b.state.mode, runner, b.state.level, b.state.settings);
            tarvel::drawFrameRate(d, b.state.mode, runner, b.state.settings);
        }
    }
    if (upTo >= Phase::Scale) {
        d.present();
    }
    d.swapWindow();
}

// Milliseconds of each phase (the frame up to it less the frame up to the one before).
void phases(CountingPlatform& platform, const SDL_DisplayMode& desktop, int runs, bool sharp) {
    std::printf("phases in ms per frame, %s scale (median of %d runs of %d frames)\n",
                sharp ? "scharf" : "weich", runs, kMeasuredFrames);
    std::printf("%-34s", "");
    for (const char* name : kPhaseNames) {
        std::printf("%15s", name);
    }
    std::printf("%10s\n", "frame");
    for (const Config& c : kConfigs) {
        Bench b(platform, c.w, c.h, c.windowed, false, sharp);
        tarvel::sceneSetup(b.display);
        tarvel::RunnerState runner;
        runner.ypos = tarvel::bhoehe(b.state.level, runner);
        std::vector<double> upTo[static_cast<int>(Phase::Count)];
        for (int i = 0; i < runs; ++i) {
            for (int p = 0; p < static_cast<int>(Phase::Count); ++p) {
                const double s = timeFrames(b.display, kMeasuredFrames,
                                            [&] { phaseFrame(b, static_cast<Phase>(p), runner); });
                upTo[p].push_back(1000 * s / kMeasuredFrames);
            }
        }
        std::printf("%4dx%-4d  %-24s", c.w, c.h, shownAs(c.w, c.h, c.windowed, desktop).c_str());
        double before = 0;
        for (const auto& times : upTo) {
            std::printf("%15.3f", median(times) - before);
            before = median(times);
        }
        std::printf("%10.3f\n", before);
    }
}

// A paced frame on time lands within a millisecond of its slot; later than that it missed the
// display's rate.
constexpr double kLateMs = 1.0;

// The paced rows: each mode with each scale asked for (false the fitted one, true the sharp).
std::vector<std::tuple<int, int, bool>> pacedRows(const std::vector<bool>& scales) {
    std::vector<std::tuple<int, int, bool>> rows;
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1024, 768}}) {
        for (const bool sharp : scales) {
            rows.emplace_back(w, h, sharp);
        }
    }
    return rows;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

// The medians over the runs of a paced row: rate, missed frames, longest frame.
struct PacedFigures {
    std::vector<double> fps;
    std::vector<double> missed;
    std::vector<double> longest;
    // Every frame of every run, for the pieces.
    std::vector<double> frameMs;
    std::vector<tarvel::GlWindow::SwapTiming> swaps;

    void add(double wall, const std::vector<double>& frames, double budgetMs) {
        fps.push_back(static_cast<double>(frames.size()) / wall);
        const auto late = std::count_if(frames.begin(), frames.end(),
                                        [&](double ms) { return ms > budgetMs + kLateMs; });
        missed.push_back(100.0 * static_cast<double>(late) /
                         static_cast<double>(std::max<std::size_t>(1, frames.size())));
        longest.push_back(percentile(frames, 1));
        frameMs.insert(frameMs.end(), frames.begin(), frames.end());
    }
    void print(const char* what) const {
        std::printf("%-18s %5.1f fps  missed %5.1f%%  longest %6.1f ms", what, median(fps),
                    median(missed), median(longest));
    }
    // Where a frame's time went: drawn (from the last swap's return to the wait, the
    // rasteriser's work included), the wait's lateness against what the pacer asked, the swap;
    // and what made each missed frame late: drawn after its slot (no wait left), woken later
    // than the frame before, or a swap longer than the one before.
    void printPieces(double budgetMs) const {
        std::vector<double> drawn;
        std::vector<double> late;
        std::vector<double> swap;
        int missedBy[3] = {0, 0, 0};
        for (std::size_t i = 0; i < swaps.size() && i < frameMs.size(); ++i) {
            const tarvel::GlWindow::SwapTiming& t = swaps[i];
            drawn.push_back(frameMs[i] - t.waited - t.swapped);
            if (t.asked > 0) {
                late.push_back(t.waited - t.asked);
            }
            swap.push_back(t.swapped);
            if (i == 0 || frameMs[i] <= budgetMs + kLateMs) {
                continue;
            }
            const tarvel::GlWindow::SwapTiming& before = swaps[i - 1];
            const double woke = (t.waited - t.asked) - (before.waited - before.asked);
            missedBy[t.asked <= 0 ? 0 : (woke >= t.swapped - before.swapped ? 1 : 2)]++;
        }
        std::printf("    pieces, ms: drawn %5.2f (90%% %5.2f, longest %5.1f)  wait late by %5.2f "
                    "(%5.2f to %5.2f)  swap %5.2f (90%% %5.2f, longest %5.1f)\n",
                    median(drawn), percentile(drawn, 0.9), percentile(drawn, 1), median(late),
                    percentile(late, 0), percentile(late, 1), median(swap), percentile(swap, 0.9),
                    percentile(swap, 1));
        std::printf("    missed frames of all runs: %d drawn after their slot, %d woken late, "
                    "%d with a longer swap\n",
                    missedBy[0], missedBy[1], missedBy[2]);
    }
};

// The same paced measure of frames that only show the back buffer (scaled into the window)
// and swap: what the window and the X server cost without the game's drawing.
void pacedPictureOnly(Bench& b, int runs, double budgetMs) {
    PacedFigures figures;
    for (int i = 0; i < runs; ++i) {
        std::vector<double> frames;
        double first = 0;
        double last = 0;
        for (int f = 0; f <= kWarmUpFrames + kPacedFrames; ++f) {
            b.display.present();
            b.display.swapWindow();
            const tarvel::GlWindow::SwapTiming& t = b.display.lastSwap();
            if (f > kWarmUpFrames) {
                frames.push_back(t.returned - last);
                figures.swaps.push_back(t);
            } else if (f == kWarmUpFrames) {
                first = t.returned;
            }
            last = t.returned;
        }
        figures.add((last - first) / 1000, frames, budgetMs);
    }
    figures.print("  picture only");
    std::printf("\n");
    figures.printPieces(budgetMs);
}

// Processor time per frame of the real run, paced at the refresh rate, full screen; the share
// of frames that missed the rate and the longest frame; with `pieces`, where the frames' time
// went and the same measure of frames that only show the picture.
void paced(CountingPlatform& platform, const SDL_DisplayMode& desktop, int runs,
           const std::vector<bool>& scales, bool pieces) {
    // A display that tells no refresh rate (Xvfb) is paced at 60 Hz.
    const int hz = desktop.refresh_rate > 0 ? desktop.refresh_rate : 60;
    const double budgetMs = 1000.0 / hz;
    std::printf("paced at %d Hz, full screen %dx%d (median of %d runs of %d frames; missed: "
                "over %.1f ms)\n",
                hz, desktop.w, desktop.h, runs, kPacedFrames, budgetMs + kLateMs);
    for (const auto& [w, h, sharp] : pacedRows(scales)) {
        Bench b(platform, w, h, false, true, sharp);
        std::vector<double> processor;
        PacedFigures figures;
        for (int i = 0; i < runs; ++i) {
            const Spent spent = runFrames(b.display, platform, b.state, kPacedFrames);
            processor.push_back(1000 * spent.processor / kPacedFrames);
            figures.add(spent.wall, spent.frameMs, budgetMs);
            figures.swaps.insert(figures.swaps.end(), spent.swaps.begin(), spent.swaps.end());
        }
        char what[32];
        std::snprintf(what, sizeof what, "%4dx%-4d  %s", w, h, sharp ? "scharf" : "weich");
        figures.print(what);
        std::printf("  processor %6.2f ms per frame (%.0f%% of a core)\n", median(processor),
                    median(processor) * median(figures.fps) / 10);
        if (pieces) {
            figures.printPieces(budgetMs);
            pacedPictureOnly(b, runs, budgetMs);
        }
    }
}

struct Options {
    int runs = 5;
    bool rates = true;
    bool phases = false;
    bool paced = false;
    // With the paced rows, where their frames' time went.
    bool pieces = false;
    // The scales of the paced rows: the fitted (weich) and the sharp (scharf) one.
    std::vector<bool> scales{false, true};
    bool ghost = false;
};

bool parse(int argc, char** argv, Options& o) {
    bool any = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            o.runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--phases" || a == "--paced" || a == "--rates" || a == "--ghost") {
            if (!any) {
                o.rates = false;
                any = true;
            }
            (a == "--phases"  ? o.phases
             : a == "--paced" ? o.paced
             : a == "--ghost" ? o.ghost
                              : o.rates) = true;
        } else if (a == "--scale" && i + 1 < argc &&
                   (std::strcmp(argv[i + 1], "weich") == 0 ||
                    std::strcmp(argv[i + 1], "scharf") == 0)) {
            o.scales = {std::strcmp(argv[++i], "scharf") == 0};
        } else if (a == "--pieces") {
            o.pieces = o.paced = true;
            if (!any) {
                o.rates = false;
                any = true;
            }
        } else if (a == "--all") {
            o.rates = o.phases = o.paced = true;
            any = true;
        } else {
            std::fprintf(stderr, "usage: bench_draw [--rates] [--phases] [--paced] [--ghost] "
                                 "[--pieces] [--all] [--runs N] [--scale weich|scharf]\n");
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        return 1;
    }
    tarvel::SdlPlatform sdl;
    if (!sdl.started()) {
        return 1;
    }
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    CountingPlatform platform(sdl);
    if (options.rates) {
        rates(platform, desktop, options.runs);
    }
    if (options.phases) {
        // The sharp scale where it alone is asked for.
        phases(platform, desktop, options.runs, options.scales == std::vector<bool>{true});
    }
    if (options.paced) {
        paced(platform, desktop, options.runs, options.scales, options.pieces);
    }
    if (options.ghost) {
        ghostRates(platform, desktop, options.runs);
    }
    return 0;
}
