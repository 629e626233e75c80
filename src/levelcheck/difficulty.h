#pragma once
// How hard a level is for a person: simulated imprecise players of three skills play it many
// times with the game's own run logic (levelcheck/simulator.h), and the share of attempts that
// win is the measure. A simulated player sees where its runner actually is, picks the keys
// that lead on safely from there (a short lookahead on the game's rules), and acts on them late
// and imprecisely: after a reaction time, with a spread in its timing and in how far it steers,
// and no more often than its actions per second allow. Each skill has its own figures; the
// same level, frame time, number of attempts and seed always give the same result (the players
// draw from a seeded generator of our own, never from the standard library's distributions).
//
// From the figures: the stars of a level (how hard it is for the practised player) and its
// medal times (how fast the better practised players are, and how fast winning at all is).
// docs/levels.md states the players' parameters and the rules for stars and medals.

#include "game/game_time.h"
#include "levelcheck/proof.h"
#include "levels/level.h"
#include "replay/key_runs.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarvel::levelcheck {

enum class Skill { Casual, Practised, Expert };
inline constexpr int kSkillCount = 3;
inline constexpr std::array<Skill, kSkillCount> kSkills{Skill::Casual, Skill::Practised,
                                                        Skill::Expert};

// A simulated player's imprecision.
struct PlayerModel {
    // The time from the moment the right key would have to go down until the player presses
    // it: the mean, and the spread (standard deviation) around it, in milliseconds.
    int reactionMs = 0;
    int timingSpreadMs = 0;
    // How far off the middle of the lane it means to reach the player lets go of Left or
    // Right: the standard deviation, in lanes.
    float steeringSpreadLanes = 0;
    // How often the player may change its keys at most.
    int actionsPerSecond = 0;
};

// Gelegenheitsspieler, Geübt, Profi.
const PlayerModel& playerModel(Skill skill);
// The skill's name in German, as the editor and the game show it (translated where shown).
const char* skillName(Skill skill);

// One attempt that won.
struct WinningRun {
    GameTime time; // the game's sum of frame times up to the win
    int frames = 0;
    Inputs inputs; // its keys, frame by frame; kept for the fastest runs only (empty otherwise)
};

struct SkillFigures {
    Skill skill = Skill::Casual;
    int attempts = 0; // attempts played (fewer than asked when cancelled)
    int wins = 0;
    // The share of attempts that died in each tile row: index = row (counting from 1), entry
    // 0 unused; the level's length in rows + 1 entries. They add up to 1 - winShare().
    std::vector<double> deathShareByRow;
    // Every winning attempt, fastest first.
    std::vector<WinningRun> winningRuns;

    // 0 when nothing was played.
    double winShare() const;
};

struct DifficultyFigures {
    int msPerFrame = 0;
    int lengthRows = 0;
    bool cancelled = false; // stopped by the caller's cancel flag: the figures are incomplete
    std::array<SkillFigures, kSkillCount> skills;

    const SkillFigures& of(Skill skill) const { return skills[static_cast<int>(skill)]; }
};

// The number of fastest winning runs per skill whose keys are kept.
inline constexpr int kKeptRunsPerSkill = 8;

// Plays `attemptsPerSkill` attempts for each skill. Cancellable and time-limited like
// proveLevel: with the cancel flag set it returns what was played so far, marked cancelled;
// each skill may take a third of the time limit, and plays fewer attempts when it is spent.
// The progress callback, when set, hears (skills measured, 3) after each skill.
DifficultyFigures measureDifficulty(const LevelRecord& level, int msPerFrame, int attemptsPerSkill,
                                    std::uint64_t seed, const ProofControl& control = {});

// One skill's attempts alone, as measureDifficulty plays them for that skill.
SkillFigures measureSkill(const LevelRecord& level, int msPerFrame, Skill skill, int attempts,
                          std::uint64_t seed, const ProofControl& control = {});

// The attempts per skill and the frame time of the game's figures (the editor plays fewer).
inline constexpr int kStandardAttempts = 500;
inline constexpr int kStandardMsPerFrame = 25;

// 1 (easy) to 5 (hard) stars from the practised player's win share; 5 when no practised
// attempt wins.
int stars(const DifficultyFigures& figures);

// The medal times of a level: gold needs a run as fast as the better practised players manage,
// bronze is winning at all, silver lies between. Each is at least as slow as a winning run that
// was played (the fastest runs' keys are in the figures), so every medal can be won. None when
// no attempt of any skill won.
struct MedalTimes {
    GameTime gold;
    GameTime silver;
    GameTime bronze;
};
std::optional<MedalTimes> medalTimes(const DifficultyFigures& figures);

} // namespace tarvel::levelcheck
