/*
 * Gives the level selection a level's figures without ever waiting on a measurement. figures()
 * checks the answers known so far, then the built-in text, then the cache; otherwise it queues the
 * level for a single worker thread. The worker takes the level queued last, measures it outside
 * the lock, caches a result and records the outcome in known_. mutex_ guards the map, the queue
 * and the flags. cancel_ is atomic, so a running measurement can be stopped without the lock.
 */
#include "frontend/figures_source.h"

#include "levelcheck/level_figures_measure.h"
#include "replay/replay_file.h"

#include <algorithm>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tarvel {

namespace {

std::optional<LevelFigures> simulatedPlayers(const LevelRecord& level,
                                             const std::atomic<bool>& cancel) {
    levelcheck::ProofControl control;
    control.cancel = &cancel;
    control.maxSeconds = FiguresSource::kMaxMeasureSeconds;
    const auto measured = levelcheck::measureLevelFigures(level, control);
    return measured ? std::optional<LevelFigures>(measured->figures) : std::nullopt;
}

// The measuring thread yields to the game's: a run or a screen keeps its frame rate on a
// machine with few cores.
void lowerThisThreadsPriority() {
    constexpr int kNiceness = 10;
    // setpriority with a thread id from gettid lowers only this thread, from the default niceness
    // 0 to 10.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kNiceness);
}

} // namespace

FiguresSource::FiguresSource()
    : FiguresSource(builtinFiguresText(), FiguresCache(), simulatedPlayers) {}

FiguresSource::FiguresSource(std::string_view builtinText, FiguresCache cache, Measure measure)
    : builtinText_(builtinText), cache_(std::move(cache)), measure_(std::move(measure)) {}

FiguresSource::~FiguresSource() {
    {
        const std::lock_guard lock(mutex_);
        // stop_ is set under the lock, so the worker cannot miss it between testing its predicate
        // and going to wait.
        stop_ = true;
    }
    cancel_ = true;
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

FiguresAnswer FiguresSource::figures(const LevelRecord& level) {
    const std::uint64_t hash = levelContentHash(level);
    std::unique_lock lock(mutex_);
    if (const auto known = known_.find(hash); known != known_.end()) {
        return {known->second, false};
    }
    // A repeated ask for the level being measured neither queues it again nor restarts it.
    if (measuring_ && underWay_ == hash) {
        return {std::nullopt, true};
    }
    if (const auto line = findFigures(builtinText_, hash)) {
        return {known_[hash] = line->figures, false};
    }
    if (const auto cached = cache_.find(hash)) {
        return {known_[hash] = *cached, false};
    }
    // Asked for again: it goes to the back, to be measured next.
    std::erase_if(waiting_, [hash](const auto& entry) { return entry.first == hash; });
    waiting_.emplace_back(hash, level);
    if (!worker_.joinable()) {
        worker_ = std::thread([this] { work(); });
    }
    lock.unlock();
    wake_.notify_all();
    return {std::nullopt, true};
}

void FiguresSource::work() {
    lowerThisThreadsPriority();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
        if (stop_) {
            return;
        }
        const auto [hash, level] = std::move(waiting_.back());
        waiting_.pop_back();
        underWay_ = hash;
        measuring_ = true;
        lock.unlock();
        const std::optional<LevelFigures> figures = measure_(level, cancel_);
        // After a cancel nothing is cached or remembered. A measurement that gives none is still
        // recorded in known_ as none, so the level is answered from known_ and not queued again.
        if (figures && !cancel_) {
            cache_.store(hash, *figures);
        }
        lock.lock();
        measuring_ = false;
        if (!cancel_) {
            known_[hash] = figures;
        }
    }
}

} // namespace tarvel
