// The live proof: it waits for the edits to pause, an edit cancels a proof still running, and
// only the newest level's answer is shown.

#include "editor/proof_runner.h"
#include "editor/proof_view.h"
#include "levels/catalogue.h"
#include "wait_until.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvel::editor {
namespace {

using levelcheck::Proof;
using levelcheck::ProofControl;
using levelcheck::Verdict;

// One two-minute deadline serves every wait on a proof, so slow machines do not fail the tests.
constexpr int kDeadlineMs = 120'000;

LevelRecord track(std::string lane) {
    LevelRecord level;
    level.lines[0] = std::string(lane.size(), '.');
    for (int k = 1; k < 8; ++k) {
        level.lines[k] = lane;
    }
    level.grav = 0.05f;
    return level;
}

// The real proof, noting every verdict it gave and for which level length.
struct Witness {
    // Guards seen, since the prover may run away from the test's thread while the test reads the
    // list.
    std::mutex mutex;
    std::vector<std::pair<std::size_t, Verdict>> seen;
    // Wraps the real proveLevel and takes the lock only after the proof returns, so proofs running
    // at once never wait on each other's bookkeeping.
    Prover prover() {
        return [this](const LevelRecord& level, int ms, const ProofControl& control) {
            Proof proof = levelcheck::proveLevel(level, ms, control);
            const std::lock_guard lock(mutex);
            seen.emplace_back(level.lines[4].size(), proof.verdict);
            return proof;
        };
    }
};

// Exactly one finished signal may appear, and it must be the cut level's. The witness must show
// that the slow proof did run and ended Cancelled.
TEST(ProofRunner, AnEditWhileAProofRunsCancelsItAndTheNewerAnswerIsShown) {
    Witness witness;
    ProofRunner runner(nullptr, witness.prover());
    QSignalSpy finished(&runner, &ProofRunner::finished);
    QSignalSpy progress(&runner, &ProofRunner::progress);

    // A long winnable level that takes the proof a while...
    LevelRecord slow;
    // The last built-in level, with every lane repeated four times, makes a proof long enough to
    // interrupt.
    applyBuiltinLevel(slow, builtinLevelEntries(builtinLevelText()).back());
    for (std::string& lane : slow.lines) {
        lane = lane + lane + lane + lane;
    }
    runner.levelChanged(slow);
    runner.proveNow();
    // ...is edited while it runs: a 16-row gap across the track makes it unwinnable.
    ASSERT_TRUE(progress.wait(kDeadlineMs)) << "the first proof showed no progress";
    ASSERT_EQ(finished.size(), 0);
    // The cut lane is 30 ground rows, then 16 gap rows (30 to 45), then 4 ground rows.
    const LevelRecord cut = track(std::string(30, 'G') + std::string(16, '.') + "GGGG");
    runner.levelChanged(cut);
    ASSERT_TRUE(finished.wait(kDeadlineMs));
    // The short extra wait gives a late finished signal from the cancelled proof time to arrive.
    // Only then does a count of one show that it was dropped.
    QTest::qWait(50);
    ASSERT_EQ(finished.size(), 1);
    // Argument 1 of finished carries the Proof; argument 0 carries the frame time, as the proveAll
    // test reads it.
    const Proof shown = finished.at(0).at(1).value<Proof>();
    EXPECT_EQ(shown.verdict, Verdict::NotWinnable);
    ASSERT_TRUE(shown.death);
    EXPECT_GE(shown.death->row, 31);
    EXPECT_LE(shown.death->row, 47);
    // The first proof ended cancelled, and was not shown.
    EXPECT_TRUE(waitUntil([&runner] { return runner.running() == 0; }));
    const std::lock_guard lock(witness.mutex);
    ASSERT_EQ(witness.seen.size(), 2u);
    EXPECT_EQ(witness.seen[0].first, slow.lines[4].size());
    EXPECT_EQ(witness.seen[0].second, Verdict::Cancelled);
    EXPECT_EQ(witness.seen[1].first, cut.lines[4].size());
}

TEST(ProofRunner, EditsInQuickSuccessionAreProvedOnceAfterThePause) {
    Witness witness;
    ProofRunner runner(nullptr, witness.prover());
    // A 100 ms pause against edits 20 ms apart: the test expects only the last edit to start a
    // proof.
    runner.setPause(100);
    QSignalSpy started(&runner, &ProofRunner::started);
    QSignalSpy finished(&runner, &ProofRunner::finished);
    for (int length = 10; length < 15; ++length) {
        runner.levelChanged(track(std::string(length, 'G')));
        QTest::qWait(20);
    }
    ASSERT_TRUE(finished.wait(kDeadlineMs));
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(finished.at(0).at(1).value<Proof>().verdict, Verdict::Winnable);
    const std::lock_guard lock(witness.mutex);
    ASSERT_EQ(witness.seen.size(), 1u);
    // 14 is the last track's length: the loop runs lengths 10 to 14.
    EXPECT_EQ(witness.seen[0].first, 14u);
}

// A default runner proves one level at each frame time. The three finished signals may come in any
// order, so the times are sorted before they are compared with 10, 25 and 40.
TEST(ProofRunner, AllThreeFrameTimesAreProvedOnRequest) {
    ProofRunner runner;
    QSignalSpy finished(&runner, &ProofRunner::finished);
    runner.levelChanged(track(std::string(20, 'G')));
    runner.proveAll();
    ASSERT_TRUE(waitUntil([&finished] { return finished.size() == 3; }));
    std::vector<int> times;
    for (const QList<QVariant>& signal : finished) {
        times.push_back(signal.at(0).toInt());
        EXPECT_EQ(signal.at(1).value<Proof>().verdict, Verdict::Winnable);
    }
    std::sort(times.begin(), times.end());
    EXPECT_EQ(times, (std::vector<int>{10, 25, 40}));
}

// After the proof the simulated players measure the level; their deaths mark the gap's rows.
TEST(ProofRunner, TheDifficultyFollowsTheProofAndItsHeatMarksTheHardPlace) {
    ProofRunner runner;
    QSignalSpy finished(&runner, &ProofRunner::finished);
    QSignalSpy measured(&runner, &ProofRunner::measured);
    // A straight road must be won by casual players at least 99 % of the time. An 11-row gap, rows
    // 30 to 40, must drop them to 90 % or below.
    const struct {
        const char* what;
        LevelRecord level;
        double casualAtLeast;
        double casualAtMost;
    } cases[] = {
        {"a straight road", track(std::string(40, 'G')), 0.99, 1.0},
        {"an 11-row gap", track(std::string(30, 'G') + std::string(11, '.') + std::string(20, 'G')),
         0.0, 0.9},
    };
    for (const auto& c : cases) {
        // The spies are cleared so each case counts only its own signals.
        finished.clear();
        measured.clear();
        runner.levelChanged(c.level);
        runner.proveNow();
        ASSERT_TRUE(waitUntil([&measured] { return measured.size() == 1; })) << c.what;
        // Measured is awaited first; finished must already hold one signal, showing the proof is
        // reported before the measure.
        ASSERT_EQ(finished.size(), 1) << c.what << ": the proof comes first";
        const auto figures = measured.at(0).at(1).value<levelcheck::DifficultyFigures>();
        const double casual = figures.of(levelcheck::Skill::Casual).winShare();
        EXPECT_GE(casual, c.casualAtLeast) << c.what;
        EXPECT_LE(casual, c.casualAtMost) << c.what;
        const HeatStrip heat = heatOf(figures);
        EXPECT_EQ(heat.deathShare.size(), c.level.lines[4].size()) << c.what;
        // Every marked row must lie within 29 to 41, the gap's rows with one row of slack on
        // either side.
        for (const int row : heat.worstRows) {
            EXPECT_GE(row, 29) << c.what << ": deaths marked before the gap";
            EXPECT_LE(row, 41) << c.what << ": deaths marked after the gap";
        }
        // Worst rows are marked exactly when casual players lose often enough: none on the
        // straight road, some at the gap.
        EXPECT_EQ(heat.worstRows.empty(), casual >= 0.99) << c.what;
    }
}

// A newer level cancels the measure of an older one, whose figures never show.
TEST(ProofRunner, AnEditCancelsTheMeasureOfTheOlderLevel) {
    // Atomic because the measurer runs away from the test's thread while the test polls the count.
    std::atomic<int> measures = 0;
    // For the 100-row level it sleeps in 10 ms steps until cancelled, at most 6000 steps or 60 s.
    // Other lengths go straight to the real measure.
    Measurer slow = [&measures](const LevelRecord& level, int ms, const ProofControl& control) {
        ++measures;
        // The first level's measure lasts until it is cancelled (or a minute has passed).
        for (int i = 0; i < 6000 && level.lines[4].size() == 100 && !control.cancel->load(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return levelcheck::measureDifficulty(level, ms, 20, 1, control);
    };
    // The real proof and the slow measurer, so the edit arrives while the first measure is still
    // running.
    ProofRunner runner(nullptr, levelcheck::proveLevel, slow);
    QSignalSpy measured(&runner, &ProofRunner::measured);
    runner.levelChanged(track(std::string(100, 'G')));
    runner.proveNow();
    // The second level is given only once the first measure has begun, so that measure is what
    // gets cancelled.
    ASSERT_TRUE(waitUntil([&measures] { return measures == 1; }));
    runner.levelChanged(track(std::string(30, 'G')));
    ASSERT_TRUE(waitUntil([&measured] { return measured.size() == 1; }));
    EXPECT_TRUE(waitUntil([&runner] { return runner.running() == 0; }));
    ASSERT_EQ(measured.size(), 1);
    // A length of 30 shows that the single figures shown belong to the newer level.
    EXPECT_EQ(measured.at(0).at(1).value<levelcheck::DifficultyFigures>().lengthRows, 30);
}

} // namespace
} // namespace tarvel::editor
