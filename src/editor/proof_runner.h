#pragma once
// The live proof: some time after the last edit the level is proved in a worker thread, at the
// chosen frame time or at all three at once. A newer level cancels the proofs still running;
// only the newest level's results are handed on, so an old answer never shows over a new one.
// After the proof at the chosen frame time, the same worker measures how hard the level is for
// the simulated players (levelcheck/difficulty.h), cancelled the same way.

#include "levelcheck/difficulty.h"
#include "levelcheck/proof.h"
#include "levels/level.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <thread>

namespace tarvel::editor {

// The frame times the proof plays at, in milliseconds.
constexpr std::array<int, 3> kFrameTimes = {10, 25, 40};
constexpr int kDefaultFrameTime = 25;

using Prover = std::function<levelcheck::Proof(const LevelRecord&, int msPerFrame,
                                               const levelcheck::ProofControl&)>;

using Measurer = std::function<levelcheck::DifficultyFigures(const LevelRecord&, int msPerFrame,
                                                             const levelcheck::ProofControl&)>;

// The editor's measure: fewer attempts than the game's figures, so that it follows the edits.
levelcheck::DifficultyFigures measureForEditor(const LevelRecord& level, int msPerFrame,
                                               const levelcheck::ProofControl& control);

class ProofRunner : public QObject {
    Q_OBJECT
  public:
    // The prover is proveLevel and the measurer measureForEditor but for tests that need ones
    // they can hold.
    explicit ProofRunner(QObject* parent = nullptr, Prover prover = levelcheck::proveLevel,
                         Measurer measurer = measureForEditor);
    ~ProofRunner() override;
    ProofRunner(const ProofRunner&) = delete;
    ProofRunner& operator=(const ProofRunner&) = delete;

    // The level changed: proofs running are cancelled now, a new one starts after the pause.
    void levelChanged(const LevelRecord& level);
    // The chosen frame time; proves the current level again at once.
    void setFrameTime(int msPerFrame);
    int frameTime() const { return frameTime_; }
    // Proves the current level at every frame time now.
    void proveAll();
    // Proves the current level at the chosen frame time now.
    void proveNow();

    // Proofs still running (cancelled ones that have not ended yet count too).
    int running() const;
    // Delay after the last edit before a proof starts.
    void setPause(int ms) { pause_.setInterval(ms); }

  signals:
    // A proof of the newest level started (one per frame time).
    void started(int msPerFrame);
    // How far the newest proof at the chosen frame time got, now and then while it runs.
    void progress(int furthestRow, int lengthRows);
    // A proof of the newest level ended. Cancelled proofs are never reported.
    void finished(int msPerFrame, const levelcheck::Proof& proof);
    // The simulated players' figures of the newest level at the chosen frame time, after its
    // proof. Cancelled measures are never reported.
    void measured(int msPerFrame, const levelcheck::DifficultyFigures& figures);

  private:
    struct Job;
    void start(int msPerFrame);
    void cancelAll();
    void reap();
    void reportProgress();

    void work(Job* job, const LevelRecord& level, bool measure);

    Prover prover_;
    Measurer measurer_;
    LevelRecord level_;
    int frameTime_ = kDefaultFrameTime;
    // Counts the levels; a result of an older one is dropped.
    unsigned generation_ = 0;
    std::list<std::unique_ptr<Job>> jobs_;
    QTimer pause_;
    QTimer progressTick_;
};

} // namespace tarvel::editor
