#include "levelcheck/difficulty.h"

#include "levelcheck/simulator.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace tarvel::levelcheck {

namespace {

constexpr int kGraceMs = 2000;

// Frames at which the held keys change (the first frame of every run but the first).
std::vector<std::size_t> changePoints(const Inputs& inputs) {
    std::vector<std::size_t> points;
    for (std::size_t i = 1; i < inputs.size(); ++i) {
        if (inputs[i] != inputs[i - 1]) {
            points.push_back(i);
        }
    }
    return points;
}

// Plays on from the simulator's state: keys from `from` on, then the grace time.
bool playsToWin(Simulator& sim, const Inputs& inputs, std::size_t from) {
    for (std::size_t i = from; i < inputs.size(); ++i) {
        const Outcome o = sim.step(inputs[i]);
        if (o != Outcome::Running) {
            return o == Outcome::Won;
        }
    }
    const std::uint8_t last =
        inputs.empty() ? 0 : static_cast<std::uint8_t>(inputs.back() & ~keys::Space);
    const int grace = kGraceMs / sim.msPerFrame();
    for (int f = 0; f < grace; ++f) {
        const Outcome o = sim.step(last);
        if (o != Outcome::Running) {
            return o == Outcome::Won;
        }
    }
    return false;
}

} // namespace

bool winsWith(const LevelRecord& level, int msPerFrame, const Inputs& inputs) {
    Simulator sim(level, msPerFrame);
    return playsToWin(sim, inputs, 0);
}

Inputs simplify(const LevelRecord& level, int msPerFrame, const Inputs& inputs) {
    Inputs best = inputs;
    Simulator sim(level, msPerFrame);
    if (!playsToWin(sim, best, 0)) {
        return best;
    }
    // The state before the run that starts at `start`; the runs before it are decided.
    sim.restart();
    RunnerState before = sim.runner();
    const auto tryKeys = [&](std::size_t start, std::size_t end, std::uint8_t held) {
        if (held == best[start]) {
            return false;
        }
        Inputs trial = best;
        std::fill(trial.begin() + static_cast<std::ptrdiff_t>(start),
                  trial.begin() + static_cast<std::ptrdiff_t>(end), held);
        sim.restore(before, static_cast<int>(start));
        if (playsToWin(sim, trial, start)) {
            best = std::move(trial);
            return true;
        }
        return false;
    };
    // A few changes at one place at most: taking keys back and forth could go on for ever.
    constexpr int kChangesPerRun = 4;
    std::size_t start = 0;
    int changesHere = 0;
    while (start < best.size()) {
        std::size_t end = start;
        while (end < best.size() && best[end] == best[start]) {
            ++end;
        }
        bool changed = false;
        if (changesHere < kChangesPerRun && start > 0) {
            changed = tryKeys(start, end, static_cast<std::uint8_t>(best[start - 1] & ~keys::Space));
        }
        if (!changed && changesHere < kChangesPerRun && end < best.size()) {
            changed = tryKeys(start, end, static_cast<std::uint8_t>(best[end] & ~keys::Space));
        }
        if (changed) {
            ++changesHere;
            continue;
        }
        // Keep this run: walk the saved state past it.
        sim.restore(before, static_cast<int>(start));
        for (std::size_t i = start; i < end; ++i) {
            sim.step(best[i]);
        }
        before = sim.runner();
        start = end;
        changesHere = 0;
    }
    return best;
}

Tolerance shake(const LevelRecord& level, int msPerFrame, const Inputs& inputs, int trials,
                int jitterMs, std::uint32_t seed) {
    Tolerance result;
    const std::vector<std::size_t> points = changePoints(inputs);
    result.changes = static_cast<int>(points.size());
    const int jitter = std::max(1, static_cast<int>(std::lround(
                                       static_cast<double>(jitterMs) / msPerFrame)));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> shift(-jitter, jitter);
    std::vector<std::uint8_t> runKeys; // keys of the run that starts at each change
    runKeys.reserve(points.size());
    for (const std::size_t p : points) {
        runKeys.push_back(inputs[p]);
    }
    for (int t = 0; t < trials; ++t) {
        Inputs shaken(inputs.size());
        // Kept in order; a change pushed past the end never happens.
        long long previous = 0;
        std::vector<std::size_t> moved(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const long long p = static_cast<long long>(points[i]) + shift(random);
            moved[i] = static_cast<std::size_t>(std::max(p, previous + 1));
            previous = static_cast<long long>(moved[i]);
        }
        std::uint8_t held = inputs.empty() ? 0 : inputs[0];
        std::size_t next = 0;
        for (std::size_t f = 0; f < shaken.size(); ++f) {
            while (next < moved.size() && moved[next] == f) {
                held = runKeys[next];
                ++next;
            }
            shaken[f] = held;
        }
        ++result.trials;
        if (winsWith(level, msPerFrame, shaken)) {
            ++result.wins;
        }
    }
    return result;
}

} // namespace tarvel::levelcheck
