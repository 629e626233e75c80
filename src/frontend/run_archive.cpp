/*
 * Handles an ended run: its replay is saved with the clock's current time, and a win is passed to
 * the records store, whose result becomes the console line. For a possible new best,
 * offerKeepingBest gives the store a callback that hard-links the old best run aside and writes
 * the new one. If the store then reports the time as not saved, the old run is renamed back, or
 * the new one is removed when there was none. Each failure goes through tellFailure, which writes
 * a line to stderr, keeps the first line as the run's failure, and adds to the console only once
 * per archive.
 */
#include "frontend/run_archive.h"

#include "common/language.h"
#include "common/printable.h"

#include <exception>
#include <system_error>
#include <utility>

namespace tarvel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNotSaved = translatable("Replay nicht gespeichert: ");
constexpr const char* kTimeNotSaved = translatable("Bestzeit nicht gespeichert: ");

} // namespace

// records_ and folder_ are built by their defaults, and errors_ stays stderr.
RunArchive::RunArchive() : clock_([] { return std::chrono::system_clock::now(); }) {}

RunArchive::RunArchive(const std::filesystem::path& dataHome, Clock clock, std::FILE* errors)
    : records_(dataHome), folder_(dataHome), clock_(std::move(clock)), errors_(errors) {}

std::string RunArchive::runEnded(const Replay& replay, const RunReport& report,
                                 std::size_t trackLength, ConsoleState& console, Medal earned) {
    std::string failure;
    // Returning here skips both the replay save and the records offer, so the failure stays empty.
    if (trackLength == 0) {
        // Nothing was run: a level without a track is won before its first step.
        return failure;
    }
    try {
        const ReplaySave run = folder_.saveRun(replay, clock_());
        if (!run.saved()) {
            tellFailure(translated(kNotSaved) + run.error, failure, console);
        }
        // A win is offered even when the replay save above failed.
        if (report.won) {
            consoleadd(console, offerWin(replay, report, earned, failure));
        }
    } catch (const std::exception& e) {
        // Whatever went wrong here, the game goes on.
        tellFailure(translated(kNotSaved) + std::string(e.what()), failure, console);
    }
    return failure;
}

std::string RunArchive::offerWin(const Replay& replay, const RunReport& report, Medal earned,
                                 std::string& failure) {
    ReplaySave best;
    const WinResult result = offerKeepingBest(replay, report, earned, best);
    const std::string line = winConsoleLine(report.gameTime, result);
    if (result.outcome == WinOutcome::NotSaved) {
        // If the best run was written, the records file gets the blame; otherwise the best run's
        // own save error is used.
        const std::string why =
            best.saved() ? "cannot be written (" + printable(records_.file().string()) + ")"
                         : best.error;
        std::fprintf(errors_, "tarvel: %s%s\n", translated(kTimeNotSaved), why.c_str());
        // A replay save failure from runEnded comes first and is not overwritten.
        if (failure.empty()) {
            failure = translated(kTimeNotSaved) + why;
        }
    }
    return line;
}

WinResult RunArchive::offerKeepingBest(const Replay& replay, const RunReport& report, Medal earned,
                                       ReplaySave& best) {
    // A new best time is stored only once its run lies in best/; the run before stays linked
    // aside until the time is stored, and comes back when it cannot be.
    const ReplayHead& head = replay.head;
    const fs::path bestFile = folder_.bestFile(head);
    const fs::path previous = bestFile.string() + ".previous";
    std::error_code ec;
    // A leftover link from an earlier attempt is removed so that create_hard_link can succeed.
    // Errors go into ec and are ignored.
    fs::remove(previous, ec);
    const auto keepBestRun = [&] {
        fs::create_hard_link(bestFile, previous, ec);
        best = folder_.saveBest(replay);
        return best.saved();
    };
    const WinResult result = records_.offerWin(head.level, head.levelHash, report.gameTime,
                                               report.cheat, keepBestRun, earned);
    // A non-empty best.file means the callback wrote a best run whose time was then refused.
    if (result.outcome == WinOutcome::NotSaved && !best.file.empty()) {
        // The run was kept but its time was not: the run before comes back.
        if (fs::exists(previous, ec)) {
            fs::rename(previous, bestFile, ec);
        } else {
            // No earlier best was linked aside, so the refused run is deleted and no best run is
            // left.
            fs::remove(bestFile, ec);
        }
    }
    fs::remove(previous, ec);
    return result;
}

std::optional<GameTime> RunArchive::best(std::string_view levelName,
                                         std::uint64_t contentHash) const {
    return records_.best(levelName, contentHash);
}

LevelRecords RunArchive::records(std::string_view levelName, std::uint64_t contentHash) const {
    return records_.records(levelName, contentHash);
}

std::optional<Replay> RunArchive::bestRun(std::string_view levelName,
                                          std::uint64_t contentHash) const {
    ReplayHead head;
    head.level = std::string(levelName);
    head.levelHash = contentHash;
    const fs::path file = folder_.bestFile(head);
    std::error_code ec;
    // An empty path means the folder names no best file for this head.
    if (file.empty() || !fs::exists(file, ec)) {
        return std::nullopt;
    }
    ReplayReading reading = loadReplayFile(file.string());
    // A file for another level, other content or a lost run counts as no best run.
    if (!reading.replay || reading.replay->head.level != levelName ||
        reading.replay->head.levelHash != contentHash || !reading.replay->head.won) {
        return std::nullopt;
    }
    return std::move(reading.replay);
}

void RunArchive::tellFailure(const std::string& line, std::string& failure, ConsoleState& console) {
    std::fprintf(errors_, "tarvel: %s\n", line.c_str());
    std::fflush(errors_);
    if (failure.empty()) {
        failure = line;
    }
    // failureTold_ lives as long as the archive, so later runs' failures reach only stderr and the
    // returned line.
    if (failureTold_) {
        return;
    }
    failureTold_ = true;
    consoleadd(console, line);
}

} // namespace tarvel
