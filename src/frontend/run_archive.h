#pragma once
// What becomes of a played run once it has ended: its replay is kept in the replays folder, a
// win is offered to the best times and the console tells the time, and a new best is kept as
// the level's best run (the run first, the time only once the run is safely kept, the run
// before put back when the time cannot be: the two never disagree). A run on a level without a
// track (no lane 0) is neither kept nor timed. A disk that cannot be written never stops the
// game: every failure is a line on stderr, the console says so once per program run, and the
// caller gets the line to show. Nothing here throws.

#include "console/console.h"
#include "game/game.h"
#include "replay/records.h"
#include "replay/replay_folder.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

class RunArchive {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // The records and replays under the user's data folder, the system clock.
    RunArchive();
    // Under a given data folder, with a given clock and a given file for the failure lines
    // (tests).
    RunArchive(const std::filesystem::path& dataHome, Clock clock, std::FILE* errors = stderr);

    // The run's replay head names its level and content; the report tells how it went;
    // trackLength is the length of the level's lane 0 (0: no track, nothing is kept or timed).
    // A win comes with the medal it earned (none when the level's medal times are not known),
    // which the records keep beside the best time. Returns the line that tells what could not
    // be kept, empty when all was.
    std::string runEnded(const Replay& replay, const RunReport& report, std::size_t trackLength,
                         ConsoleState& console, Medal earned = Medal::None);

    std::optional<GameTime> best(std::string_view levelName, std::uint64_t contentHash) const;
    // Its best time and the best medal won on it.
    LevelRecords records(std::string_view levelName, std::uint64_t contentHash) const;
    // The level's best run from replays/best/, when one is kept and reads as a win of that
    // level and content.
    std::optional<Replay> bestRun(std::string_view levelName, std::uint64_t contentHash) const;

  private:
    // The win offered to the records with its run kept as the best first (in `best`); when the
    // time cannot be stored after all, the best run before it is put back.
    WinResult offerKeepingBest(const Replay& replay, const RunReport& report, Medal earned,
                               ReplaySave& best);
    // The win offered to the records, the best run kept before its time; the console line.
    std::string offerWin(const Replay& replay, const RunReport& report, Medal earned,
                         std::string& failure);
    // A save that failed: the line on stderr, on the console the first time; it becomes the
    // run's failure unless the run has one already.
    void tellFailure(const std::string& line, std::string& failure, ConsoleState& console);

    RecordsStore records_;
    ReplayFolder folder_;
    Clock clock_;
    std::FILE* errors_ = stderr;
    bool failureTold_ = false;
};

} // namespace tarvel
