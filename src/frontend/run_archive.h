#pragma once
// What becomes of a played run once it has ended: its replay is kept in the replays folder, a
// win is offered to the best times and the console tells the time, and a new best is kept as
// the level's best run. A disk that cannot be written never stops the game: the console says
// so once per program run, and later failures stay quiet. Nothing here throws.

#include "console/console.h"
#include "game/game.h"
#include "replay/records.h"
#include "replay/replay_folder.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace tarvel {

class RunArchive {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // The records and replays under the user's data folder, the system clock.
    RunArchive();
    // Under a given data folder, with a given clock (tests).
    RunArchive(const std::filesystem::path& dataHome, Clock clock);

    // The run's replay head names its level and content; the report tells how it went.
    void runEnded(const Replay& replay, const RunReport& report, ConsoleState& console);

    std::optional<GameTime> best(std::string_view levelName, std::uint64_t contentHash) const;

  private:
    void tellFailure(const ReplaySave& save, ConsoleState& console);

    RecordsStore records_;
    ReplayFolder folder_;
    Clock clock_;
    bool failureTold_ = false;
};

} // namespace tarvel
