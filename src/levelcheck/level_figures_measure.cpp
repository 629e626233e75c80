/*
 * Turns the simulated players' result into level-selection figures: the stars always, and, when
 * the result has medal times, those times together with one kept winning run per medal that meets
 * it. levelFiguresOf does the selection, measureLevelFigures runs the measurement and feeds its
 * result straight in, and figuresLine writes the result as one tab-separated line of the figures
 * text. A cancelled result, or any medal without a qualifying run, yields no figures at all.
 */
#include "levelcheck/level_figures_measure.h"

#include "levelcheck/difficulty.h"
#include "replay/replay_file.h"

namespace tarvel::levelcheck {

// The level selection's medal times, not the simulated players' own.
using ShownMedals = ::tarvel::MedalTimes;

namespace {

// The slowest kept winning run of any skill that is still at least as fast as `limit`.
const WinningRun* runWithin(const DifficultyFigures& difficulty, GameTime limit) {
    const WinningRun* chosen = nullptr;
    for (const SkillFigures& skill : difficulty.skills) {
        for (const WinningRun& run : skill.winningRuns) {
            // Runs without keys cannot be replayed, so they never qualify. A run also fails when
            // the limit is faster than its time.
            if (run.inputs.empty() || limit.fasterThan(run.time)) {
                continue;
            }
            // This keeps the slowest qualifying run. For example, with a limit of 30 s and runs of
            // 25, 28 and 32 s, the 32 s run is skipped and the 28 s run wins over the 25 s one.
            if (chosen == nullptr || chosen->time.fasterThan(run.time)) {
                chosen = &run;
            }
        }
    }
    return chosen;
}

// The member pointer picks gold, silver or bronze, and the field is the time in milliseconds.
// Without medals, each field is "-".
std::string medalField(const std::optional<ShownMedals>& medals, GameTime ShownMedals::*time) {
    return medals ? std::to_string(((*medals).*time).milliseconds()) : "-";
}

} // namespace

std::optional<MeasuredFigures> levelFiguresOf(const DifficultyFigures& difficulty) {
    if (difficulty.cancelled) {
        return std::nullopt;
    }
    MeasuredFigures measured;
    measured.figures.stars = stars(difficulty);
    const auto times = medalTimes(difficulty);
    // Without medal times, the figures carry stars only, and all three medalRuns stay empty.
    if (!times) {
        return measured;
    }
    const ShownMedals medals{medalTimeOf(times->gold), medalTimeOf(times->silver),
                             medalTimeOf(times->bronze)};
    // The order gold, silver, bronze matches the medalRuns indexes 0, 1 and 2.
    const GameTime limits[] = {medals.gold, medals.silver, medals.bronze};
    for (std::size_t m = 0; m < measured.medalRuns.size(); ++m) {
        const WinningRun* run = runWithin(difficulty, limits[m]);
        // One medal without a fast enough run drops the whole figures, not just that medal.
        if (run == nullptr) {
            return std::nullopt;
        }
        measured.medalRuns[m] = run->inputs;
    }
    measured.figures.medals = medals;
    return measured;
}

std::optional<MeasuredFigures> measureLevelFigures(const LevelRecord& level,
                                                   const ProofControl& control) {
    const DifficultyFigures difficulty = measureDifficulty(
        level, kFiguresMsPerFrame, kStandardAttempts, levelContentHash(level), control);
    return levelFiguresOf(difficulty);
}

std::string figuresLine(std::string_view levelName, std::uint64_t levelHash,
                        const MeasuredFigures& measured) {
    const auto& medals = measured.figures.medals;
    std::string line(levelName);
    // Columns after the name: hash, frame time, stars, the three medal times, then the three runs.
    for (const std::string& field :
         {levelHashText(levelHash), std::to_string(kFiguresMsPerFrame),
          std::to_string(measured.figures.stars), medalField(medals, &ShownMedals::gold),
          medalField(medals, &ShownMedals::silver), medalField(medals, &ShownMedals::bronze)}) {
        line += '\t';
        line += field;
    }
    for (const Inputs& run : measured.medalRuns) {
        line += '\t';
        line += medals ? encodeInputs(run) : "-";
    }
    return line;
}

} // namespace tarvel::levelcheck
