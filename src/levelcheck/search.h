#pragma once
// The search for a winning run. It plays the level with the game's own frame logic
// (levelcheck/simulator.h) and looks for the keys, frame by frame, that carry the runner past
// the end of the level without a crash and without cheat mode.
//
// Method: a beam search over time. Each step holds one choice of keys for about a tenth of a
// second: Up or Down, with nothing, Left or Right; and, when the runner stands on its floor, a
// jump in the step's first frame, or, in the air, Space held so that it jumps again the moment
// it lands. Every choice is played from a snapshot of every runner state in the beam. Runs
// that crash are dropped, and so are runs already lost: below the base floor over empty
// space, every tile they could still reach is higher than they are. Of the survivors, states
// that round alike count once (on the ground the one furthest ahead stands for the others,
// since it can do later whatever they do; in the air the position counts too), and a state
// that rounds like one kept at an earlier step, at the same place, is dropped: the level never
// changes, so from there it can only do later what that one could (runs stopped at a wall that
// start again, runs jumping on the spot). Half of the beam goes to the states furthest ahead;
// the other half is spread over kinds of state (speed, rising or falling, lane), so that
// slower, higher or sideways runs survive until the track shows which of them was needed.
// Runners beside the track or stuck against a block come last. Where every run fails, or none
// gets further for a while of game time, the search goes back a little before the place where
// a run last stood on a floor further ahead than any before (so a long flight that fails is
// tried again from before its take-off) and repeats from there with a beam four times as wide,
// going back further each time; well past that place it narrows again. It ends with a win,
// when the widest beam fails, or when its frame budget is spent; and where the rules show that
// no run can win (levelcheck/reach.h), without widening once its runs have come to the last
// row where any run can reach a floor, and at the latest after a smaller budget of frames.

#include "common/runner_state.h"
#include "levelcheck/reach.h"
#include "levels/level.h"
#include "replay/key_runs.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::levelcheck {

struct SearchOptions {
    int msPerFrame = 10;
    // Simulated frames; the search gives up when they are spent.
    long long frameBudget = 60'000'000;
    // Where the rules show that the level cannot be won (levelcheck/reach.h), the frames the
    // search may spend on finding where the best attempt dies.
    long long shownLostFrames = 1'500'000;
    // Length of one held choice, in milliseconds of game time.
    int holdMs = 100;
    // The beam's width while all goes well, and the widest it may grow where it gets stuck.
    int startWidth = 32;
    int maxWidth = 2048;
    // How far back the search first goes where every run failed; it doubles each time.
    double rewindSeconds = 2;
    // Game time without a new furthest row after which the runs count as stuck.
    double stallSeconds = 30;
    // Threads that play each step of the beam: 2 plays its halves at once (the search goes
    // exactly as on one, levelcheck/beam_step.h); more are not used.
    int threads = 2;
    // Seconds of the machine's time the search may take, 0 for no limit: past them it ends as
    // when its frame budget is spent.
    double maxSeconds = 0;
    // Set from another thread, the search ends soon after (as Cancelled).
    const std::atomic<bool>* cancel = nullptr;
    // Called now and then from the searching thread: the furthest row any run reached so far
    // and the level's length in rows.
    std::function<void(int furthestRow, int lengthRows)> progress;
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
    Impassable, // the rules show that no run can win, and the search looked far enough
    BudgetSpent,
    Cancelled, // the caller's cancel flag was set
};

struct SearchResult {
    SearchEnd end = SearchEnd::AllCrashed;
    Inputs inputs;       // the winning run's keys, frame by frame
    int furthestRow = 0; // the furthest tile row any run reached
    // Where the rules show that the level cannot be won (levelcheck/reach.h), 0 where they
    // do not: the row from which on no run can reach a floor again, a row of blocks that
    // stops every run or the first of a stretch no run can fly over.
    int impassableRow = 0;
    ReachBound bound;           // what the rules show of the level before any run is played
    std::optional<Crash> crash; // the crash that happened furthest ahead
    long long framesSimulated = 0;
    int beamWidth = 0; // the widest beam the search needed
    int widenings = 0; // times it went back and widened the beam
    // Choices tried from the runs the search kept (while its beam had the starting width), and
    // how many of them crashed, counted by the tile row they started from (index = row).
    std::vector<long long> triedByRow;
    std::vector<long long> crashedByRow;
};

SearchResult findWin(const LevelRecord& level, const SearchOptions& options);

// How dangerous the level is where the search went: the share of tried choices, in per cent,
// that crashed, over the whole level and over its worst stretch of `stretchRows` rows (only
// stretches with at least `minTried` choices count).
struct Hazard {
    double whole = 0;
    double peak = 0;
    int peakFirstRow = 0; // where the worst stretch starts
};
inline constexpr int kHazardStretchRows = 10;
inline constexpr long long kHazardMinTried = 200;
Hazard hazardOf(const SearchResult& result, int stretchRows = kHazardStretchRows,
                long long minTried = kHazardMinTried);

// Where the runner is, as the report of a crash there.
Crash crashAt(const LevelRecord& level, const RunnerState& runner);

// What a crash was, told from where the runner was (describeCrash and the editor's German words
// read this one sorting).
enum class CrashKind {
    OffTheSide, // lane 0
    TunnelSide, // below a tunnel's roof, not inside it
    FloorEdge,  // below the base floor while falling
    Block,      // below the floor of a block
    DeadlyTile, // standing on a deadly tile
    EmptySpace, // fell into a gap
};
CrashKind crashKind(const Crash& crash);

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
