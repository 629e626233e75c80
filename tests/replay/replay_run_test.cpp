// The proof that a replay holds a whole run: a scripted run is recorded, its replay written
// as text and read back, and the run played again from the replay alone must pass through
// exactly the same runner states, bit for bit, frame by frame.

#include "audio/music_service.h"
#include "audio/sound_effects.h"
#include "game/game.h"
#include "graphics/recording_drawing.h"
#include "graphics/run_drawing.h"
#include "levels/catalogue.h"
#include "levels/track_fixture.h"
#include "platform/key_codes.h"
#include "platform/scripted_platform.h"
#include "replay/headless_playback.h"
#include "replay/recording_platform.h"
#include "replay/replay_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace tarvel {
namespace {

class SilentSound : public SoundBackend {
  public:
    void startVoice(int /*slot*/, int /*sound*/) override {}
};

class PolledMusic : public MusicService {
  public:
    void testMusic() override {
        if (onPoll) {
            onPoll();
        }
    }
    std::function<void()> onPoll;
};

// What a frame started from: the runner and the settings the run's keys change.
struct Snapshot {
    RunnerState runner;
    bool paused = false;
    bool cheatmode = false;
    bool showfps = false;
};

// Every field, floats by their bits.
std::array<std::uint32_t, 12> bits(const Snapshot& s) {
    const RunnerState& r = s.runner;
    const auto f = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    return {f(r.zpos),      f(r.xpos),     f(r.ypos), f(r.zspeed), f(r.xspeed), f(r.yspeed),
            f(r.frametime), f(r.animtime), r.crashed, s.paused,    s.cheatmode, s.showfps};
}

// Notes the state as each frame begins (and once more at the end), then tells the platform.
class Trace : public FrameObserver {
  public:
    Trace(const GameState& state, FrameObserver& next) : state_(state), next_(next) {}
    void frameStarts() override {
        note();
        next_.frameStarts();
    }
    void note() {
        frames.push_back({state_.runner, state_.settings.paused, state_.settings.cheatmode,
                          state_.settings.showfps});
    }
    std::vector<Snapshot> frames;

  private:
    const GameState& state_;
    FrameObserver& next_;
};

// Lets a script act in the middle of a frame, after the key-state sweep of the frame before.
class SceneHookDrawing : public RecordingDrawing {
  public:
    void beginScene() override {
        RecordingDrawing::beginScene();
        if (onBeginScene) {
            onBeginScene();
        }
    }
    std::function<void()> onBeginScene;
};

// A run's machine without a display: drawing is not recorded, sounds are not played.
struct Machine {
    explicit Machine(GameState& state) : sound(state.settings, backend) {
        drawing.recording = false;
    }
    SceneHookDrawing drawing;
    SilentSound backend;
    SoundEffects sound;
    PolledMusic music;
};

void builtinLevel(GameState& state, std::size_t k) {
    applyBuiltinLevel(state.level, builtinLevelEntries(builtinLevelText()).at(k));
}

void fixtureLevel(GameState& state, const std::vector<std::string>& lanes) {
    placeLanes(state.level, lanes);
    state.level.grav = 0.05f;
    state.level.bgimg = 1;
}

// What a scenario does to the recorded run.
struct Script {
    ScriptedPlatform& platform;
    PolledMusic& music;
    // Keys pressed and let go again during a frame (the one before the given flip), before
    // the frame asks for them: a tap the sweep at the end of a frame cannot swallow.
    std::vector<std::pair<int, int>> taps;
    void tap(int frame, int key) { taps.emplace_back(frame, key); }
};

struct Scenario {
    const char* name;
    int msPerFrame;
    std::int32_t startClock;
    std::function<void(GameState&)> level;
    std::function<void(Script&)> script;
    // What the recorded run must have done for the case to prove anything.
    std::function<void(const std::vector<Snapshot>&, const GameState&)> did;
};

bool any(const std::vector<Snapshot>& frames, const std::function<bool(const Snapshot&)>& f) {
    return std::any_of(frames.begin(), frames.end(), f);
}

const std::vector<Scenario> kScenarios = {
    {"crashes and starts again on a deadly floor", 40, 100000,
     [](GameState& s) { fixtureLevel(s, trackWithLane(80, 4, "======r" + flatLane(73))); },
     [](Script& s) {
         ScriptedPlatform& p = s.platform;
         p.pressKey(0, vk::Up);
         p.pressKey(700, vk::Escape);
     },
     [](const std::vector<Snapshot>& frames, const GameState&) {
         int crashes = 0;
         for (std::size_t k = 1; k < frames.size(); ++k) {
             crashes += frames[k].runner.crashed && !frames[k - 1].runner.crashed;
         }
         EXPECT_GE(crashes, 2);
     }},
    {"pauses and takes console commands on a built-in level", 30, 5000,
     [](GameState& s) { builtinLevel(s, 0); },
     [](Script& s) {
         ScriptedPlatform& p = s.platform;
         p.pressKey(0, vk::Up);
         s.tap(20, vk::Pause);
         s.tap(35, vk::Pause);
         s.tap(45, vk::Home);
         p.typeText(55, U"fps=1\r");
         p.typeText(60, U"viewdepth=25\r");
         s.tap(70, vk::End);
         p.pressKey(120, vk::Escape);
     },
     [](const std::vector<Snapshot>& frames, const GameState& s) {
         EXPECT_TRUE(any(frames, [](const Snapshot& f) { return f.paused; }));
         EXPECT_FALSE(s.settings.paused);
         EXPECT_TRUE(s.settings.showfps);
         EXPECT_EQ(s.settings.viewdepth, 25);
     }},
    {"cheat mode with the joystick on a built-in level", 25, 200000,
     [](GameState& s) { builtinLevel(s, 2); },
     [](Script& s) {
         ScriptedPlatform& p = s.platform;
         p.clipboard = std::string(kCheatPhrase);
         p.joystick = JoystickReading{.x = 32767, .y = 32767, .buttons = 0};
         // The mouse button held for 4.5 s of message-pump rounds at the start.
         p.keys().keyDown(vk::LeftButton);
         s.music.onPoll = [&p, polls = 0]() mutable {
             if (p.frame() == 0 && ++polls <= 45) {
                 p.advanceClock(100);
                 if (polls == 45) {
                     p.keys().keyUp(vk::LeftButton);
                 }
             }
         };
         p.pressKey(0, vk::Up);
         p.at(15, [&p] { p.joystick->buttons = 2; });
         p.pressKey(15, vk::Digit0 + 2);
         p.releaseKey(17, vk::Digit0 + 2);
         p.at(20, [&p] { p.joystick->buttons = 1; });
         p.at(30, [&p] { p.joystick = JoystickReading{.x = 65535, .y = 0, .buttons = 0}; });
         p.pressKey(90, vk::Escape);
     },
     [](const std::vector<Snapshot>& frames, const GameState& s) {
         EXPECT_TRUE(s.settings.cheatmode);
         EXPECT_TRUE(any(frames, [](const Snapshot& f) { return f.runner.xpos != 0; }));
         EXPECT_TRUE(any(frames, [](const Snapshot& f) { return f.runner.ypos > 0; }));
     }},
    {"wins with an odd frame time across the clock wrap", 17, INT32_MAX - 500,
     [](GameState& s) { fixtureLevel(s, flatTrack(12)); },
     [](Script& s) { s.platform.pressKey(0, vk::Up); },
     [](const std::vector<Snapshot>&, const GameState& s) { EXPECT_EQ(s.settings.levelstep, 1); }},
    {"takes over a paused game, the runner's vertical speed and a typed command", 20, 7000,
     [](GameState& s) {
         fixtureLevel(s, flatTrack(40));
         s.runner.yspeed = 0.4f;
         s.runner.animtime = 2.5f;
         s.settings.paused = true;
         s.console.consolepos = 210;
         s.typedkeys = U"fps=1\r";
     },
     [](Script& s) {
         s.platform.pressKey(0, vk::Up);
         s.tap(10, vk::Pause);
         s.platform.pressKey(80, vk::Escape);
     },
     [](const std::vector<Snapshot>& frames, const GameState& s) {
         EXPECT_TRUE(frames.front().paused);
         EXPECT_FALSE(frames.back().paused);
         EXPECT_TRUE(s.settings.showfps);
     }},
};

// A state as a fresh program has it: what the run takes over must come from the replay.
void forgetRunStart(GameState& state) {
    applyRunStart(RunStart{}, state);
}

// The recorded run: the script's platform, wrapped in the recorder.
std::vector<Snapshot> record(const Scenario& scenario, std::string& text) {
    GameState state;
    scenario.level(state);
    ScriptedPlatform scripted(scenario.msPerFrame, scenario.startClock);
    RecordingPlatform recorder(scripted);
    Machine machine(state);
    machine.drawing.onFlip = [&scripted] { scripted.nextFrame(); };
    Script script{scripted, machine.music, {}};
    scenario.script(script);
    machine.drawing.onBeginScene = [&] {
        for (const auto& [frame, key] : script.taps) {
            if (frame == scripted.frame() + 1) {
                scripted.keys().keyDown(key);
                scripted.keys().keyUp(key);
            }
        }
    };
    Trace trace(state, recorder);
    const RunStart start = runStartOf(state);
    RunDrawing runScreen{machine.drawing};
    Game game(state, Services{recorder, runScreen, machine.sound, &machine.music, &trace});
    game.spiel();
    trace.note();
    scenario.did(trace.frames, state);

    const RunReport& report = game.report();
    recorder.replay().head = {.level = scenario.name,
                              .levelHash = levelContentHash(state.level),
                              .version = "test",
                              .won = report.won,
                              .gameTimeMs = report.gameTime.milliseconds(),
                              .crashes = report.crashes,
                              .cheat = report.cheat,
                              .start = start};
    text = writeReplay(recorder.replay());
    const ReplayReading reading = readReplay(text);
    EXPECT_TRUE(reading.replay && *reading.replay == recorder.replay()) << reading.error;
    return trace.frames;
}

// The run again, from the replay's text alone.
std::vector<Snapshot> play(const Scenario& scenario, const std::string& text) {
    const ReplayReading reading = readReplay(text);
    if (!reading.replay) {
        ADD_FAILURE() << reading.error;
        return {};
    }
    GameState state;
    scenario.level(state);
    EXPECT_EQ(levelContentHash(state.level), reading.replay->head.levelHash);
    forgetRunStart(state);
    applyRunStart(reading.replay->head.start, state);
    ReplayPlatform player(*reading.replay);
    Machine machine(state);
    Trace trace(state, player);
    RunDrawing runScreen{machine.drawing};
    Game game(state, Services{player, runScreen, machine.sound, nullptr, &trace});
    game.spiel();
    trace.note();
    EXPECT_TRUE(player.finish()) << player.divergence();
    return trace.frames;
}

TEST(ReplayRun, APlayedBackRunPassesThroughTheSameStatesBitForBit) {
    for (const Scenario& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        std::string text;
        const std::vector<Snapshot> recorded = record(scenario, text);
        const std::vector<Snapshot> played = play(scenario, text);
        ASSERT_EQ(played.size(), recorded.size());
        for (std::size_t k = 0; k < recorded.size(); ++k) {
            ASSERT_EQ(bits(played[k]), bits(recorded[k])) << "frame " << k;
        }
    }
}

TEST(ReplayRun, PlayedHeadlessEveryRunEndsAsItsHeadSays) {
    for (const Scenario& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        std::string text;
        const std::vector<Snapshot> recorded = record(scenario, text);
        const ReplayReading reading = readReplay(text);
        ASSERT_TRUE(reading.replay) << reading.error;
        GameState state;
        scenario.level(state);
        forgetRunStart(state);
        const HeadlessPlayback played = playHeadless(*reading.replay, state, 10);
        EXPECT_TRUE(played.asRecorded) << played.divergence;
        EXPECT_TRUE(sameOutcome(reading.replay->head, reading.replay->frameCount(), played.report))
            << outcomeText(played.report);
        // Every tenth frame's runner, and the runner at the end, as the recorded run had it.
        ASSERT_FALSE(played.samples.empty());
        for (const RunSample& sample : played.samples) {
            ASSERT_LT(static_cast<std::size_t>(sample.frame), recorded.size());
            const RunnerState& r = recorded[static_cast<std::size_t>(sample.frame)].runner;
            EXPECT_EQ(sampleText(sample), sampleText({sample.frame, r.zpos, r.xpos, r.ypos,
                                                      r.zspeed, r.xspeed, r.yspeed}));
        }
        EXPECT_EQ(played.samples.back().frame, played.report.frames);
    }
}

TEST(ReplayRun, AReplayOfAnotherRunDiverges) {
    // The crash run's replay played on the won run's level: the runner crashes nowhere, so
    // the questions differ at some point and the replay says where instead of failing.
    const Scenario& crashes = kScenarios[0];
    std::string text;
    record(crashes, text);
    const ReplayReading reading = readReplay(text);
    ASSERT_TRUE(reading.replay) << reading.error;
    GameState state;
    kScenarios[3].level(state);
    ReplayPlatform player(*reading.replay);
    Machine machine(state);
    RunDrawing runScreen{machine.drawing};
    Game game(state, Services{player, runScreen, machine.sound, nullptr, &player});
    game.spiel();
    EXPECT_FALSE(player.finish());
    EXPECT_NE(player.divergence().find("frame "), std::string::npos) << player.divergence();
}

} // namespace
} // namespace tarvel
