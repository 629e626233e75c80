/*
 * Turns a finished search into a verdict for a level, and turns that verdict into words.
 * proveLevel builds the search options from the caller's control, runs findWin, and hands the
 * result to proofOf. On a win, proofOf keeps the keys and replays them in a fresh simulator to get
 * a point per row and the game time. On any other end, only the reach bound can make the level not
 * winnable, and the bound also picks the barrier. describeDeathInWords renders a proof as
 * translated editor text, and proofText renders it in plain English.
 */
#include "levelcheck/proof.h"

#include "common/language.h"
#include "common/numeric.h"
#include "game/game_time.h"
#include "levelcheck/simulator.h"
#include "levels/track.h"

namespace tarvel::levelcheck {

// Only the frame time and the three control fields are set; every other SearchOptions field keeps
// its default, so every caller searches alike.
SearchOptions proofOptions(int msPerFrame, const ProofControl& control) {
    SearchOptions options;
    options.msPerFrame = msPerFrame;
    options.cancel = control.cancel;
    options.maxSeconds = control.maxSeconds;
    options.progress = control.progress;
    return options;
}

// lastRow starts at 0, so the row the first frame ends in is always recorded. After that, a point
// is added only when the runner's tile row changes.
std::vector<PathPoint> winningPath(const LevelRecord& level, int msPerFrame, const Inputs& keys) {
    std::vector<PathPoint> path;
    Simulator sim(level, msPerFrame);
    int lastRow = 0;
    for (std::size_t f = 0; f < keys.size(); ++f) {
        sim.step(keys[f]);
        const RunnerState& r = sim.runner();
        const int row = tileRow(r.zpos);
        if (row != lastRow) {
            // The point is taken after frame f has been stepped, hence f + 1. For example, at 20
            // ms per frame, a row change in frame 49 records 50 × 20 / 1000 = 1.0 s.
            const double seconds = static_cast<double>(f + 1) * msPerFrame / 1000.0;
            path.push_back(PathPoint{row, aktx(r), r.ypos, r.xpos, r.zspeed, seconds});
            lastRow = row;
        }
    }
    return path;
}

Proof proofOf(const LevelRecord& level, int msPerFrame, const SearchResult& result) {
    Proof proof;
    proof.end = result.end;
    proof.jumping = jumpingLevel(level);
    proof.furthestRow = result.furthestRow;
    proof.impassableRow = result.impassableRow;
    switch (result.end) {
    case SearchEnd::Won: {
        proof.verdict = Verdict::Winnable;
        proof.inputs = result.inputs;
        proof.path = winningPath(level, msPerFrame, result.inputs);
        // The game's own sum of frame times: the first frame has none.
        GameTime time;
        // Starting at 1 adds one frame fewer than there are inputs. Each frame adds msPerFrame /
        // 100 rounded to single precision, for example 0.2 at 20 ms.
        for (std::size_t f = 1; f < result.inputs.size(); ++f) {
            time.addFrame(single(msPerFrame / 100.0));
        }
        proof.gameSeconds = time.tenths() / 10;
        break;
    }
    case SearchEnd::Cancelled:
        proof.verdict = Verdict::Cancelled;
        break;
    default:
        // Only the rules prove a level lost; a search that found nothing proves nothing.
        proof.death = result.crash;
        // winOutOfReach comes from the rules-based bound rather than from the failed search, so a
        // failed search with this flag clear stays Undecided.
        if (result.bound.winOutOfReach) {
            proof.verdict = Verdict::NotWinnable;
            const bool wall = result.bound.wallRow > 0 || result.bound.blocksRow > 0;
            // The first match wins. A closed set of lanes beats a wall. A blocks row also reads as
            // Wall. A gap needs gapFirstRow set, and anything else is NoFloor. For example,
            // wallRow 0, blocksRow 0 and gapFirstRow 12 give Gap.
            proof.barrier = result.bound.lanesClosed       ? Barrier::Lanes
                            : wall                         ? Barrier::Wall
                            : result.bound.gapFirstRow > 0 ? Barrier::Gap
                                                           : Barrier::NoFloor;
            proof.gapLastRow = result.bound.gapLastRow;
        } else {
            proof.verdict = Verdict::Undecided;
            // An undecided proof claims no row as impassable. The death and furthestRow stay only
            // as hints.
            proof.impassableRow = 0;
        }
        break;
    }
    return proof;
}

Proof proveLevel(const LevelRecord& level, int msPerFrame, const ProofControl& control) {
    // Blocks until findWin returns, so the cancel flag and the time limit are the only ways to cut
    // a search short.
    return proofOf(level, msPerFrame, findWin(level, proofOptions(msPerFrame, control)));
}

namespace {

std::string crashWords(const Crash& crash) {
    const std::string row = std::to_string(crash.row);
    // EmptySpace falls out of the switch, and so does any value not listed, giving the gap wording
    // below.
    switch (crashKind(crash)) {
    case CrashKind::OffTheSide:
        return withValues(translated("fällt in Reihe %1 seitlich von der Bahn"), {row});
    case CrashKind::TunnelSide:
        return withValues(translated("prallt in Reihe %1 gegen die Seite eines Tunnels"), {row});
    case CrashKind::FloorEdge:
        return withValues(translated("prallt in Reihe %1 im Fallen gegen die Kante des Bodens"),
                          {row});
    case CrashKind::Block:
        return withValues(translated("prallt in Reihe %1 gegen einen Block der Höhe %2"),
                          {row, std::to_string(static_cast<int>(crash.floor))});
    case CrashKind::DeadlyTile:
        return withValues(translated("tritt in Reihe %1 auf ein tödliches rotes Feld"), {row});
    case CrashKind::EmptySpace:
        break;
    }
    return withValues(translated("fällt in Reihe %1 in eine Lücke"), {row});
}

} // namespace

std::string describeDeathInWords(const Proof& proof) {
    switch (proof.verdict) {
    case Verdict::Winnable:
        return {};
    case Verdict::Cancelled:
        return translated("Prüfung abgebrochen");
    case Verdict::NotWinnable:
    case Verdict::Undecided:
        break;
    }
    // Without a recorded crash, the text names the furthest row any run reached.
    std::string text = proof.death ? crashWords(*proof.death)
                                   : withValues(translated("kommt nicht über Reihe %1 hinaus"),
                                                {std::to_string(proof.furthestRow)});
    // The heavy-gravity note is added only for a level where jumping is impossible and the run
    // died at a gap or a block.
    if (proof.death && !proof.jumping) {
        const CrashKind kind = crashKind(*proof.death);
        if (kind == CrashKind::EmptySpace || kind == CrashKind::Block) {
            text += translated(" – zu schwer zum Springen");
        }
    }
    if (proof.verdict != Verdict::NotWinnable) {
        return text;
    }
    const std::string first = std::to_string(proof.impassableRow);
    std::string why;
    switch (proof.barrier) {
    case Barrier::Wall:
        why = withValues(translated("die Blöcke in Reihe %1 sind höher, als ein Lauf dort "
                                    "hinaufkommen kann"),
                         {first});
        break;
    case Barrier::Lanes:
        why = withValues(translated("die Blöcke in Reihe %1 versperren jede Spur, die ein Lauf "
                                    "erreichen kann"),
                         {first});
        break;
    case Barrier::Gap:
        why = withValues(translated("die Lücke von Reihe %1 bis Reihe %2 ist länger als jeder "
                                    "Sprung darüber"),
                         {first, std::to_string(proof.gapLastRow)});
        break;
    case Barrier::NoFloor:
    case Barrier::None:
        why = withValues(translated("ab Reihe %1 erreicht kein Lauf mehr den Boden"), {first});
        break;
    }
    // A not-winnable level puts the barrier first and then the best attempt, joined by "; der
    // weiteste Lauf".
    return withValues(translated("%1; der weiteste Lauf %2"), {why, text});
}

const char* verdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Winnable:
        return "winnable";
    case Verdict::NotWinnable:
        return "not winnable";
    case Verdict::Undecided:
        return "undecided";
    case Verdict::Cancelled:
        break;
    }
    // Cancelled, or any value outside the enum, reads as "cancelled".
    return "cancelled";
}

// This gives the same barrier reasons as describeDeathInWords, but untranslated and without the
// best attempt's death.
std::string proofText(const Proof& proof) {
    if (proof.verdict != Verdict::NotWinnable) {
        return {};
    }
    const std::string first = std::to_string(proof.impassableRow);
    switch (proof.barrier) {
    case Barrier::Wall:
        return "the blocks at row " + first + " are higher than any run can climb there";
    case Barrier::Lanes:
        return "the blocks at row " + first + " close every lane a run can reach";
    case Barrier::Gap:
        return "the gap from row " + first + " to row " + std::to_string(proof.gapLastRow) +
               " is longer than any jump can carry a run";
    case Barrier::NoFloor:
    case Barrier::None:
        break;
    }
    // NoFloor and None share this wording, which names only impassableRow.
    return "no run can reach a floor from row " + first + " on";
}

} // namespace tarvel::levelcheck
