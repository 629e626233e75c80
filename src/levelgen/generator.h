#pragma once
// The level generator: a level from a seed, a length and a difficulty, made of themed
// stretches (levelgen/stretches.h) that grow harder toward the end, and offered only when it is
// proven winnable at 10, 25 and 40 ms per frame (levelcheck/proof.h) and the practised
// player's win share (levelcheck/difficulty.h) puts it in its difficulty's band. A level that
// fails is changed where it failed: the stretch where the proof got stuck or most attempts
// died is made gentler (or made anew from a derived seed), and when too many attempts win,
// the stretch that fewest died in is made harder. Every step is a pure function of the
// settings, so the same settings always give the same level, byte for byte.

#include "levelcheck/proof.h"
#include "levelgen/level_settings.h"
#include "levelgen/stretches.h"
#include "levels/level.h"
#include "replay/key_runs.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvel::levelgen {

// The frame times a level must be proven winnable at, and the one its winning run and its
// measure are played at.
inline constexpr std::array<int, 3> kProofFrameTimes{10, 25, 40};
inline constexpr int kMeasureMsPerFrame = 25;
// The practised player's attempts that measure a generated level.
inline constexpr int kMeasureAttempts = 40;
// Levels made and judged before the generator gives up.
inline constexpr int kMaxTries = 24;

// The plan of a level: its gravity and background, and its stretches in order, each with its
// theme, intensity, floor colour and the seed of its rows.
struct StretchPlan {
    Theme theme = Theme::Sprungparcours;
    int intensity = 0;
    char floor = 'G';
    std::uint64_t seed = 0;
    friend bool operator==(const StretchPlan&, const StretchPlan&) = default;
};
struct LevelPlan {
    int gravHundredths = 5;
    int bgimg = 1;
    std::vector<StretchPlan> stretches;
    friend bool operator==(const LevelPlan&, const LevelPlan&) = default;
};

// The first plan of the settings: the stretches' intensities rise from the difficulty's start
// to its end.
LevelPlan planLevel(const LevelSettings& settings);

// The level of a plan. Pure: the same plan gives the same bytes.
struct ComposedLevel {
    std::string fileText; // the level file's bytes (CR LF lines, "Nam=" first)
    LevelRecord record;   // the file as the game reads it
    // The first row (counting from 1) of each stretch, and one past the last stretch's joint.
    std::vector<int> stretchStarts;
};
ComposedLevel composeLevel(const LevelSettings& settings, const LevelPlan& plan);

struct GeneratedLevel {
    LevelSettings settings;
    bool found = false; // false: no try passed (or cancelled); the fields below are the last try's
    bool cancelled = false;
    std::string name;
    std::string fileText;
    LevelRecord record;
    LevelPlan plan;
    int tries = 0;
    // The verdicts at kProofFrameTimes, and the winning run's keys at kMeasureMsPerFrame.
    std::array<levelcheck::Verdict, 3> verdicts{levelcheck::Verdict::Undecided,
                                                levelcheck::Verdict::Undecided,
                                                levelcheck::Verdict::Undecided};
    levelcheck::Inputs winningRun;
    int practisedWins = 0;
    int practisedAttempts = 0;
};

// The seed of the practised player's attempts on the settings' levels.
std::uint64_t measureSeed(const LevelSettings& settings);

// Generates the level of these settings. Cancellable from another thread.
GeneratedLevel generateLevel(const LevelSettings& settings,
                             const std::atomic<bool>* cancel = nullptr);

} // namespace tarvel::levelgen
