/*
 * Runs proofs and measures in worker threads for the GUI thread. Each change or request raises the
 * generation, cancels the running jobs and starts new ones, each with its own copy of the level. A
 * worker sends its results back through queued calls, and the checks on the GUI thread drop those
 * from an older generation. The second queued call marks the job done, so reap() can join and free
 * it, and the progress tick stops once no job is left. The destructor cancels and joins every
 * thread.
 */
#include "editor/proof_runner.h"

#include <algorithm>

namespace tarvel::editor {

namespace {
constexpr int kPauseMs = 300;
// What a proof may take before it says "undecided": with the pause, a verdict shows within
// three seconds of the last edit.
constexpr double kProofSeconds = 2.5;
// How often the running proof's progress is read and sent on.
constexpr int kProgressMs = 150;
// The simulated players' attempts per skill in the editor, and the time they may take.
constexpr int kEditorAttempts = 150;
constexpr double kMeasureSeconds = 6;
constexpr std::uint64_t kMeasureSeed = 35;
} // namespace

// Only maxSeconds is replaced. The cancel flag and progress callback of the caller's control are
// kept.
levelcheck::DifficultyFigures measureForEditor(const LevelRecord& level, int msPerFrame,
                                               const levelcheck::ProofControl& control) {
    levelcheck::ProofControl limited = control;
    limited.maxSeconds = kMeasureSeconds;
    return levelcheck::measureDifficulty(level, msPerFrame, kEditorAttempts, kMeasureSeed, limited);
}

// Fields written by the worker and read on the GUI thread are atomic. generation and msPerFrame
// are set before the thread starts and are only read afterwards.
struct ProofRunner::Job {
    unsigned generation = 0;
    int msPerFrame = 0;
    std::atomic<bool> cancel = false;
    std::atomic<bool> done = false;
    std::atomic<bool> proved = false; // the proof ended; the measure may still run
    std::atomic<int> furthestRow = 0;
    std::atomic<int> lengthRows = 0;
    std::thread thread;
};

ProofRunner::ProofRunner(QObject* parent, Prover prover, Measurer measurer)
    : QObject(parent), prover_(std::move(prover)), measurer_(std::move(measurer)) {
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    connect(&pause_, &QTimer::timeout, this, &ProofRunner::proveNow);
    progressTick_.setInterval(kProgressMs);
    connect(&progressTick_, &QTimer::timeout, this, &ProofRunner::reportProgress);
}

// Joining here, before the members go, means no worker still uses its job or this object once they
// are destroyed.
ProofRunner::~ProofRunner() {
    cancelAll();
    for (const std::unique_ptr<Job>& job : jobs_) {
        job->thread.join();
    }
}

void ProofRunner::cancelAll() {
    for (const std::unique_ptr<Job>& job : jobs_) {
        job->cancel = true;
    }
}

// Only jobs marked done are joined. done is set in the worker's last queued call, so the join
// waits at most for the thread to return.
void ProofRunner::reap() {
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if ((*it)->done) {
            (*it)->thread.join();
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
    if (jobs_.empty()) {
        progressTick_.stop();
    }
}

int ProofRunner::running() const {
    return static_cast<int>(jobs_.size());
}

void ProofRunner::levelChanged(const LevelRecord& level) {
    level_ = level;
    ++generation_;
    cancelAll();
    // The timer is single-shot and restarts on each call, so edits less than the pause apart keep
    // moving the proof back.
    pause_.start();
}

void ProofRunner::setFrameTime(int msPerFrame) {
    frameTime_ = msPerFrame;
    proveNow();
}

void ProofRunner::proveNow() {
    pause_.stop();
    ++generation_;
    cancelAll();
    start(frameTime_);
}

void ProofRunner::proveAll() {
    pause_.stop();
    ++generation_;
    cancelAll();
    for (const int ms : kFrameTimes) {
        start(ms);
    }
}

// Only the job at the chosen frame time also measures, so proveAll measures at most once. `raw`
// stays valid while the job is in jobs_, because std::list never moves its elements and a job is
// erased only in reap().
void ProofRunner::start(int msPerFrame) {
    auto job = std::make_unique<Job>();
    job->generation = generation_;
    job->msPerFrame = msPerFrame;
    Job* raw = job.get();
    // The worker owns a copy of the level; it hands its results back to this thread, where a
    // result of an older generation is dropped.
    const bool measure = msPerFrame == frameTime_;
    raw->thread = std::thread([this, raw, level = level_, measure] { work(raw, level, measure); });
    jobs_.push_back(std::move(job));
    progressTick_.start();
    emit started(msPerFrame);
}

// In the worker thread: the proof, then (at the chosen frame time) the measure.
void ProofRunner::work(Job* raw, const LevelRecord& level, bool measure) {
    levelcheck::ProofControl control;
    control.cancel = &raw->cancel;
    control.maxSeconds = kProofSeconds;
    control.progress = [raw](int furthest, int length) {
        raw->furthestRow = furthest;
        raw->lengthRows = length;
    };
    levelcheck::Proof proof = prover_(level, raw->msPerFrame, control);
    // A proof counts as proved only if it was neither cancelled by its verdict nor by the flag.
    const bool proved = proof.verdict != levelcheck::Verdict::Cancelled && !raw->cancel;
    // Set before the result is posted, so reportProgress stops reporting this job as soon as its
    // proof has ended.
    raw->proved = true;
    QMetaObject::invokeMethod(
        this,
        [this, raw, proved, proof = std::move(proof)] {
            // Checked on the GUI thread when the call arrives, so a level change made after the
            // worker posted still drops this result.
            if (proved && raw->generation == generation_ && !raw->cancel) {
                emit finished(raw->msPerFrame, proof);
            }
        },
        Qt::QueuedConnection);
    levelcheck::DifficultyFigures figures;
    if (measure && proved) {
        // The time limit is set again by measureForEditor itself. The progress callback is cleared
        // so the measure does not overwrite the proof's progress figures.
        control.maxSeconds = 0;
        control.progress = nullptr;
        figures = measurer_(level, raw->msPerFrame, control);
    }
    const bool complete = measure && proved && !figures.cancelled && !raw->cancel;
    QMetaObject::invokeMethod(
        this,
        [this, raw, complete, figures = std::move(figures)] {
            // ms is copied before reap(), because reap() may free the job that raw points to.
            raw->done = true;
            const bool current = complete && raw->generation == generation_ && !raw->cancel;
            const int ms = raw->msPerFrame;
            reap();
            if (current) {
                emit measured(ms, figures);
            }
        },
        Qt::QueuedConnection);
}

// At most one signal per tick: the first job that is current, at the chosen frame time and not yet
// proved.
void ProofRunner::reportProgress() {
    for (const std::unique_ptr<Job>& job : jobs_) {
        if (job->generation == generation_ && job->msPerFrame == frameTime_ && !job->proved) {
            emit progress(job->furthestRow, job->lengthRows);
            return;
        }
    }
}

} // namespace tarvel::editor
