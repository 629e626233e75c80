#pragma once
// A game on a scripted platform and a drawing recorder: the clock moves on at every flip, the
// sounds played are recorded with the clock and frame at which they started.

#include "audio/music_service.h"
#include "audio/sound_effects.h"
#include "game/game.h"
#include "game/run_rules.h"
#include "graphics/recording_drawing.h"
#include "graphics/run_drawing.h"
#include "levels/track_fixture.h"
#include "platform/key_codes.h"
#include "platform/scripted_platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tarvel {

struct PlayedSound {
    int sound = 0;
    int frame = 0;
    std::int32_t clock = 0;
};

class RecordingSoundBackend : public SoundBackend {
  public:
    explicit RecordingSoundBackend(ScriptedPlatform& platform) : platform_(platform) {}
    void startVoice(int /*slot*/, int sound) override {
        played.push_back({sound, platform_.frame(), platform_.msclock()});
        if (onPlay) {
            onPlay(sound);
        }
    }
    int count(int sound) const {
        return static_cast<int>(
            std::count_if(played.begin(), played.end(),
                          [sound](const PlayedSound& p) { return p.sound == sound; }));
    }
    std::vector<PlayedSound> played;
    std::function<void(int)> onPlay;

  private:
    ScriptedPlatform& platform_;
};

class CountingMusic : public MusicService {
  public:
    void testMusic() override {
        ++polls;
        if (onPoll) {
            onPoll();
        }
    }
    int polls = 0;
    std::function<void()> onPoll;
};

// A recorder that also lets a test act in the middle of a frame: the hook runs when the scene
// begins (frame step 4), after the frame's time step and before its keys are asked. It counts
// the dissolve's cells even while recording is off.
class HookedDrawing : public RecordingDrawing {
  public:
    void beginScene() override {
        RecordingDrawing::beginScene();
        ++scenes;
        if (onBeginScene) {
            onBeginScene();
        }
    }
    void fill(SurfaceId dst, const Rect& rect, std::uint32_t pixel) override {
        RecordingDrawing::fill(dst, rect, pixel);
        if (dst == SurfaceId::Worksurf) {
            ++worksurfFills;
            if (onWorksurfFill) {
                onWorksurfFill();
            }
        }
    }
    std::function<void()> onBeginScene;
    std::function<void()> onWorksurfFill;
    int scenes = 0; // frames that began their scene
    int worksurfFills = 0;
};

class GameTest : public ::testing::Test {
  protected:
    static constexpr int kMsPerFrame = 40; // frametime 0.4

    GameTest() {
        drawing.recording = false;
        drawing.onFlip = [this] { platform.nextFrame(); };
        setLevel(flatTrack(60), 0.05f);
        state.level.bgimg = 1;
    }

    // Lanes 1 to 7; lane 0 (off the track) is empty space as long as the longest lane.
    void setLevel(const std::vector<std::string>& lanes, float grav) {
        placeLanes(state.level, lanes);
        state.level.grav = grav;
    }

    // Runs at the flip of frame n, after everything the frame drew and did before presenting.
    void atFlip(int n, std::function<void()> action) { platform.at(n, std::move(action)); }

    // The runner as it stood at the flips from `first` to `last`; only the flips that end a
    // run frame count (not those of the dissolve or the win's zoom).
    void traceFrames(int last, int first = 1) {
        for (int k = first; k <= last; ++k) {
            atFlip(k, [this] {
                if (drawing.scenes > tracedScenes_) {
                    tracedScenes_ = drawing.scenes;
                    trace.push_back(state.runner);
                }
            });
        }
    }

    // Plays the run with Escape pressed at frame `last`, tracing the runner from `first` on.
    void playTraced(int last, int first = 1) {
        traceFrames(last, first);
        escapeAt(last);
        game.spiel();
    }

    void hold(int frame, int key) { platform.pressKey(frame, key); }
    void escapeAt(int frame) { platform.pressKey(frame, vk::Escape); }

    // Runs during frame n (the one whose flip is the n-th), before the frame asks its keys.
    void duringFrame(int n, std::function<void()> action) {
        hooks.emplace_back(n, std::move(action));
        drawing.onBeginScene = [this] {
            const int current = platform.frame() + 1;
            for (const auto& [frame, hook] : hooks) {
                if (frame == current) {
                    hook();
                }
            }
        };
    }

    // A key pressed and let go again during frame n, as a quick tap between two asks.
    void tapDuring(int n, int key) {
        duringFrame(n, [this, key] {
            platform.keys().keyDown(key);
            platform.keys().keyUp(key);
        });
    }

    void keyDownNow(int key) { platform.keys().keyDown(key); }

    // For tests of single steps: the runner placed by hand, the step's frame time set.
    void place(float zpos, float xpos, float ypos, float zspeed, float frametime) {
        state.runner.zpos = zpos;
        state.runner.xpos = xpos;
        state.runner.ypos = ypos;
        state.runner.zspeed = zspeed;
        state.runner.frametime = frametime;
    }

    GameState state;
    ScriptedPlatform platform{kMsPerFrame};
    HookedDrawing drawing;
    RecordingSoundBackend backend{platform};
    SoundEffects sound{state.settings, backend};
    CountingMusic music;
    RunDrawing runScreen{drawing};
    Game game{state, Services{platform, runScreen, sound, &music}};
    // The single steps of a run, for the tests of one step.
    RunRules rules{state, platform, sound};
    std::vector<RunnerState> trace;
    std::vector<std::pair<int, std::function<void()>>> hooks;

  private:
    int tracedScenes_ = 0;
};

} // namespace tarvel
