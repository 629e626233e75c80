#pragma once
// The figures of levels of the player's own, kept once measured: an object in
// ${XDG_CACHE_HOME:-$HOME/.cache}/tarvel/figures.json, keyed by the level's content hash (16
// lower-case hex digits), so that neither a level's name nor its file matters and the level
// file stays as it is. {"measure": 1, "levels": {"0123456789abcdef": {"stars": 3, "gold": 41200,
// "silver": 45000, "bronze": 60000}}}, the medal times in whole milliseconds and left out for
// a level that no simulated player won. It is read and written with the guards of the settings
// store (json_file.h): a damaged file reads as empty and is kept aside by the next save, an
// entry that is not sound reads as absent, and figures of another measure (another "measure"
// number) are measured again. At most kMaxLevels levels are kept, the oldest dropped first. It
// is a cache: losing it costs a new measurement, nothing else. Nothing here throws.

#include "replay/level_figures.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tarvel {

class FiguresCache {
  public:
    // Under the user's cache folder.
    FiguresCache();
    // Under a given cache folder (tests); an empty folder names no cache.
    explicit FiguresCache(const std::filesystem::path& cacheHome);

    std::optional<LevelFigures> find(std::uint64_t contentHash) const;
    // False when it could not be written (the game goes on without it).
    bool store(std::uint64_t contentHash, const LevelFigures& figures) const;

    // Empty when no cache folder is known.
    const std::filesystem::path& file() const { return file_; }

    // $XDG_CACHE_HOME, else $HOME/.cache.
    static std::filesystem::path defaultCacheHome();

    // Raised whenever the simulated players or the rules for stars and medals change, so that
    // figures of the old measure are not shown.
    static constexpr int kMeasure = 1;
    static constexpr int kMaxLevels = 2000;

  private:
    std::filesystem::path file_;
};

} // namespace tarvel
