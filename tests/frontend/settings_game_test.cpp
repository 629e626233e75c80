// The settings screen in the real game: the main form, display, sound and level loading on the
// test's X server, worked with the keyboard and the virtual pad. Jump is bound to J and a level
// whose gap only a jump crosses is won with it (Space no longer jumps); the effects are turned
// down to 0 and the sound back end's record shows no effect started in the run; the ghost, the
// scale, the timer, the colour aid and the language are switched and found in settings.json and
// in the game. Each step waits for what the game shows, never for time. With
// TARVEL_SETTINGS_SHOTS naming a folder, a screenshot of the settings screen lands there.

#include "common/language.h"
#include "frontend/main_form.h"
#include "frontend/screens/screens.h"
#include "frontend/start_options.h"
#include "platform/folder_listing.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/virtual_pad.h"
#include "platform/temp_folder.h"
#include "replay/headless_playback.h"
#include "support/test_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>

namespace tarvel {
namespace {

using testing::pushKey;
using testing::ScopedEnv;
using testing::TempFolder;
using testing::VirtualPad;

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

// "Level 1" of the player's own: a straight course with a gap of six rows from row 25 on, which
// only a jump at speed crosses.
constexpr int kGapRow = 25;
std::string gapCourse() {
    std::string text = "Grav=5\r\nBgImg=1\r\nLine0=" + std::string(60, '.') + "\r\n";
    for (int lane = 1; lane < 8; ++lane) {
        text += "Line" + std::to_string(lane) + "=" + std::string(kGapRow, 'G') +
                std::string(6, '.') + std::string(29, 'G') + "\r\n";
    }
    return text;
}

constexpr Sint16 kFull = 32767;
constexpr int kPressPumps = 3;
constexpr int kSettlePumps = 20;
constexpr int kMaxPumps = 30000;

class SettingsGameTest : public ::testing::Test {
  protected:
    SettingsGameTest()
        : home_("HOME", folder.path().c_str()),
          config_("XDG_CONFIG_HOME", (folder.path() / "config").c_str()),
          data_("XDG_DATA_HOME", (folder.path() / "data").c_str()),
          audio_("SDL_AUDIODRIVER", "dummy") {
        std::filesystem::create_directories(folder.path() / "data" / "tarvel" / "levels");
        testing::writeFile(folder.path() / "data" / "tarvel" / "levels" / "Level 1.tvl",
                           gapCourse());
    }
    ~SettingsGameTest() override { setLanguage(Language::German); }

    using Step = std::function<bool()>;

    VirtualPoint pointer(const MainForm& form) {
        return virtualPoint(form.state.mode, platform->mousePosition());
    }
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
    Step padPress(int button) {
        return [this, button, pumps = 0]() mutable {
            pad->button(button, ++pumps <= kPressPumps);
            return pumps > kPressPumps;
        };
    }
    // A key pressed and let go, then a few pumps for the screen to see it.
    Step key(SDL_Keycode sym, SDL_Scancode scancode) {
        return [sym, scancode, pumps = 0]() mutable {
            if (pumps == 0) {
                pushKey(sym, scancode, true);
                pushKey(sym, scancode, false);
            }
            return ++pumps > kPressPumps;
        };
    }
    void keys(SDL_Keycode sym, SDL_Scancode scancode, int times) {
        for (int i = 0; i < times; ++i) {
            steps.push_back(key(sym, scancode));
        }
    }
    Step wait(int pumps) {
        return [left = pumps]() mutable { return --left <= 0; };
    }
    Step shot(const std::string& name) {
        return [name] {
            if (const char* shots = std::getenv("TARVEL_SETTINGS_SHOTS")) {
                const std::string command =
                    "import -window root '" + std::string(shots) + "/" + name + ".png'";
                EXPECT_EQ(std::system(command.c_str()), 0) << command;
            }
            return true;
        };
    }
    std::string settingsFile() const {
        return testing::readFile(folder.path() / "config" / "Tarvel" / "settings.json");
    }

    TempFolder folder;
    ScopedEnv home_, config_, data_, audio_;
    std::optional<SdlVideo> video;
    std::optional<DrivenPlatform> platform;
    std::optional<VirtualPad> pad;
    std::deque<Step> steps;
    std::uint32_t pointerClock = 0;
};

TEST_F(SettingsGameTest, ChoicesMadeWithKeysAndPadTakeEffectAndAJumpOnJWinsTheLevel) {
    video.emplace();
    ASSERT_TRUE(video->started()) << video->error();
    platform.emplace();
    pad.emplace();
    ASSERT_TRUE(pad->plugged()) << SDL_GetError();
    platform->setPointerClock([this] { return pointerClock; });

    StartOptions options;
    options.programName = "tarvel";
    options.windowed = true;
    options.moreLevelFolders.push_back(folder.path() / "data" / "tarvel" / "levels");
    MainForm form(*platform, DisplayMode{640, 480, 32}, options);

    long clicksBeforeSilence = 0;
    float spaceHeight = 0;
    float highest = 0;
    bool spaceTried = false;
    bool jHeld = false;
    // The pad's Back opens the settings from the start screen.
    steps = {wait(kSettlePumps), padPress(SDL_CONTROLLER_BUTTON_BACK), wait(kSettlePumps)};
    // Keys: down to Springen (the thirteenth row), Enter, J.
    keys(SDLK_DOWN, SDL_SCANCODE_DOWN, 12);
    steps.push_back(key(SDLK_RETURN, SDL_SCANCODE_RETURN));
    steps.push_back(key(SDLK_j, SDL_SCANCODE_J));
    // Up to the effects (the second row) and down to 0 %.
    keys(SDLK_UP, SDL_SCANCODE_UP, 11);
    steps.push_back([&] {
        clicksBeforeSilence = form.soundBackend()->started(sound::Click);
        return true;
    });
    keys(SDLK_LEFT, SDL_SCANCODE_LEFT, 10);
    // Ghost, scale, timer and colour aid switched with Down and Enter.
    for (int row = 0; row < 4; ++row) {
        steps.push_back(key(SDLK_DOWN, SDL_SCANCODE_DOWN));
        steps.push_back(key(SDLK_RETURN, SDL_SCANCODE_RETURN));
    }
    steps.push_back(key(SDLK_DOWN, SDL_SCANCODE_DOWN));
    // The pad: its pointer onto the language, the d-pad's right twice (automatic, Deutsch,
    // English); the pad's jump on Y through the pointer and A.
    steps.insert(steps.end(),
                 {pointTo(form, 100, 302), padPress(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                  wait(kPressPumps), padPress(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), wait(kPressPumps),
                  pointTo(form, 360, 326), padPress(SDL_CONTROLLER_BUTTON_A), wait(kPressPumps),
                  padPress(SDL_CONTROLLER_BUTTON_Y), wait(kSettlePumps), shot("settings"),
                  // B leaves; the start screen speaks English from now on.
                  padPress(SDL_CONTROLLER_BUTTON_B), wait(kSettlePumps), pointTo(form, 320, 225),
                  padPress(SDL_CONTROLLER_BUTTON_A), wait(kSettlePumps),
                  padPress(SDL_CONTROLLER_BUTTON_A), wait(kSettlePumps)});
    // The run: Up held; Space tried before the gap (nothing), J held before it until the runner
    // is in the air, again after every crash, until the level is won.
    steps.push_back([&] {
        pushKey(SDLK_UP, SDL_SCANCODE_UP, true);
        return true;
    });
    steps.push_back([&] {
        const RunnerState& r = form.state.runner;
        highest = std::max(highest, r.ypos);
        if (!spaceTried && r.zpos > 80) {
            spaceTried = true;
            pushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, true);
        }
        if (spaceTried && r.zpos > 80 && r.zpos < 160) {
            spaceHeight = std::max(spaceHeight, r.ypos);
        }
        if (r.zpos >= 160 && r.zpos < 170) {
            pushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, false);
        }
        const bool beforeGap = r.zpos >= (kGapRow - 4) * 10 && r.zpos < kGapRow * 10;
        if (!jHeld && beforeGap && r.ypos <= 0) {
            pushKey(SDLK_j, SDL_SCANCODE_J, true);
            jHeld = true;
        } else if (jHeld && r.ypos > 0.3f) {
            pushKey(SDLK_j, SDL_SCANCODE_J, false);
            jHeld = false;
        }
        if (form.state.settings.levelstep != 1) {
            return false;
        }
        pushKey(SDLK_UP, SDL_SCANCODE_UP, false);
        return true;
    });
    std::array<long, 6> started{};
    steps.push_back([&] {
        for (int n = 0; n < 6; ++n) {
            started[static_cast<std::size_t>(n)] = form.soundBackend()->started(n);
        }
        return true;
    });
    steps.insert(steps.end(),
                 {wait(kSettlePumps), padPress(SDL_CONTROLLER_BUTTON_B), wait(kSettlePumps),
                  pointTo(form, 320, 325), padPress(SDL_CONTROLLER_BUTTON_A)});
    int pumps = 0;
    std::size_t done = 0;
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

    EXPECT_EQ(steps.size(), 1U) << done << " steps done";
    const std::string settings = settingsFile();
    for (const char* entry : {R"("Jump": "J")", R"("PadJump": "y")", R"("EffectsVolume": "0")",
                              R"("Shown": "0")", R"("Scale": "scharf")", R"("Timer": "1")",
                              R"("ColourAid": "1")", R"("Language": "en")"}) {
        EXPECT_NE(settings.find(entry), std::string::npos) << entry << " in " << settings;
    }
    // In force in the game.
    EXPECT_FALSE(form.state.settings.ghost);
    EXPECT_TRUE(form.state.settings.sharpscale);
    EXPECT_TRUE(form.state.settings.colourAid);
    EXPECT_EQ(language(), Language::English);
    // The win counted, jumped with J over the gap; Space lifted nobody.
    const std::string records =
        testing::readFile(folder.path() / "data" / "tarvel" / "records.json");
    EXPECT_NE(records.find("Level 1"), std::string::npos) << records;
    EXPECT_GT(highest, 1.0F);
    EXPECT_EQ(spaceHeight, 0.0F);
    // The record heard the clicks while the effects were up, and no effect after 0 %: no jump,
    // no landing, no win sound.
    EXPECT_GT(clicksBeforeSilence, 0);
    for (const int n : {sound::Jump, sound::Impact, sound::Win, sound::Explosion}) {
        EXPECT_EQ(started[static_cast<std::size_t>(n)], 0) << "sound " << n;
    }

    // The won run was kept as the level's best replay: it recorded what the rules saw, so it
    // plays to the same win without a display and without the player's keys.
    const std::filesystem::path best = folder.path() / "data" / "tarvel" / "replays" / "best";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(best)) {
        files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1U);
    const ReplayCheck check =
        checkReplay(files.front().string(), "tarvel", executableFolder(), options.moreLevelFolders);
    ASSERT_TRUE(check.replay) << check.error;
    GameState headless;
    LevelLoader loader(headless.level, "tarvel", executableFolder());
    loader.moreLevelFolders = options.moreLevelFolders;
    loader.loadlevel("");
    loader.loadlevel(check.replay->head.level);
    const HeadlessPlayback played = playHeadless(*check.replay, headless);
    EXPECT_TRUE(played.asRecorded) << played.divergence;
    EXPECT_TRUE(played.report.won);
    EXPECT_TRUE(sameOutcome(check.replay->head, check.replay->frameCount(), played.report));
}

} // namespace
} // namespace tarvel
