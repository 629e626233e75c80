// The proof held against an exhaustive search on small seeded levels: the two never contradict
// each other, and every winning run that either finds wins in the game's own frames.

#include "crosscheck/exhaustive_search.h"
#include "crosscheck/small_levels.h"
#include "levelcheck/proof.h"
#include "levelcheck/search.h"

#include <gtest/gtest.h>

namespace {

using namespace tarvel;
using namespace tarvel::levelcheck;
using namespace tarvel::levelcheck::crosscheck;

constexpr std::size_t kStateCap = 200'000;

TEST(Crosscheck, ProofAndExhaustiveSearchNeverDisagree) {
    int decided = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        const SmallLevel small = smallLevel(seed, seed % 3 == 0 ? 2 : 1);
        const int ms = small.msPerFrame;
        const ExhaustiveResult all = exhaustiveSearch(small.level, ms, kStateCap);
        const Proof proof = proveLevel(small.level, ms);
        SCOPED_TRACE(small.name + " at " + std::to_string(ms) + " ms");
        if (all.end == Exhaustive::Won) {
            EXPECT_TRUE(replay(small.level, ms, all.keys).won);
            EXPECT_NE(proof.verdict, Verdict::NotWinnable);
        }
        if (all.end == Exhaustive::Lost) {
            EXPECT_NE(proof.verdict, Verdict::Winnable) << encodeInputs(proof.inputs);
        }
        if (proof.verdict == Verdict::Winnable) {
            EXPECT_TRUE(replay(small.level, ms, proof.inputs).won);
        }
        decided += all.end != Exhaustive::TooBig ? 1 : 0;
    }
    // The slice means something only where the exhaustive search could decide. (It finds wins
    // soon; that no run wins it can show only where every run dies within a few frames, so
    // a not-winnable verdict is held mostly against the runs the proof itself replays.)
    EXPECT_GE(decided, 30);
}

} // namespace
