#pragma once
// A level's figures for the level selection (replay/level_figures.h) from the simulated players
// (difficulty.h): the stars, the medal times taken up to whole hundredths, and for each medal
// the keys of a simulated winning run at least that fast, which tools/make_figures.sh keeps so
// that a test can play it. The game measures a level of the player's own with this on a
// thread of its own; the built-in levels' lines are made ahead by tarvel-level-figures.

#include "levelcheck/difficulty.h"
#include "levelcheck/proof.h"
#include "levels/level.h"
#include "replay/key_runs.h"
#include "replay/level_figures.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel::levelcheck {

// The frame time the figures are measured at, the solutions' (tools/make_solutions.sh).
inline constexpr int kFiguresMsPerFrame = kStandardMsPerFrame;

struct MeasuredFigures {
    LevelFigures figures;
    // Gold, silver and bronze: a winning run at least as fast as the medal time (empty without
    // medal times).
    std::array<Inputs, 3> medalRuns;
};

// The figures of the simulated players' result; none when it was cancelled (incomplete), or
// when a medal time has no kept run at least that fast.
std::optional<MeasuredFigures> levelFiguresOf(const DifficultyFigures& difficulty);

// Measures the level with the standard number of attempts, seeded by its content hash, so that
// the game and the tool find the same figures. None when cancelled or out of time.
std::optional<MeasuredFigures> measureLevelFigures(const LevelRecord& level,
                                                   const ProofControl& control = {});

// The line of the figures text (replay/level_figures.h) for these figures.
std::string figuresLine(std::string_view levelName, std::uint64_t levelHash,
                        const MeasuredFigures& measured);

} // namespace tarvel::levelcheck
