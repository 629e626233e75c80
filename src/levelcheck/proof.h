#pragma once
// The proof that a level can be won, or where the best attempt dies, as the level editor and
// tarvel-levelcheck both get it: one search (levelcheck/search.h) with one set of options,
// so that the two give the same answer for the same level. Headless; a caller may run it in a
// thread of its own, watch its progress and cancel it.

#include "levelcheck/search.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::levelcheck {

// Where the winning run is when it reaches a tile row (counting from 1).
struct PathPoint {
    int row = 0;
    int lane = 0;
    float height = 0;
    float x = 0;        // xpos
    float speed = 0;    // zspeed
    double seconds = 0; // frames played so far times the frame time
};

// Winnable: a run was found, and it is in the proof. NotWinnable: the rules show that no run can
// win (levelcheck/reach.h), and the proof says where and why. Undecided: no winning run was
// found, but nothing shows that none exists; the furthest row and the best attempt's death are
// only hints.
enum class Verdict { Winnable, NotWinnable, Undecided, Cancelled };

// Why no run can win.
enum class Barrier {
    None,
    Wall,    // a row of blocks higher than any run can be there
    Lanes,   // a row of blocks across every lane a run can be in, kept there by walls beside
    Gap,     // rows of empty space in every lane, longer than any flight from before them
    NoFloor, // no run can touch a floor from a row on (the floors beyond are out of reach)
};

struct ProofControl {
    // Set from another thread: the search stops soon after.
    const std::atomic<bool>* cancel = nullptr;
    // Seconds the search may take, 0 for no limit; a search that runs out of them without a
    // win ends undecided (unless the rules show the level lost).
    double maxSeconds = 0;
    // Called now and then from the searching thread.
    std::function<void(int furthestRow, int lengthRows)> progress;
};

struct Proof {
    Verdict verdict = Verdict::Undecided; // claims nothing until a search or a proof says so
    SearchEnd end = SearchEnd::AllCrashed;
    bool jumping = true;             // the level's gravity lets the runner jump
    int furthestRow = 0;             // the furthest row any run reached
    double gameSeconds = 0;          // the winning run's game time
    std::vector<PathPoint> path;     // the winning run, one point per row it reaches
    std::optional<Crash> death;      // where the run that got furthest crashed, when not winnable
    int impassableRow = 0;           // a row shown that no run passes, 0 when none
    Barrier barrier = Barrier::None; // with NotWinnable: what stops every run there
    int gapLastRow = 0;              // with Barrier::Gap: its last row (impassableRow its first)
    Inputs inputs;                   // the winning run's keys, frame by frame
};

// The search's options for a proof at this frame time: the same for the editor and the
// checker program (which may only change the frame budget and the time limit).
SearchOptions proofOptions(int msPerFrame, const ProofControl& control = {});

// The proof from a finished search.
Proof proofOf(const LevelRecord& level, int msPerFrame, const SearchResult& result);

Proof proveLevel(const LevelRecord& level, int msPerFrame, const ProofControl& control = {});

// Where the winning run is at each row it reaches, from its keys.
std::vector<PathPoint> winningPath(const LevelRecord& level, int msPerFrame, const Inputs& keys);

// Why the level is not winnable, or where the search for a win got stuck, in the editor's words
// in the language of the process. Not winnable: the proof, "die Lücke von Reihe 12 bis Reihe 24
// ist länger als jeder Sprung darüber", then where the best attempt died; undecided: where the
// best attempt died ("fällt in Reihe 212 in eine Lücke", "prallt in Reihe 88 gegen einen Block
// der Höhe 3", ...; in English "falls into a gap in row 212", ...). Empty for a winnable level.
std::string describeDeathInWords(const Proof& proof);

// The verdict as one English word or two: "winnable", "not winnable", "undecided", "cancelled".
const char* verdictName(Verdict verdict);

// The proof of a level that is not winnable, in English for the checker program: "the gap from
// row 12 to row 24 is longer than any jump can carry a run", ... Empty for any other verdict.
std::string proofText(const Proof& proof);

} // namespace tarvel::levelcheck
