// Pictures of chosen frames of the real game, compared with the reference pictures in
// tests/graphics/gl/frames/. The game plays a built-in level on the real display (a window of
// 640 x 480 in 32 bits, vsync off, the game's own images) with the test's clock and keys, so
// every frame is the same on every run however busy the machine is. A frame is taken from the
// back buffer just before its flip; `presented` is the window's picture at full screen, read
// after the back buffer is scaled into it and before the swap, and `presented_scharf` the same
// with the sharp scale.
//
// A frame passes when every channel of every pixel is within kTolerance of its reference. On
// a failure the frame (<name>.actual.png) and its differences (<name>.diff.png: red beyond the
// tolerance, yellow within, over the darkened reference) are written to the working directory.
//
// The references are made by this program: with TARVEL_WRITE_FRAMES=<folder> set it writes
// the frames there instead of comparing them, e.g. from the build folder:
//   export TARVEL_WRITE_FRAMES=$PWD/../tests/graphics/gl/frames
//   xvfb-run -a -s "-screen 0 1280x1024x24" tests/graphics/gl/frame_picture_tests
// Look at every picture before committing it.

#include "graphics/forwarding_drawing.h"
#include "graphics/gl/run_fixture.h"
#include "levels/catalogue.h"
#include "support/frame_compare.h"
#include "support/png_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {
namespace {

using testing::pushKey;
using testing::pushText;
using testing::RgbImage;

// Mesa's software rasteriser may round a tinted texel one level differently on a processor
// with another vector width or with fused multiply-add; two levels leave room for that and
// for the scaling of the full-screen picture. A moved edge, a lost tile or a changed colour
// is far beyond it.
constexpr int kTolerance = 2;
constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
// The X screen the test script runs the display tests on: 640 x 480 fills 1280 x 960 of it.
constexpr int kDesktopW = 1280;
constexpr int kDesktopH = 1024;

// Forwards every drawing to the display; just before the flip numbered `at` (1 being the
// first of the run) it hands over to `take`, which may read what that flip shows.
class FlipCapture : public ForwardingDrawing {
  public:
    FlipCapture(GlDisplay& display, int at, std::function<void()> take)
        : ForwardingDrawing(display), at_(at), take_(std::move(take)) {}

    void flip() override {
        if (++flips_ == at_) {
            take_();
        }
        ForwardingDrawing::flip();
    }

  private:
    int at_;
    std::function<void()> take_;
    int flips_ = 0;
};

LevelRecord builtinLevel(std::string_view name) {
    const std::string head = "Nam=" + std::string(name) + "$";
    LevelRecord level;
    for (const std::string_view entry : builtinLevelEntries(builtinLevelText())) {
        if (entry.starts_with(head)) {
            applyBuiltinLevel(level, entry);
            return level;
        }
    }
    ADD_FAILURE() << "no built-in level " << name;
    return level;
}

using testing::RunScript;

RunScript noKeys() {
    return {};
}

// Up held from the start: the runner speeds up towards the tunnel.
RunScript speedUp() {
    return {{1, [] { pushKey(SDLK_UP, SDL_SCANCODE_UP, true); }}};
}

// The console snapped open, "help" entered, and a command typed but not yet entered.
RunScript consoleWithHelp() {
    return {{2,
             [] {
                 pushKey(SDLK_HOME, SDL_SCANCODE_HOME, true);
                 pushKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, true);
                 pushKey(SDLK_LCTRL, SDL_SCANCODE_LCTRL, true);
             }},
            {3,
             [] {
                 pushKey(SDLK_HOME, SDL_SCANCODE_HOME, false);
                 pushKey(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, false);
                 pushKey(SDLK_LCTRL, SDL_SCANCODE_LCTRL, false);
                 pushText("help");
             }},
            {4,
             [] {
                 pushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
                 pushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
             }},
            {5, [] { pushText("viewdepth=45"); }}};
}

enum class Shown : std::uint8_t {
    Backbuffer,  // the frame the game drew
    Window,      // the frame as the full-screen window shows it
    SharpWindow, // the same with the sharp scale: 2x, centred
};

struct FrameCase {
    const char* name; // of the reference picture
    const char* level;
    bool wonAtOnce; // lane 0 emptied: the first frame is past its end
    RunScript (*script)();
    int flip; // the flip taken, 1 being the run's first
    Shown shown;
    bool colourAid = false;
    LevelRecord (*course)() = nullptr; // a course of the test's own instead of the level
};

// The floors the colour aid marks beside their plain look-alikes, near and far: red, green and
// blue on the left, black under the runner, each colour again on the right in another order.
LevelRecord colourAidCourse() {
    LevelRecord level;
    level.grav = 0.05f;
    level.bgimg = 1;
    level.lines = {
        std::string(30, '.'),
        "xxxxrrxxRRxxrrxxRRxxrrxxRRxxxx",
        "xxxxggxxGGxxggxxGGxxggxxGGxxxx",
        "xxxxbbxxBBxxbbxxBBxxbbxxBBxxxx",
        "xxxxOOxxxxxxOOxxxxxxOOxxxxxxxx",
        "xxxxxxggxxbbxxrrxxOOxxggxxbbxx",
        "xxxxbbrrOOggxxbbrrOOggxxbbrrxx",
        "xxxxRRGGBBxxrrgbOxxrrggbbOOxxx",
    };
    return level;
}

// Every run has the game's start settings: view depth 30, boxes drawn.
const FrameCase kFrames[] = {
    {"start", "Level 1", false, noKeys, 1, Shown::Backbuffer},
    // Close before the wall of blocks three high, the tunnel through it straight ahead and the
    // shadow on the floor.
    {"blocks_and_tunnel", "Tja - Wie geht denn das?", false, speedUp, 160, Shown::Backbuffer},
    {"console", "Level 1", false, consoleWithHelp, 7, Shown::Backbuffer},
    // The zoom moves by a unit per 20 ms frame: half-way in at the 41st.
    {"win", "Level 1", true, noKeys, 41, Shown::Backbuffer},
    {"presented", "Level 1", false, noKeys, 1, Shown::Window},
    {"presented_scharf", "Level 1", false, noKeys, 1, Shown::SharpWindow},
    // The colour aid's marks at every distance of the view (the pictures simulated for colour
    // blindness beside it: tools/colour_blind.py).
    {"colour_aid", "", false, noKeys, 1, Shown::Backbuffer, true, colourAidCourse},
};

class FramePicture : public testing::RunFixture, public ::testing::WithParamInterface<FrameCase> {
  protected:
    // Plays the case's run and returns the frame it shows at the chosen flip.
    RgbImage capture(const FrameCase& c) {
        gameImages = true;
        windowed = c.shown == Shown::Backbuffer;
        LevelRecord level = c.course != nullptr ? c.course() : builtinLevel(c.level);
        state.settings.colourAid = c.colourAid;
        if (c.wonAtOnce) {
            level.lines[0].clear();
        }
        open(testing::modeOf(kScreenW, kScreenH));
        display->setSharpScale(c.shown == Shown::SharpWindow);
        RgbImage frame;
        FlipCapture capture(*display, c.flip, [&] {
            if (c.shown != Shown::Backbuffer) {
                int w = 0;
                int h = 0;
                SDL_GL_GetDrawableSize(display->window(), &w, &h);
                frame = RgbImage::fromRgba(w, h, display->readWindow());
            } else {
                frame = RgbImage::fromRgba(kScreenW, kScreenH,
                                           display->readSurface(SurfaceId::Backbuffer));
            }
            escape();
        });
        playOn(capture, level, c.script());
        return frame;
    }
};

// Where the frames go instead of being compared; none when the variable is not set.
std::optional<std::filesystem::path> writeFolder() {
    const char* folder = std::getenv("TARVEL_WRITE_FRAMES");
    if (folder == nullptr || *folder == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(folder);
}

TEST_P(FramePicture, LooksAsItsReference) {
    const FrameCase& c = GetParam();
    if (c.shown != Shown::Backbuffer) {
        SDL_DisplayMode desktop;
        ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
        if (desktop.w != kDesktopW || desktop.h != kDesktopH) {
            GTEST_SKIP() << "the reference is the full-screen window on a " << kDesktopW << " x "
                         << kDesktopH << " screen; this X screen is " << desktop.w << " x "
                         << desktop.h;
        }
    }
    const RgbImage frame = capture(c);
    ASSERT_GT(frame.w, 0) << "frame " << c.flip << " was never shown";
    const std::string file = std::string(c.name) + ".png";
    if (const auto folder = writeFolder()) {
        testing::writePng(*folder / file, frame);
        std::cout << "wrote " << (*folder / file).string() << "\n";
        return;
    }
    const RgbImage reference = testing::readPng(std::filesystem::path(TARVEL_FRAMES_DIR) / file);
    const testing::FrameDifference d = testing::compareFrames(reference, frame, kTolerance);
    std::cout << c.name << ": " << testing::describe(d) << "\n";
    if (d.passes()) {
        return;
    }
    const auto actualFile = std::filesystem::absolute(std::string(c.name) + ".actual.png");
    const auto diffFile = std::filesystem::absolute(std::string(c.name) + ".diff.png");
    testing::writePng(actualFile, frame);
    testing::writePng(diffFile, testing::differenceImage(reference, frame, kTolerance));
    ADD_FAILURE() << c.name << " (" << frame.w << " x " << frame.h << ", the reference "
                  << reference.w << " x " << reference.h << "): " << testing::describe(d)
                  << "\n  the frame: " << actualFile.string()
                  << "\n  the differences: " << diffFile.string();
}

INSTANTIATE_TEST_SUITE_P(Frames, FramePicture, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace tarvel
