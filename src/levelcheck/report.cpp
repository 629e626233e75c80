// What the search found, told: where and how a run crashed, how dangerous the level was where
// the search went, and a replay of a run's keys.

#include "levelcheck/search.h"
#include "levelcheck/simulator.h"
#include "levels/track.h"

#include <algorithm>

namespace tarvel::levelcheck {

// A snapshot of the runner where it crashed: the row comes from zpos, and the lane, the tile and
// the floor height come from the level at that place.
Crash crashAt(const LevelRecord& level, const RunnerState& r) {
    Crash c;
    c.zpos = r.zpos;
    c.row = tileRow(r.zpos);
    c.lane = aktx(r);
    c.tile = aktchar(level, r);
    c.ypos = r.ypos;
    c.floor = bhoehe(level, r);
    return c;
}

// `whole` is the crash share over all rows, as a percentage: 30 crashes in 200 tries gives 15.
// `peak` is the highest share over any run of stretchRows consecutive rows.
Hazard hazardOf(const SearchResult& result, int stretchRows, long long minTried) {
    Hazard h;
    long long tried = 0;
    long long crashed = 0;
    for (std::size_t i = 0; i < result.triedByRow.size(); ++i) {
        tried += result.triedByRow[i];
        crashed += result.crashedByRow[i];
    }
    h.whole = tried > 0 ? 100.0 * static_cast<double>(crashed) / static_cast<double>(tried) : 0;
    // A stretch below 1 counts as 1. With fewer rows than the stretch, no window fits and the peak
    // keeps its default.
    const auto stretch = static_cast<std::size_t>(std::max(1, stretchRows));
    for (std::size_t first = 0; first + stretch <= result.triedByRow.size(); ++first) {
        long long t = 0;
        long long c = 0;
        for (std::size_t i = first; i < first + stretch; ++i) {
            t += result.triedByRow[i];
            c += result.crashedByRow[i];
        }
        // A window with fewer than minTried tries is passed over. Only a strictly higher share
        // replaces the peak, so a tie keeps the earlier window.
        if (t >= minTried) {
            const double share = 100.0 * static_cast<double>(c) / static_cast<double>(t);
            if (share > h.peak) {
                h.peak = share;
                h.peakFirstRow = static_cast<int>(first);
            }
        }
    }
    return h;
}

CrashKind crashKind(const Crash& crash) {
    // Lane 0 wins over every other test, whatever the height or the tile.
    if (crash.lane == 0) {
        return CrashKind::OffTheSide;
    }
    // Below the floor: a tunnel tile means its side, a floor at or below 0 means its edge, and
    // anything else is a block. For example, ypos 1 over a floor of 3 on a plain tile gives Block.
    if (crash.ypos < crash.floor) {
        if (tileKind(crash.tile).tunnel) {
            return CrashKind::TunnelSide;
        }
        return crash.floor <= 0 ? CrashKind::FloorEdge : CrashKind::Block;
    }
    if (isDeadly(crash.tile) && !isGap(crash.tile)) {
        return CrashKind::DeadlyTile;
    }
    return CrashKind::EmptySpace;
}

std::string describeCrash(const Crash& crash) {
    switch (crashKind(crash)) {
    case CrashKind::OffTheSide:
        return "fell off the side of the track";
    case CrashKind::TunnelSide:
        return "ran into the side of a tunnel";
    case CrashKind::FloorEdge:
        return "ran into the edge of the floor while falling";
    case CrashKind::Block:
        // The height is cut to a whole number for the text: 2.5 prints as 2.
        return "ran into a block of height " + std::to_string(static_cast<int>(crash.floor));
    case CrashKind::DeadlyTile:
        return "stepped on a deadly red tile";
    case CrashKind::EmptySpace:
        break;
    }
    return "fell into empty space";
}

// Steps one frame per input and keeps the furthest row seen. It stops at the first win or crash;
// if the inputs run out first, the result has neither.
ReplayResult replay(const LevelRecord& level, int msPerFrame, const Inputs& inputs) {
    ReplayResult result;
    Simulator sim(level, msPerFrame);
    for (const std::uint8_t held : inputs) {
        const Outcome outcome = sim.step(held);
        ++result.frames;
        result.furthestRow = std::max(result.furthestRow, tileRow(sim.runner().zpos));
        if (outcome == Outcome::Won) {
            result.won = true;
            return result;
        }
        if (outcome == Outcome::Crashed) {
            result.crash = crashAt(level, sim.runner());
            return result;
        }
    }
    return result;
}

} // namespace tarvel::levelcheck
