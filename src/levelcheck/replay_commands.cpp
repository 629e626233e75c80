/*
 * Checks replays against the game and writes the checker's wins as replays. verifyReplay reads a
 * replay file, loads its level, refuses a level whose content hash differs from the recorded one,
 * and then prints the recorded and the played outcome. saveWinningRun records the checker's keys
 * as a scripted run from a fresh state, checks the recording against those keys, plays it back,
 * and only then writes it. Both go through the same pair of helpers: reportOf turns a replay head
 * into a report, and playbackFault replays headlessly and compares.
 */
#include "levelcheck/replay_commands.h"

#include "common/printable.h"

#include "replay/headless_playback.h"
#include "replay/replay_file.h"
#include "replay/scripted_run.h"

#include <array>
#include <cstdint>

namespace tarvel::levelcheck {

namespace {

// After a win the game shows the win picture for 1.6 s of clock time; a run that has not
// ended this long after its keys is ended with Escape.
constexpr int kMsAfterTheKeys = 4000;

// The run the head describes, as the run's report would have it.
RunReport reportOf(const ReplayHead& head, std::size_t frameCount) {
    RunReport report;
    report.won = head.won;
    // A recording of n frames reports n - 1 of them; an empty one reports 0, so the unsigned
    // subtraction never wraps.
    report.frames = frameCount > 0 ? static_cast<int>(frameCount - 1) : 0;
    report.crashes = head.crashes;
    report.cheat = head.cheat;
    // The head holds milliseconds and fromTenths takes tenths of a second: 12340 ms becomes 123.4.
    report.gameTime = GameTime::fromTenths(static_cast<double>(head.gameTimeMs) / 100.0);
    return report;
}

// Where the played run differs from the replay, or empty when it ends as recorded.
std::string playbackFault(const Replay& replay, const LevelRecord& level,
                          HeadlessPlayback& played) {
    GameState state;
    state.level = level;
    // `played` is filled even when a fault is returned, so the caller can still print the played
    // outcome.
    played = playHeadless(replay, state, 0);
    if (!played.asRecorded) {
        return "the run left the recording: " + played.divergence;
    }
    // The end is compared only once every frame asked what was recorded.
    if (!sameOutcome(replay.head, replay.frameCount(), played.report)) {
        return "the run did not end as the head says";
    }
    return {};
}

} // namespace

int verifyReplay(const std::string& path, const LevelSource& source,
                 const std::string& levelArgument, std::ostream& out, std::ostream& err) {
    const ReplayReading reading = loadReplayFile(path);
    if (!reading.replay) {
        err << "tarvel-levelcheck: " << reading.error << "\n";
        return kExitBadInput;
    }
    const Replay& replay = *reading.replay;
    const ReplayHead& head = replay.head;
    std::string error;
    // An empty argument falls back to the level name stored in the head.
    const auto level = source.load(levelArgument.empty() ? head.level : levelArgument, error);
    if (!level) {
        err << "tarvel-levelcheck: " << path << ": the level of the run, \""
            << printable(head.level) << "\", cannot be had: " << error << "\n";
        return kExitBadInput;
    }
    // A level with the right name but changed content is refused with status 2 before anything is
    // played.
    const std::uint64_t hash = levelContentHash(level->record);
    if (hash != head.levelHash) {
        err << "tarvel-levelcheck: " << path << ": the level \"" << printable(level->name)
            << "\" is not the one the run was recorded on (content hash " << levelHashText(hash)
            << ", recorded " << levelHashText(head.levelHash) << ")\n";
        return kExitBadInput;
    }
    out << printable(level->name) << " (" << path << ", recorded by version "
        << printable(head.version) << ")\n";
    for (const std::string& note : level->notes) {
        out << "  note: " << note << "\n";
    }
    HeadlessPlayback played;
    const std::string fault = playbackFault(replay, level->record, played);
    // Both outcomes are printed before the fault is, so a mismatch shows what differed.
    out << "  recorded: " << outcomeText(reportOf(head, replay.frameCount())) << "\n"
        << "  played:   " << outcomeText(played.report) << "\n";
    if (!fault.empty()) {
        out << "  " << fault << "\n";
        return kExitNotWinnable;
    }
    out << "  the run ended as recorded and asked exactly what was recorded\n";
    return kExitWinnable;
}

SavedRun saveWinningRun(const NamedLevel& level, int msPerFrame, const Inputs& keys,
                        const std::string& path) {
    // Bit b of a frame's held byte stands for the key of that one bit: b = 2 gives virtualKey(4),
    // for five bits in all.
    std::array<int, 5> keyOfBit{};
    for (std::size_t b = 0; b < keyOfBit.size(); ++b) {
        keyOfBit[b] = virtualKey(static_cast<std::uint8_t>(1U << b));
    }
    GameState state;
    state.level = level.record;
    // The key frames plus 4000 ms of frames: 500 keys at 20 ms a frame allow 500 + 200 = 700
    // frames.
    const ScriptedRun run{.levelName = level.name,
                          .msPerFrame = msPerFrame,
                          .maxFrames =
                              static_cast<int>(keys.size()) + kMsAfterTheKeys / msPerFrame};
    const Replay replay = recordScriptedRun(state, run, holdKeys(keys, keyOfBit));

    // The checker's headless frames and the played ones are the same code; a difference
    // between them is a fault of the game, not of the level.
    const RunReport recorded = reportOf(replay.head, replay.frameCount());
    // The recorded run must win with no crash and no cheat, in exactly as many frames as there are
    // keys; anything else returns status 1 and writes nothing.
    if (!recorded.won || recorded.crashes != 0 || recorded.cheat ||
        static_cast<std::size_t>(recorded.frames) != keys.size()) {
        return {kExitNotWinnable, "FAULT: the checker's run won in " + std::to_string(keys.size()) +
                                      " frames, but played the same keys it went: " +
                                      outcomeText(recorded) + "; nothing saved"};
    }
    HeadlessPlayback played;
    // A second check, on the recording itself: it must play back to the same end before it is
    // written.
    if (const std::string fault = playbackFault(replay, level.record, played); !fault.empty()) {
        return {kExitNotWinnable,
                "FAULT: the recorded run does not play back: " + fault + "; nothing saved"};
    }
    std::string error;
    // A failed write returns status 2, with the save's own error as the line.
    if (!saveReplayFile(replay, path, error)) {
        return {kExitBadInput, error};
    }
    return {kExitWinnable, "saved as " + path + ": " + outcomeText(recorded)};
}

} // namespace tarvel::levelcheck
