#include "levelcheck/difficulty.h"

#include "common/language.h"
#include "levelcheck/simulated_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace tarvel::levelcheck {

namespace {

// docs/levels.md gives the reasons for these figures.
constexpr std::array<PlayerModel, kSkillCount> kModels{{
    {300, 90, 0.25f, 4}, // Gelegenheitsspieler
    {230, 45, 0.15f, 6}, // Geübt
    {180, 20, 0.06f, 9}, // Profi
}};

constexpr std::array<const char*, kSkillCount> kNames{translatable("Gelegenheitsspieler"),
                                                      translatable("Geübt"), translatable("Profi")};

// Every attempt's own seed, from the caller's, the skill and the attempt's number: the result
// does not depend on how the attempts are shared out between threads.
std::uint64_t attemptSeed(std::uint64_t seed, Skill skill, int attempt) {
    return mixSeed(seed, static_cast<std::uint64_t>(skill) + 1,
                   static_cast<std::uint64_t>(attempt));
}

// The caller's cancel flag, or the seconds one skill may take.
struct Stop {
    const ProofControl& control;
    double maxSeconds = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool cancelled() const {
        return control.cancel != nullptr && control.cancel->load(std::memory_order_relaxed);
    }
    bool now() const {
        if (cancelled()) {
            return true;
        }
        if (maxSeconds <= 0) {
            return false;
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        return spent.count() > maxSeconds;
    }
};

// Plays attempts first, first + step, ... of one skill; stops early when told to.
std::vector<AttemptResult> playShare(const LevelRecord& level, int msPerFrame, Skill skill,
                                     int first, int step, int count, std::uint64_t seed,
                                     const Stop& stop) {
    SimulatedPlayer player(level, msPerFrame, playerModel(skill));
    std::vector<AttemptResult> results;
    for (int a = first; a < count; a += step) {
        if (stop.now()) {
            break;
        }
        results.push_back(player.play(attemptSeed(seed, skill, a)));
    }
    return results;
}

// The figures of one skill from its attempts, in the order they were numbered.
SkillFigures figuresOf(Skill skill, int lengthRows, std::vector<AttemptResult> attempts,
                       int msPerFrame) {
    SkillFigures figures;
    figures.skill = skill;
    figures.attempts = static_cast<int>(attempts.size());
    figures.deathShareByRow.assign(static_cast<std::size_t>(lengthRows) + 1, 0.0);
    const double each = attempts.empty() ? 0.0 : 1.0 / static_cast<double>(attempts.size());
    const float frametime = static_cast<float>(msPerFrame / 100.0);
    for (AttemptResult& a : attempts) {
        if (!a.won) {
            const auto row = static_cast<std::size_t>(std::clamp(a.deathRow, 1, lengthRows));
            figures.deathShareByRow[std::min(row, figures.deathShareByRow.size() - 1)] += each;
            continue;
        }
        ++figures.wins;
        WinningRun run;
        for (int f = 1; f < a.frames; ++f) {
            run.time.addFrame(frametime); // the first frame has no time step
        }
        run.frames = a.frames;
        run.inputs = std::move(a.inputs);
        figures.winningRuns.push_back(std::move(run));
    }
    std::stable_sort(figures.winningRuns.begin(), figures.winningRuns.end(),
                     [](const WinningRun& a, const WinningRun& b) { return a.frames < b.frames; });
    for (std::size_t i = kKeptRunsPerSkill; i < figures.winningRuns.size(); ++i) {
        figures.winningRuns[i].inputs = Inputs{};
    }
    return figures;
}

// Two threads share each skill's attempts, even and odd.
SkillFigures playSkill(const LevelRecord& level, int msPerFrame, Skill skill, int attempts,
                       std::uint64_t seed, const Stop& stop, bool& stopped) {
    std::vector<AttemptResult> odd;
    std::thread helper(
        [&] { odd = playShare(level, msPerFrame, skill, 1, 2, attempts, seed, stop); });
    std::vector<AttemptResult> even =
        playShare(level, msPerFrame, skill, 0, 2, attempts, seed, stop);
    helper.join();
    // Keep attempts 0 .. n-1 without holes, however far each thread came.
    const std::size_t pairs = std::min(even.size(), odd.size());
    std::vector<AttemptResult> all;
    for (std::size_t i = 0; i < pairs; ++i) {
        all.push_back(std::move(even[i]));
        all.push_back(std::move(odd[i]));
    }
    if (even.size() > pairs) {
        all.push_back(std::move(even[pairs]));
    }
    stopped = stopped || stop.cancelled();
    const int lengthRows = std::max(1, static_cast<int>(level.lines[0].size()));
    return figuresOf(skill, lengthRows, std::move(all), msPerFrame);
}

// The time at quantile q of a skill's winning runs (sorted fastest first).
GameTime quantile(const SkillFigures& figures, double q) {
    const auto& runs = figures.winningRuns;
    const auto last = static_cast<double>(runs.size() - 1);
    const auto i = static_cast<std::size_t>(std::floor(q * last));
    return runs[i].time;
}

// A medal time in whole hundredths of a second, rounded up: the game shows hundredths, and
// rounding up keeps the run it came from at least as fast.
GameTime roundedUp(GameTime time) {
    return GameTime::fromTenths(std::ceil(time.milliseconds() / 10.0) / 10.0);
}

} // namespace

const PlayerModel& playerModel(Skill skill) {
    return kModels[static_cast<std::size_t>(skill)];
}

const char* skillName(Skill skill) {
    return kNames[static_cast<std::size_t>(skill)];
}

double SkillFigures::winShare() const {
    return attempts > 0 ? static_cast<double>(wins) / attempts : 0.0;
}

DifficultyFigures measureDifficulty(const LevelRecord& level, int msPerFrame, int attemptsPerSkill,
                                    std::uint64_t seed, const ProofControl& control) {
    DifficultyFigures figures;
    figures.msPerFrame = msPerFrame;
    figures.lengthRows = static_cast<int>(level.lines[0].size());
    for (const Skill skill : kSkills) {
        const Stop stop{control, control.maxSeconds / kSkillCount};
        figures.skills[static_cast<std::size_t>(skill)] = playSkill(
            level, msPerFrame, skill, std::max(0, attemptsPerSkill), seed, stop, figures.cancelled);
        if (control.progress) {
            control.progress(static_cast<int>(skill) + 1, kSkillCount);
        }
    }
    return figures;
}

SkillFigures measureSkill(const LevelRecord& level, int msPerFrame, Skill skill, int attempts,
                          std::uint64_t seed, const ProofControl& control) {
    bool stopped = false;
    return playSkill(level, msPerFrame, skill, std::max(0, attempts), seed, Stop{control}, stopped);
}

int stars(const DifficultyFigures& figures) {
    const double share = figures.of(Skill::Practised).winShare();
    constexpr std::array<double, 4> kAtLeast{0.95, 0.80, 0.50, 0.20};
    for (std::size_t i = 0; i < kAtLeast.size(); ++i) {
        if (share >= kAtLeast[i]) {
            return static_cast<int>(i) + 1;
        }
    }
    return 5;
}

std::optional<MedalTimes> medalTimes(const DifficultyFigures& figures) {
    // Gold from the practised players, or from the best who won at all.
    const SkillFigures* goldFrom = nullptr;
    for (const Skill skill : {Skill::Practised, Skill::Expert, Skill::Casual}) {
        if (!figures.of(skill).winningRuns.empty()) {
            goldFrom = &figures.of(skill);
            break;
        }
    }
    if (goldFrom == nullptr) {
        return std::nullopt;
    }
    MedalTimes medals;
    medals.gold = roundedUp(quantile(*goldFrom, 0.25));
    // Bronze: the slowest win of anyone short of the experts (of the experts when only they won).
    GameTime slowest;
    for (const Skill skill : {Skill::Casual, Skill::Practised}) {
        const auto& runs = figures.of(skill).winningRuns;
        if (!runs.empty() && slowest.tenths() < runs.back().time.tenths()) {
            slowest = runs.back().time;
        }
    }
    if (slowest.tenths() == 0) {
        slowest = goldFrom->winningRuns.back().time;
    }
    medals.bronze = roundedUp(slowest);
    if (medals.bronze.tenths() < medals.gold.tenths()) {
        medals.bronze = medals.gold;
    }
    const double mid = (medals.gold.tenths() + medals.bronze.tenths()) / 2;
    medals.silver = roundedUp(GameTime::fromTenths(mid));
    return medals;
}

} // namespace tarvel::levelcheck
