#pragma once
// One step of the checker's beam search (levelcheck/search.h): every held choice played from
// every runner state of the beam, the survivors kept as candidates for the next beam. A beam of
// some width is played by two threads at once, a helper thread with a simulator of its own
// beside the searching one, a few nodes at a time; their findings are joined in the beam's
// order, so that the search goes exactly as on one thread (the same candidates in the same
// order, the same first win, crash and counts), only sooner where a second processor is free.

#include "levelcheck/beam_state.h"
#include "levelcheck/reached_states.h"
#include "levelcheck/search.h"
#include "levelcheck/simulator.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tarvel::levelcheck {

// One held choice in the tree of runs; the runner states live only in the beams.
struct Step {
    int parent = -1;
    std::uint8_t held = 0;   // keys, and whether Space is held through (see stepKeys)
    std::uint8_t jumpAt = 0; // the step's frame in which Space is pressed (see stepKeys)
};

struct Node {
    RunnerState runner;
    int step = -1;        // into the step arena; -1 is the start
    int changes = 0;      // key changes on the way here: of two runs as far ahead, the calmer wins
    bool touched = false; // stood on a floor after a frame of the step that led here
};

struct Candidate {
    RunnerState runner;
    int parent = -1;
    std::uint8_t held = 0;
    std::uint8_t jumpAt = 0;
    std::uint64_t key = 0;   // keysOf(...).state
    std::uint64_t place = 0; // keysOf(...).place
    int kind = 0;
    float score = 0;
    float landing = 0; // score(..., true): where a flight comes down
    int changes = 0;
    bool touched = false;
};

// Space held through all frames of a step rather than in its first only: in the air that
// jumps again the moment the runner lands.
constexpr std::uint8_t kSpaceThrough = 0x80;

// The keys of a held choice in the step's frame `frame`: Space, where the choice has it, only in
// frame `jumpAt`, unless it is held through.
std::uint8_t stepKeys(std::uint8_t step, int jumpAt, int frame);

// What the search tells the players of a step. Read only while the step is played.
struct StepContext {
    int frame = 0;           // frames played before the step
    int hold = 1;            // frames per step
    bool counted = false;    // choices count into the danger figures
    int phases = 1;          // keysOf: the parts of a frame's move that ground states count by
    bool allChoices = false; // holding neither Up nor Down is a choice too
    std::size_t depth = 0;
    // The states kept in the beams so far: a candidate like one kept at this step or before is
    // dropped, unless it rounds like the state it came from only because it moved on by less
    // than the rounding, and still moves.
    const ReachedStates* reached = nullptr;
    const std::vector<Step>* steps = nullptr;
    const std::atomic<bool>* cancel = nullptr;
};

// A choice that won: the beam's node it was played from, its keys and the frames of it played.
struct StepWin {
    std::size_t node = 0;
    std::uint8_t held = 0;
    std::uint8_t jumpAt = 0;
    int frames = 0;
};

// Choices tried from nodes on one tile row, and how many of them crashed.
struct RowTally {
    std::size_t row = 0;
    long long tried = 0;
    long long crashed = 0;
};

// What playing the choices from a stretch of the beam found. Each is a cache line of its own:
// the two threads count frames into neighbouring stretches' findings.
struct alignas(64) StepFindings {
    std::vector<Candidate> candidates;
    long long frames = 0;
    std::size_t rows = 0; // the level's rows, up to the win; a row past them counts as the last
    // Tallies in the order the nodes were played, one for each run of nodes on the same row.
    std::vector<RowTally> tallies;
    int furthestRow = 0;
    std::optional<Crash> crash; // the first of the furthest ahead
    std::optional<StepWin> win; // the first, in the order of nodes and choices
    bool cancelled = false;

    void clear(std::size_t levelRows);
    // The tally of the row `zpos` is on, for a choice played from there.
    RowTally& tally(float zpos);
    // The findings of the stretch after this one, as one thread would have had them: nothing
    // of it after a win here.
    void append(StepFindings& later);
};

// Plays stretches of a beam with its own simulator.
class StepPlayer {
  public:
    StepPlayer(const LevelRecord& level, int msPerFrame);

    void play(const std::vector<Node>& beam, std::size_t first, std::size_t end,
              const StepContext& context, StepFindings& findings);

  private:
    enum class Played { Won, Crashed, Dropped, Kept };
    // Where the plain choice (no jump) could have taken off later in the step: the frames in
    // which the runner stands on a floor that ends, or begins, there.
    struct TakeOffs {
        bool wanted = false;
        std::vector<std::uint8_t> frames;
    };
    Played playChoice(const Node& node, std::uint64_t nodePlace, std::uint8_t held, int jumpAt,
                      const StepContext& context, StepFindings& findings,
                      bool* spaceMatters = nullptr, TakeOffs* takeOffs = nullptr);
    Played repeated(const Node& node, std::uint8_t held, Played plain, const StepContext& context,
                    StepFindings& findings);

    void noteTakeOff(int frame, TakeOffs& takeOffs);

    Simulator sim_;
    FallWatch fall_;
    bool jumpingLevel_;
    int lastGround_ = -1; // the ground under the runner after the frame before, -1 for none
};

// A thread that runs one job at a time for the caller, who waits for it.
class HelperThread {
  public:
    HelperThread();
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    void start(std::function<void()> job);
    void wait();

  private:
    void loop();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool busy_ = false;
    bool ending_ = false;
    std::thread thread_;
};

// Plays a whole beam's step, on two threads where that is asked for and the beam is wide enough
// to be worth it: each takes the next few nodes in turn, and what they found is joined in the
// beam's order.
class StepExpander {
  public:
    StepExpander(const LevelRecord& level, int msPerFrame, int threads);

    void expand(const std::vector<Node>& beam, const StepContext& context, std::size_t rows,
                StepFindings& findings);

  private:
    StepPlayer player_;
    std::optional<StepPlayer> helperPlayer_;
    std::optional<HelperThread> helper_;
    std::vector<StepFindings> chunkFindings_;
};

} // namespace tarvel::levelcheck
