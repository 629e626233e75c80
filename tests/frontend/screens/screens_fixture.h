#pragma once
// The screens on a scripted platform and a drawing recorder. Every message pump is one scripted
// frame (the clock moves on by msPerFrame), so a script schedules its keys by pump count. Keys
// can also be tapped: down now and let go right after the screen first asks about them. Every
// wait is bounded: a screen that never returns fails the test instead of hanging it.

#include "frontend/screens/screens.h"
#include "graphics/recording_drawing.h"
#include "platform/key_codes.h"
#include "platform/scripted_platform.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tarvel {

// Thrown when a screen keeps waiting far beyond any script.
struct ScreenNeverReturned : std::runtime_error {
    ScreenNeverReturned() : std::runtime_error("the screen never returned") {}
};

class ScreenPlatform : public ScriptedPlatform {
  public:
    using ScriptedPlatform::ScriptedPlatform;
    static constexpr long kMaxQueries = 2'000'000;

    std::int16_t keyState(int vk) override {
        if (++queries > kMaxQueries) {
            throw ScreenNeverReturned();
        }
        const std::int16_t state = ScriptedPlatform::keyState(vk);
        if (taps_.erase(vk) != 0) {
            keys().keyUp(vk);
        }
        if (onQuery) {
            onQuery(vk);
        }
        return state;
    }

    // Down now, up again once the screen has asked about it.
    void tap(int vk) {
        keys().keyDown(vk);
        taps_.insert(vk);
    }
    bool tapPending() const { return !taps_.empty(); }
    void hold(int vk) { keys().keyDown(vk); }
    void letGo(int vk) { keys().keyUp(vk); }

    // The pointer at a back-buffer pixel.
    void pointAt(int x, int y) { mouse = MousePosition{x, y}; }

    long queries = 0;
    std::function<void(int)> onQuery;

  private:
    std::set<int> taps_;
};

class FakeHost : public ScreenHost {
  public:
    static constexpr int kMaxPumps = 200'000;

    explicit FakeHost(ScreenPlatform& platform) : platform_(platform) {}

    bool dxDoEvents() override {
        if (++pumps > kMaxPumps) {
            throw ScreenNeverReturned();
        }
        platform_.pumpMessages(typedInto != nullptr ? *typedInto : typed_);
        platform_.nextFrame();
        if (onPump) {
            onPump();
        }
        return false;
    }
    void loadlevel(const std::string& titl) override { calls.push_back("loadlevel " + titl); }
    const std::vector<std::string>& levelnames() const override { return names; }
    void spiel() override {
        calls.emplace_back("spiel");
        if (onSpiel) {
            onSpiel();
        }
    }
    void playCodedLevel(const CodedLevel& level) override {
        calls.push_back("playCodedLevel " + level.name);
        coded.push_back(level);
        if (onSpiel) {
            onSpiel();
        }
    }
    void SelectMode(const DisplayMode& mode) override {
        calls.push_back("SelectMode " +
                        displayModeText(mode.screenw, mode.screenh, mode.screenbits));
    }
    std::optional<GameTime> bestTime(const std::string& levelName) override {
        const auto best = bests.find(levelName);
        return best == bests.end() ? std::nullopt : std::optional<GameTime>(best->second);
    }
    bool playSolution(const std::string& levelName) override {
        calls.push_back("playSolution " + levelName);
        if (onSolution) {
            onSolution();
        }
        return hasSolution;
    }
    bool playBest(const std::string& levelName) override {
        calls.push_back("playBest " + levelName);
        if (onSolution) {
            onSolution();
        }
        return hasBest;
    }
    bool raceSolution() override {
        calls.emplace_back("raceSolution");
        if (hasSolution && onSpiel) {
            onSpiel();
        }
        return hasSolution;
    }
    std::string takeRunNote() override { return std::exchange(runNote, {}); }

    std::vector<std::string> names;
    std::vector<std::string> calls;
    std::map<std::string, GameTime> bests;
    int pumps = 0;
    std::function<void()> onPump;
    std::function<void()> onSpiel;
    std::function<void()> onSolution;
    bool hasSolution = true;
    bool hasBest = true;
    std::string runNote;           // what the next takeRunNote gives
    std::vector<CodedLevel> coded; // the levels of the codes played
    // Where typed characters go, as the game's pump puts them into its state (none: dropped).
    std::u32string* typedInto = nullptr;

  private:
    ScreenPlatform& platform_;
    std::u32string typed_;
};

class CountingSound : public SoundBackend {
  public:
    void startVoice(int /*slot*/, int sound) override { played.push_back(sound); }
    int clicks() const {
        int n = 0;
        for (int s : played) {
            n += s == sound::Click ? 1 : 0;
        }
        return n;
    }
    std::vector<int> played;
};

// Notes which artwork the last full-screen background came from: the screen on show.
class ScreenDrawing : public RecordingDrawing {
  public:
    void stretch(SurfaceId dst, const Rect& dstRect, SurfaceId src, const Rect& srcRect,
                 bool keyed) override {
        RecordingDrawing::stretch(dst, dstRect, src, srcRect, keyed);
        if (dst == SurfaceId::Worksurf && srcRect == Rect{0, 0, 640, 480}) {
            if (screens.empty() || screens.back() != src) {
                screens.push_back(src);
            }
        }
    }
    SurfaceId onShow() const { return screens.empty() ? SurfaceId::Backbuffer : screens.back(); }
    // The screens shown, in order, each stay counted once.
    std::vector<SurfaceId> screens;
};

// The names "L0", "L1", ...
inline std::vector<std::string> catalogueOf(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("L" + std::to_string(i));
    }
    return names;
}

class ScreensTest : public ::testing::Test {
  protected:
    ScreensTest() : store(home.path(), "Tarvel") { state.mode = DisplayMode{640, 480, 16}; }

    // The calls recorded since `from` that start with `prefix`.
    std::vector<std::string> recorded(std::string_view prefix, std::size_t from = 0) const {
        std::vector<std::string> found;
        for (std::size_t i = from; i < drawing.calls.size(); ++i) {
            if (drawing.calls[i].starts_with(prefix)) {
                found.push_back(drawing.calls[i]);
            }
        }
        return found;
    }

    DisplayModeSettings displayModes() const { return DisplayModeSettings(store); }

    testing::TempFolder home;
    SettingsStore store;
    GameState state;
    ScreenPlatform platform{10};
    ScreenDrawing drawing;
    CountingSound sounds;
    SoundEffects effects{state.settings, sounds};
    FakeHost host{platform};
};

} // namespace tarvel
