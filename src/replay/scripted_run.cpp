/*
 * Records a run driven by a script as a replay, played headless. A ScriptedPlatform supplies the
 * script's keys and a clock, a RecordingPlatform wraps it and is handed to the run as both its
 * platform and its frame observer, and the run's head is filled in once the run ends. holdKeys
 * turns a list of per-frame key bitmasks into the press and release events such a script
 * schedules.
 */
#include "replay/scripted_run.h"

#include "platform/key_codes.h"
#include "replay/headless_playback.h"
#include "replay/recording_platform.h"

#include <string>
#include <vector>

namespace tarvel {

Replay recordScriptedRun(GameState& state, const ScriptedRun& run,
                         const std::function<void(ScriptedPlatform&)>& script) {
    // The scripted clock starts at startClock and advances msPerFrame at each frame.
    ScriptedPlatform scripted(run.msPerFrame, run.startClock);
    RecordingPlatform recorder(scripted);
    HeadlessRun headless(state);
    // The scripted platform moves to its next frame only when the headless drawing flips, so one
    // shown picture is one scripted frame.
    headless.drawing.onFlip = [&scripted] { scripted.nextFrame(); };
    // The script runs before the game does: it only schedules key events, which the platform then
    // serves frame by frame.
    script(scripted);
    // This Escape is scheduled after the script's own events, so a script that never wins still
    // ends at maxFrames.
    scripted.pressKey(run.maxFrames, vk::Escape);

    // Taken before the run plays, so the head describes the state the replay has to start from.
    const RunStart start = runStartOf(state);
    const RunReport report = headless.play(recorder, &recorder, run.seed, run.watcher);
    Replay replay = recorder.replay();
    // The head needs the run's report, so it can only be built after play returns.
    replay.head = recordedHead(run.levelName, state.level, report, run.seed, start);
    return replay;
}

std::function<void(ScriptedPlatform&)> holdKeys(std::span<const std::uint8_t> held,
                                                std::span<const int> keyOfBit) {
    std::vector<std::uint8_t> frames(held.begin(), held.end());
    // A trailing empty entry, so every key still held in the last entry is released on the frame
    // after it.
    frames.push_back(0);
    std::vector<int> keys(keyOfBit.begin(), keyOfBit.end());
    return [frames = std::move(frames), keys = std::move(keys)](ScriptedPlatform& platform) {
        std::uint8_t before = 0;
        for (std::size_t k = 0; k < frames.size(); ++k) {
            const int frame = static_cast<int>(k);
            for (std::size_t bit = 0; bit < keys.size(); ++bit) {
                // Only changes produce events. For example, with held {1, 1, 0} and keyOfBit {Up},
                // Up is pressed at frame 0 and released at frame 2, with nothing at frame 1.
                const bool now = (frames[k] >> bit & 1U) != 0;
                const bool was = (before >> bit & 1U) != 0;
                if (now && !was) {
                    platform.pressKey(frame, keys[bit]);
                } else if (!now && was) {
                    platform.releaseKey(frame, keys[bit]);
                }
            }
            before = frames[k];
        }
    };
}

} // namespace tarvel
