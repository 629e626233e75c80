// The whole game with nothing but a virtual pad: the first start's display-mode dialog, then
// the real main form, display, sound and level loading on the test's X server, from the start
// screen through a level played to its win and back to ENDE. The pad is worked at the game's own
// message pumps, one step after the other, each waiting for what the game shows (the pointer's
// place, the run's end), never for time. With TARVEL_PAD_SHOTS naming a folder, a screenshot of
// each step lands there.

#include "frontend/dialog/mode_source.h"
#include "frontend/dialog/select_mode.h"
#include "frontend/main_form.h"
#include "frontend/screens/screens.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/virtual_pad.h"
#include "platform/temp_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvel {
namespace {

using testing::ScopedEnv;
using testing::TempFolder;
using testing::VirtualPad;

// The SDL platform with a hook at every pump, on the game's own thread.
class DrivenPlatform : public SdlPlatform {
  public:
    void pumpMessages(std::u32string& typed) override {
        SdlPlatform::pumpMessages(typed);
        if (onPump) {
            onPump();
        }
    }
    std::function<void()> onPump;
};

// The modes a display driver reports at the first start: an 8-bit one the dialog leaves out,
// and none of 640x480 in 16 bits, so that nothing is chosen until the pad chooses.
class DriverModes : public ModeSource {
  public:
    void open() override {}
    std::vector<ScreenMode> modes() override {
        return {{640, 480, 8}, {640, 480, 32}, {800, 600, 32}, {1024, 768, 32}};
    }
    void close() override {}
};

// SDL's pads stay up while the test's virtual pad is plugged in, between the dialog's hold on
// them and the game's.
struct PadLayer {
    PadLayer() : started(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}
    ~PadLayer() {
        if (started) {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        }
    }
    PadLayer(const PadLayer&) = delete;
    PadLayer& operator=(const PadLayer&) = delete;
    bool started;
};

// "Level 1" of the player's own, over the built-in one: a short flat course the stick alone
// wins.
std::string straightCourse() {
    std::string text = "Grav=5\r\nBgImg=1\r\n";
    for (int lane = 0; lane < 8; ++lane) {
        text += "Line" + std::to_string(lane) + "=" + std::string(40, 'G') + "\r\n";
    }
    return text;
}

constexpr Sint16 kFull = 32767;
constexpr int kPressPumps = 3;
constexpr int kSettlePumps = 20;
// A game that has not reached ENDE by then is asked to quit, as SIGTERM does, so that a
// fault ends the test instead of hanging it.
constexpr int kMaxPumps = 20000;

class PadGameTest : public ::testing::Test {
  protected:
    PadGameTest()
        : home_("HOME", folder.path().c_str()),
          config_("XDG_CONFIG_HOME", (folder.path() / "config").c_str()),
          data_("XDG_DATA_HOME", (folder.path() / "data").c_str()),
          audio_("SDL_AUDIODRIVER", "dummy") {
        std::filesystem::create_directories(folder.path() / "data" / "tarvel" / "levels");
        testing::writeFile(folder.path() / "data" / "tarvel" / "levels" / "Level 1.tvl",
                           straightCourse());
    }

    // A step works the pad at a pump and says when it is done.
    using Step = std::function<bool()>;

    VirtualPoint pointer(const MainForm& form) {
        return virtualPoint(form.state.mode, platform->mousePosition());
    }
    // Holds the stick towards a point until the pointer is within a few units of it.
    Step pointTo(const MainForm& form, int x, int y) {
        return [this, &form, x, y] {
            const VirtualPoint p = pointer(form);
            const int dx = x - p.x;
            const int dy = y - p.y;
            pad->axis(SDL_CONTROLLER_AXIS_LEFTX, std::abs(dx) <= 4 ? 0 : (dx < 0 ? -kFull : kFull));
            pad->axis(SDL_CONTROLLER_AXIS_LEFTY, std::abs(dy) <= 4 ? 0 : (dy < 0 ? -kFull : kFull));
            return std::abs(dx) <= 4 && std::abs(dy) <= 4;
        };
    }
    // Presses a button for a few pumps and lets it go.
    Step press(int button) {
        return [this, button, pumps = 0]() mutable {
            pad->button(button, ++pumps <= kPressPumps);
            return pumps > kPressPumps;
        };
    }
    // A button down at one step and up at the next: one press, too short to repeat.
    Step tap(int button) {
        return [this, button, down = false]() mutable {
            pad->button(button, !down);
            down = !down;
            return !down;
        };
    }
    // Works the dialog with the steps, one at each of its pad's polls; the mode it started.
    std::optional<DisplayMode> chooseWithPad() {
        DriverModes modes;
        int polls = 0;
        return runSelectMode("tarvel", "", DisplayModeSettings(), modes, [&] {
            if (++polls == kMaxPumps) {
                std::raise(SIGTERM);
            }
            if (!steps.empty() && steps.front()()) {
                steps.pop_front();
            }
        });
    }
    Step wait(int pumps) {
        return [left = pumps]() mutable { return --left <= 0; };
    }
    Step shot(const std::string& name) {
        return [name] {
            if (const char* shots = std::getenv("TARVEL_PAD_SHOTS")) {
                const std::string command = "xwd -root -silent | convert xwd:- '" +
                                            std::string(shots) + "/" + name + ".png'";
                EXPECT_EQ(std::system(command.c_str()), 0) << command;
            }
            return true;
        };
    }

    TempFolder folder;
    ScopedEnv home_, config_, data_, audio_;
    std::optional<SdlVideo> video;
    std::optional<PadLayer> padLayer;
    std::optional<DrivenPlatform> platform;
    std::optional<VirtualPad> pad;
    std::deque<Step> steps;
    std::uint32_t pointerClock = 0;
};

TEST_F(PadGameTest, TheDialogsBackButtonEndsTheFirstStartWithNothingChosen) {
    video.emplace();
    ASSERT_TRUE(video->started()) << video->error();
    padLayer.emplace();
    ASSERT_TRUE(padLayer->started) << SDL_GetError();
    pad.emplace();
    ASSERT_TRUE(pad->plugged()) << SDL_GetError();
    steps = {wait(5), tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN), wait(5),
             tap(SDL_CONTROLLER_BUTTON_BACK)};
    EXPECT_EQ(chooseWithPad(), std::nullopt);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(DisplayModeSettings().defaultMode().empty());
}

TEST_F(PadGameTest, FromTheFirstStartsDialogToAWonLevelAndBackToEnde) {
    video.emplace();
    ASSERT_TRUE(video->started()) << video->error();
    padLayer.emplace();
    ASSERT_TRUE(padLayer->started) << SDL_GetError();
    pad.emplace();
    ASSERT_TRUE(pad->plugged()) << SDL_GetError();

    // Nothing stored: the dialog lists the modes. Down selects the first, down the next, up
    // goes back to the first; the south button starts in it.
    steps = {wait(5),
             tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
             tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
             wait(5),
             tap(SDL_CONTROLLER_BUTTON_DPAD_UP),
             shot("0-first-start-dialog"),
             tap(SDL_CONTROLLER_BUTTON_A)};
    const std::optional<DisplayMode> chosen = chooseWithPad();
    ASSERT_EQ(chosen, (DisplayMode{640, 480, 32})) << steps.size() << " dialog steps left";
    const std::string listed =
        testing::readFile(folder.path() / "config" / "Tarvel" / "settings.json");
    EXPECT_NE(listed.find("\"mode4\": \"1024x768, 32 Bit\""), std::string::npos) << listed;

    platform.emplace();
    // The pad's pointer moves by pumps, not by how busy the machine is.
    platform->setPointerClock([this] { return pointerClock; });

    StartOptions options;
    options.programName = "tarvel";
    options.windowed = true;
    options.moreLevelFolders.push_back(folder.path() / "data" / "tarvel" / "levels");
    MainForm form(*platform, *chosen, options);

    steps = {wait(kSettlePumps), shot("1-start-screen"),
             // Onto START (the band from virtual y 200 to 250) and click it.
             pointTo(form, 320, 225), press(SDL_CONTROLLER_BUTTON_A), wait(kSettlePumps),
             shot("2-level-selection"),
             // The selection opens on "Level 1": the south button plays it.
             press(SDL_CONTROLLER_BUTTON_A), wait(kSettlePumps),
             // Forward on the stick until the run is won.
             [this, &form] {
                 pad->axis(SDL_CONTROLLER_AXIS_LEFTY, -kFull);
                 return form.state.runner.zpos > 25;
             },
             shot("3-run"),
             [this, &form] {
                 if (form.state.settings.levelstep != 1) {
                     return false;
                 }
                 pad->axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
                 return true;
             },
             wait(kSettlePumps), shot("4-selection-after-the-win"),
             // The east button goes back to the start screen; ENDE (y 300 to 350) ends the game.
             press(SDL_CONTROLLER_BUTTON_B), wait(kSettlePumps), pointTo(form, 320, 325),
             shot("5-ende"), press(SDL_CONTROLLER_BUTTON_A)};
    std::size_t done = 0;
    int pumps = 0;
    platform->onPump = [&] {
        pointerClock += 10;
        if (++pumps == kMaxPumps) {
            std::raise(SIGTERM);
        }
        if (!steps.empty() && steps.front()()) {
            steps.pop_front();
            ++done;
        }
    };
    form.Form_Load();

    // ENDE acts on the click while the button is still held: the game ends inside the last step.
    EXPECT_EQ(steps.size(), 1U) << done << " steps done";
    // The win counted: its time is the level's best, and ENDE stored the display mode.
    const std::string records =
        testing::readFile(folder.path() / "data" / "tarvel" / "records.json");
    EXPECT_NE(records.find("Level 1"), std::string::npos) << records;
    const std::string settings =
        testing::readFile(folder.path() / "config" / "Tarvel" / "settings.json");
    EXPECT_NE(settings.find("640x480"), std::string::npos) << settings;
}

} // namespace
} // namespace tarvel
