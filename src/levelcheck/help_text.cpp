/*
 * Holds the checker's help text as one raw string and hands it out through helpText, which
 * readCommandLine prints for --help or -h before returning at once. The text is written by hand,
 * so the forms, defaults and ranges it states must be kept in step with the parsing code. Frame
 * times from 1 to 1000, with the default 10 25 40, are what readPositionals checks and fills in.
 * The refusals for --code, --verify and --save-replay are the ones optionConflict returns. The
 * exit statuses it lists are set by callers of readCommandLine, apart from usageError's bad-input
 * status and the status returned after help or version.
 */
#include "levelcheck/help_text.h"

namespace tarvel::levelcheck {

namespace {

// In a raw string the quotes and parentheses inside need no escaping, and the newline before the
// closing delimiter means the printed text ends in a newline. The usage forms follow
// optionConflict: --verify accepts at most one LEVEL, and --save-replay needs exactly one level
// and one MS, where a --code counts as the level. The numeric rules for --budget and --jobs live
// in readValue: each takes a whole number above 0, and --jobs is held to at most 256. The budget
// default written here is not taken from SearchOptions, which supplies Options::budget, so the two
// are kept in step by hand.
const std::string_view kHelp = R"(Usage: tarvel-levelcheck [options] LEVEL [MS ...]
       tarvel-levelcheck [options] --code CODE [MS ...]
       tarvel-levelcheck [options] --all [MS ...]
       tarvel-levelcheck [--builtins FILE] --verify REPLAY [LEVEL]
       tarvel-levelcheck [options] --save-replay REPLAY LEVEL MS

Shows whether a level can be won, and how: it searches for the keys to hold in every frame
(Up, Down, Left, Right, Space) that carry the runner past the end of the level, without cheat
mode. The runs are played by the game's own code: motion, tile effects, crashes and the win
are the game's, not a copy of its rules. To draw a level and see it proved while you draw,
use the level editor tarvel-edit.

LEVEL  a built-in level by its exact name ("Level 1", "Vorsicht Falle!"), or the path of a
       level file (*.tvl). A file is checked as the game plays it when it is chosen from the
       level selection: the lanes and gravity it leaves out keep the values of the level
       loaded before it there (the last built-in level, or the built-in level of the file's
       name), and the report names the missing lines.
MS     frame times in milliseconds, 1 to 1000 (default: 10 25 40). Steering acts once per
       frame, so a level can be winnable at one frame rate and not at another.

Options:
  --code CODE      check the level of a level code (as the game's "Code eingeben" and
                   "tarvel --code" take it) instead of a LEVEL; a code that is damaged or no
                   code of a level is refused with one line and status 2
  --info           print the level's name, gravity, background, lane lengths, tile counts and
                   its level code instead of searching
  --all            check every built-in level
  --replay FILE    play the keys saved in FILE (as printed after "keys:") instead of searching
  --verify REPLAY  play a replay of the game (*.tvr) without a display on its level and tell
                   whether the run ends as its head says: won or left, frames, game time,
                   crashes and cheat mode. The level is the one the head names, looked up like
                   LEVEL, or LEVEL when given (a level file's path, say); a level whose content
                   differs from the recorded one is refused
  --save-replay REPLAY
                   save the winning run found (or, with --replay, the saved keys when they win)
                   as a replay the game plays with "tarvel --replay REPLAY": the keys are played
                   through the game's own frames, from a fresh start, and must win there as they
                   did in the search. Takes one LEVEL and one MS; nothing is saved without a win
  --path           after a win, print where the winning run was at each row
  --builtins FILE  take the built-in levels from FILE (the form of assets/levels/levels.txt)
  --budget N       frames the search may simulate per frame time (default 60000000)
  --jobs N         searches run side by side (default: one per processor)
  --help           this text
  --version        the checker's version

For each frame time it prints one of three verdicts:
  winnable in N frames, the danger figures below, and the keys of the winning run as runs
  of equal frames: "40U" is 40 frames with Up held, "1US" one frame with Up and Space,
  "12UR" Up and Right, "30-" nothing held. A saved copy of that line plays again with
  --replay. The first frame of a run has no time step, as in the game.
  not winnable, only with a proof from the rules (see below), in words: "the gap from row
  12 to row 24 is longer than any jump can carry a run", "the blocks at row 30 are higher
  than any run can climb there" or "no run can reach a floor from row 40 on"; then the
  furthest row any run reached and how the run that got furthest crashed.
  undecided: no winning run found, and not proven impossible; with why the search stopped
  (every run it kept crashed, the runs got no further, or its budget was spent), the
  furthest row and the best attempt's crash as hints. A search that fails proves nothing.

How the search works: it is a beam search over time. Each step holds one choice of keys for
a tenth of a second: Up or Down, with nothing, Left or Right; a jump when the runner stands
on its floor, in the step's first frame or in any later frame where the ground under it ends
or begins (the edge of a gap or a block is seldom where a step starts); or, in the air,
Space held to jump again on landing. Every choice is played from a snapshot of every runner
state kept so far. Runs that crash are dropped, and so are runs below the floor over empty
space that can no longer reach the win before they hit the bottom or a row without empty
space. Of the survivors, states that round to the same lane position, height and speeds count
once (in the air their place along the track counts too), and a run that comes back to a
place where one that rounds like it was kept at an earlier step is dropped: the level never
changes, so it could only do later what that one could (a slow run that rounds like the state
it came from, and still moves, walked on, and is kept).
Half the beam goes to the runs furthest ahead (a run in the air counts by where it would come
down at its speed); the rest is spread over kinds of run (speed, rising or falling, lane), so
that slower or sideways runs survive until the track shows which was needed. The beam starts
32 runs wide. Where every run fails, or none gets further for 30 seconds of game time, or the
runs ahead all failed and those left stand still far behind, the search goes back two seconds
before the place it last got further, or before the step where a run last touched a floor
further ahead than any before if that came earlier (so that a failed flight is tried again
from before its take-off), and tries again with a beam four times as wide, going back twice
as far each time, up to 2048 runs; a widened beam also holds neither Up nor Down as a choice
and keeps runs of one speed apart by where they are within a frame's move, so that a take-off
that must be hit to a fraction of a frame is found. Five rows past the trouble it narrows
again. It never simulates more frames than its budget. A search that runs alone plays each
step on two threads, a few runs at a time; it goes exactly as on one.

Proofs: before it plays, the checker bounds from the rules how high and how far a run can
fly from any floor it can touch (only a jump from a floor lifts the runner, gravity pulls it
down, the forward speed is capped at 6 and, in each row, at what Up, a pad and the boosters
before it can have given it from the start; a deadly floor can be left only in the frame
that walked onto it; a row of blocks higher than any run can be there stops it; lane 0
beside the track included). Where the flights from the last floor a run can touch end before
the win, no run can reach a floor from the next row on, and the level cannot be won: the
search only looks for where the best attempt dies (until its runs have come that far, or
after 1.5 million frames), and the verdict is "not winnable" with that proof. The bound is
sound but not tight: where it proves nothing (a gap a jump might just cross, a gap in low
gravity, a frame time of 150 ms or more) and the search finds no win, the verdict is
"undecided".

Danger figures: of all the choices the search tried from the runs it kept, the share, in per
cent, that ended in a crash, over the whole level ("hazard") and over its most dangerous
stretch of 10 rows ("peak"). A level where most moves are safe scores low; one where a wrong
key soon kills scores high.

Exit status: 0 when every frame time is winnable, 1 when one is proved not winnable, 3 when
none is proved not winnable and one is undecided, 2 on bad input (a level that cannot be
found or read, an empty lane 0, a bad frame time or key file, a bad level code). With --verify:
0 when the run ends as its head says and asks exactly what was recorded, 1 when not (the
report says where it left the recording), 2 for a damaged replay or a missing or changed
level. With --save-replay: 0 when the run was saved, 1 when there was no winning run to save,
2 on bad input or when the replay cannot be written.
)";

} // namespace

std::string_view helpText() {
    // The literal has static storage, so the returned view stays valid for the whole run and
    // nothing is copied; callers may keep it or stream it directly.
    return kHelp;
}

} // namespace tarvel::levelcheck
