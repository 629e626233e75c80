#pragma once
// Where the level selection gets a level's figures (stars, medal times) from: the built-in
// levels' figures compiled in, else the figures cache, else the simulated players, who measure
// the level on a thread of their own (at a lower priority, so that the screen never stalls)
// while the selection shows that they are at it. One level is measured at a time, the one
// asked for last first; a measured level goes into the cache. No SDL.

#include "levels/level.h"
#include "replay/figures_cache.h"
#include "replay/level_figures.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tarvel {

struct FiguresAnswer {
    std::optional<LevelFigures> figures;
    bool measuring = false; // none yet: being measured
};

class FiguresSource {
  public:
    // Measures a level; none when it could not be (cancelled, out of time). It returns soon
    // once `cancel` is set.
    using Measure =
        std::function<std::optional<LevelFigures>(const LevelRecord&, const std::atomic<bool>&)>;

    // The embedded figures, the user's cache, the simulated players.
    FiguresSource();
    FiguresSource(std::string_view builtinText, FiguresCache cache, Measure measure);
    // Cancels a measurement under way and waits for its thread.
    ~FiguresSource();
    FiguresSource(const FiguresSource&) = delete;
    FiguresSource& operator=(const FiguresSource&) = delete;

    // Never waits for a measurement: the first ask about a level unknown so far starts it.
    FiguresAnswer figures(const LevelRecord& level);

    // The longest a level of the player's own is measured before it counts as unmeasurable.
    static constexpr double kMaxMeasureSeconds = 120;

  private:
    void work();

    std::string_view builtinText_;
    FiguresCache cache_;
    Measure measure_;

    std::mutex mutex_;
    std::condition_variable wake_;
    // Levels whose figures were looked up or measured; none: could not be measured.
    std::map<std::uint64_t, std::optional<LevelFigures>> known_;
    // Levels waiting for the measurement, the one asked for last at the back.
    std::vector<std::pair<std::uint64_t, LevelRecord>> waiting_;
    std::uint64_t underWay_ = 0;
    bool measuring_ = false;
    bool stop_ = false;
    std::atomic<bool> cancel_{false};
    std::thread worker_; // started at the first measurement
};

} // namespace tarvel
