#include "frontend/run_archive.h"

#include <exception>
#include <utility>

namespace tarvel {

RunArchive::RunArchive() : clock_([] { return std::chrono::system_clock::now(); }) {}

RunArchive::RunArchive(const std::filesystem::path& dataHome, Clock clock)
    : records_(dataHome), folder_(dataHome), clock_(std::move(clock)) {}

void RunArchive::runEnded(const Replay& replay, const RunReport& report, ConsoleState& console) {
    try {
        const ReplaySave run = folder_.saveRun(replay, clock_());
        tellFailure(run, console);
        if (!report.won) {
            return;
        }
        const ReplayHead& head = replay.head;
        const WinResult result =
            records_.offerWin(head.level, head.levelHash, report.gameTime, report.cheat);
        consoleadd(console, winConsoleLine(report.gameTime, result));
        if (result.outcome == WinOutcome::NewBest) {
            tellFailure(folder_.saveBest(replay), console);
        }
    } catch (const std::exception& e) {
        // Whatever went wrong here, the game goes on.
        tellFailure(ReplaySave{{}, e.what()}, console);
    }
}

std::optional<GameTime> RunArchive::best(std::string_view levelName,
                                         std::uint64_t contentHash) const {
    return records_.best(levelName, contentHash);
}

void RunArchive::tellFailure(const ReplaySave& save, ConsoleState& console) {
    if (save.saved() || failureTold_) {
        return;
    }
    failureTold_ = true;
    consoleadd(console, "Replay nicht gespeichert: " + save.error);
}

} // namespace tarvel
