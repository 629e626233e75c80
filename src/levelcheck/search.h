#pragma once
// The search for a winning run. It plays the level with the game's own frame logic
// (levelcheck/simulator.h) and looks for per-frame keys that carry the runner past the end of
// the level without a crash and without cheat mode.
//
// Method: a beam search over time. Every step of the search holds one choice of keys for a
// fixed stretch of frames (about a tenth of a second): Up, nothing or Down, combined with
// nothing, Left or Right, and, when the runner stands on its floor, with or without a jump in
// the stretch's first frame. From every runner state kept so far each choice is played on a
// snapshot of the state; runs that crash are dropped, and the survivors are thinned out:
// states that round to the same position, height and speeds count once, and of the rest the
// furthest ahead are kept, up to a beam width, with a share of the places held back for each
// group of lane, speed class and air/ground, so that slower and sideways alternatives survive
// until the track shows which one was needed. A search that fails is repeated with a wider
// beam and shorter stretches. It ends when a run wins, when every run has crashed, when the
// furthest row has not grown for a while of game time (stuck), or when its frame budget is
// spent.

#include "levelcheck/inputs.h"
#include "levels/level.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvel::levelcheck {

struct SearchOptions {
    int msPerFrame = 10;
    // Simulated frames; the search gives up when they are spent.
    long long frameBudget = 60'000'000;
    // Length of one held choice, in milliseconds of game time.
    int holdMs = 100;
    // The beam's width while all goes well, and the widest it may grow where it gets stuck.
    int startWidth = 32;
    int maxWidth = 2048;
    // Share of the beam given to the states furthest ahead, whatever their kind.
    double frontShare = 0.5;
    // How far back the search first goes where every run failed; it doubles each time.
    double rewindSeconds = 2;
    // Game time without a new furthest row after which the runs count as stuck.
    double stallSeconds = 30;
};

// Where and how a run crashed.
struct Crash {
    float zpos = 0;
    int row = 0;  // tile row, counting from 1
    int lane = 0; // 0 is off the track
    int tile = 0; // the tile byte there, or NoTile past the end of the lane
    float ypos = 0;
    float floor = 0; // the tile's floor height
};

enum class SearchEnd {
    Won,
    AllCrashed, // every run the search kept ended in a crash
    Stuck,      // the runs went on, but no further
    BudgetSpent,
};

struct SearchResult {
    SearchEnd end = SearchEnd::AllCrashed;
    Inputs inputs;        // the winning run's keys, frame by frame
    int furthestRow = 0;  // the furthest tile row any run reached
    std::optional<Crash> crash; // the crash that happened furthest ahead
    long long framesSimulated = 0;
    int beamWidth = 0;  // the widest beam the search needed
    int widenings = 0;  // times it went back and widened the beam
};

SearchResult findWin(const LevelRecord& level, const SearchOptions& options);

// "fell into empty space", "ran into a block of height 3", ...
std::string describeCrash(const Crash& crash);

// Plays the keys from the start; the outcome after the last frame, and where a crash happened.
struct ReplayResult {
    bool won = false;
    int frames = 0; // frames played up to the win, the crash or the end of the keys
    std::optional<Crash> crash;
    int furthestRow = 0;
};
ReplayResult replay(const LevelRecord& level, int msPerFrame, const Inputs& inputs);

} // namespace tarvel::levelcheck
