#pragma once
// Where played runs are kept: ${XDG_DATA_HOME:-$HOME/.local/share}/tarvel/replays/. Every run
// gets a file of its own, named after the UTC time it ended (to the millisecond, so the names
// sort by age) and its level ("20261213-202658-123_Level_1.tvr"); only the newest kRunsKept of
// them stay, the run just saved always among them. A name of a time after the run just saved
// (written while the clock was ahead) counts as older than every run named up to now, so such
// names go first and never push out today's runs. The fastest win of each level lies apart in
// replays/best/, one file per level name and content, and is never pruned. Files of other names in
// these folders are the user's and are never touched. Nothing here throws: a failure is one line
// for the player.

#include "replay/replay_file.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarvel {

// A save: the file written, or the line that says why nothing was.
struct ReplaySave {
    std::filesystem::path file;
    std::string error;
    bool saved() const { return error.empty(); }
};

class ReplayFolder {
  public:
    static constexpr std::size_t kRunsKept = 100;

    // The folder under the user's data folder.
    ReplayFolder();
    // The folder under a given data folder (tests); an empty one names no folder.
    explicit ReplayFolder(const std::filesystem::path& dataHome);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path bestFolder() const { return folder_ / "best"; }

    // Saves a run that ended at `endedAt` under a name no file has yet, then removes the
    // oldest other run files beyond kRunsKept.
    ReplaySave saveRun(const Replay& replay, std::chrono::system_clock::time_point endedAt);
    // Saves a won run without cheats as its level's best, replacing the one before.
    ReplaySave saveBest(const Replay& replay);
    // Where saveBest puts the best run of the level the head names.
    std::filesystem::path bestFile(const ReplayHead& head) const;

  private:
    static ReplaySave save(const Replay& replay, const std::filesystem::path& file);
    void pruneRuns(const std::filesystem::path& justSaved);

    std::filesystem::path folder_;
};

// The level name as a part of a file name: ASCII letters, digits, '-' and '_' stay, every
// other character (a UTF-8 sequence counts as one) becomes '_'; at most kSlugLength long,
// never empty.
inline constexpr std::size_t kSlugLength = 40;
std::string levelSlug(std::string_view levelName);

// The name of a run's file: "<yyyymmdd>-<hhmmss>-<mmm>[-<n>]_<slug>.tvr", the UTC time it
// ended and, when that name is taken, a number from 2 on.
std::string runFileName(std::chrono::system_clock::time_point endedAt, std::string_view slug,
                        int number);

// True for the names runFileName makes: the only files pruning may remove.
bool isRunFileName(std::string_view name);

} // namespace tarvel
