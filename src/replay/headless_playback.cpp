/*
 * Plays a replay through a whole game with no display or sound and reports how it went.
 * playHeadless puts the head's run start into the state, then runs a HeadlessRun on a
 * ReplayPlatform that serves the recorded answers. A Sampler is the frame observer: it passes each
 * frame start on to that platform and notes the runner's place and speed. After the run, the
 * platform tells whether every answer matched and where the run left the recording.
 */
#include "replay/headless_playback.h"

#include "replay/replay_platform.h"

#include <array>
#include <charconv>

namespace tarvel {

namespace {

// Lets the replay open its next frame, then takes a sample when due: the runner after a number
// of frames played.
class Sampler : public FrameObserver {
  public:
    Sampler(const RunnerState& runner, int every, ReplayPlatform& next,
            std::vector<RunSample>& samples)
        : runner_(runner), every_(every), next_(next), samples_(samples) {}

    // The replay opens its frame first; the sample then reads the runner before the frame is
    // played, numbered by the frames already played, so the first sample is frame 0.
    void frameStarts() override {
        next_.frameStarts();
        take();
        ++frame_;
    }
    void take(bool last = false) {
        // An every_ of 0 or less takes only the last sample; with 100, samples are taken as frames
        // 0, 100, 200 ... begin.
        if (last || (every_ > 0 && frame_ % every_ == 0)) {
            const RunnerState& r = runner_;
            samples_.push_back({frame_, r.zpos, r.xpos, r.ypos, r.zspeed, r.xspeed, r.yspeed});
        }
    }

  private:
    const RunnerState& runner_;
    int every_;
    ReplayPlatform& next_;
    std::vector<RunSample>& samples_;
    int frame_ = 0; // frames played
};

} // namespace

HeadlessRun::HeadlessRun(GameState& state) : state_(state), sound_(state.settings, backend_) {
    drawing.recording = false;
}

RunReport HeadlessRun::play(Platform& platform, FrameObserver* frames, std::uint32_t seed,
                            RunWatcher* watcher) {
    Game game(state_, Services{platform, screen_, sound_, nullptr, frames, watcher});
    // Seeded before onStart and the first frame, so the whole run draws from the replay's stored
    // seed.
    game.random().seed(seed);
    if (onStart) {
        onStart(game);
    }
    try {
        game.spiel();
    } catch (const ProcessExit&) {
        // The run ended the program (developer mode); the run ends there.
    }
    // Reported even when the run ended the program.
    return game.report();
}

HeadlessPlayback playHeadless(const Replay& replay, GameState& state, int sampleEvery) {
    HeadlessPlayback result;
    ReplayPlatform player(replay);
    Sampler sampler(state.runner, sampleEvery, player, result.samples);
    // The run start goes into the state before the run is built; the sampler holds only a
    // reference to state.runner, so it reads whatever the run changes there.
    applyRunStart(replay.head.start, state);
    HeadlessRun run(state);
    result.report = run.play(player, &sampler, replay.head.seed);
    // The closing sample, numbered by the count of frames started.
    sampler.take(true);
    result.asRecorded = player.finish();
    result.divergence = player.divergence();
    return result;
}

bool sameOutcome(const ReplayHead& head, std::size_t frames, const RunReport& report) {
    // The replay holds one frame more than the report counts: a report of 412 frames matches 413
    // recorded ones.
    return head.won == report.won && frames == static_cast<std::size_t>(report.frames) + 1 &&
           head.gameTimeMs == report.gameTime.milliseconds() && head.crashes == report.crashes &&
           head.cheat == report.cheat;
}

std::string outcomeText(const RunReport& report) {
    std::string text = report.won ? "won" : "left";
    text += ", " + std::to_string(report.frames) + " frames, " + formatGameTime(report.gameTime);
    text += ", " + std::to_string(report.crashes) + (report.crashes == 1 ? " crash" : " crashes");
    text += report.cheat ? ", cheat mode" : ", no cheat";
    return text;
}

std::string sampleText(const RunSample& s) {
    // The shortest text that reads back to the same float, whatever the locale.
    std::string text = "f" + std::to_string(s.frame);
    const auto add = [&text](const char* name, float value) {
        std::array<char, 32> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        text += ' ';
        text += name;
        text += '=';
        text.append(digits.data(), end);
    };
    add("z", s.zpos);
    add("x", s.xpos);
    add("y", s.ypos);
    add("vz", s.zspeed);
    add("vx", s.xspeed);
    add("vy", s.yspeed);
    return text;
}

} // namespace tarvel
