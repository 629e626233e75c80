#include "levelgen/generator.h"

#include "levelcheck/difficulty.h"
#include "levelcheck/search.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace tarvel::levelgen {

namespace {

using levelcheck::Verdict;

constexpr int kRunUpRows = 12; // plain floor to get up to speed
constexpr int kJointRows = 3;  // plain floor after every stretch
constexpr int kFinishRows = 4;
constexpr int kShortestStretch = 6;
constexpr int kUsualStretchRows = 26; // a stretch and its joint, for the plan's count
constexpr char kRunUpFloor = 'G';
constexpr std::array<char, 3> kFloors{'G', 'B', 'R'};
// The frames a proof may play: a generated level that needs more is changed, the same way on
// every machine (a time limit would not be).
constexpr long long kProofFrameBudget = 6'000'000;

// The intensity of the first and of the last stretch. A long level has more stretches to fail
// in: they start a step gentler.
struct Ramp {
    int first = 0;
    int last = 0;
};

Ramp rampOf(const LevelSettings& settings) {
    const int longer = settings.length == Length::Lang ? 1 : 0;
    switch (settings.difficulty) {
    case Difficulty::Leicht:
        return {0, 2 - longer};
    case Difficulty::Mittel:
        return {2 - longer, 5 - longer};
    case Difficulty::Schwer:
        return {4 - longer, 8 - longer};
    }
    return {};
}

// Never the same theme twice in a row; low gravity favours the jump course. A level's hard part
// is its jumps and climbs: every second stretch from the end is one of them.
Theme pickTheme(GenRng& rng, int previous, bool lowGravity, bool jumpOrClimb) {
    if (jumpOrClimb) {
        const bool climb = previous == static_cast<int>(Theme::Sprungparcours) ||
                           (previous != static_cast<int>(Theme::Bloecke) && rng.chance(40));
        return climb ? Theme::Bloecke : Theme::Sprungparcours;
    }
    for (;;) {
        const int pick = rng.below(kThemeCount + (lowGravity ? 2 : 0));
        const int theme = pick >= kThemeCount ? static_cast<int>(Theme::Sprungparcours) : pick;
        if (theme != previous) {
            return static_cast<Theme>(theme);
        }
    }
}

std::string fileTextOf(const std::string& name, const LevelPlan& plan, const Rows& rows) {
    const std::string eol = "\r\n";
    std::string text = "Nam=" + name + eol + "Grav=" + std::to_string(plan.gravHundredths) + eol +
                       "BgImg=" + std::to_string(plan.bgimg) + eol;
    text += "Line0=" + std::string(rows.size(), '.') + eol;
    for (int lane = 0; lane < kTrackWidth; ++lane) {
        text += "Line" + std::to_string(lane + 1) + "=";
        for (const std::string& row : rows) {
            text += row[static_cast<std::size_t>(lane)];
        }
        text += eol;
    }
    return text;
}

std::uint64_t settingsSeed(const LevelSettings& settings) {
    const auto setting = static_cast<std::uint64_t>(static_cast<int>(settings.length) * 3 +
                                                    static_cast<int>(settings.difficulty));
    return deriveSeed(settings.seed, setting);
}

levelcheck::Proof proofAt(const LevelRecord& record, int ms, const std::atomic<bool>* cancel) {
    levelcheck::SearchOptions options = levelcheck::proofOptions(ms);
    options.frameBudget = kProofFrameBudget;
    options.cancel = cancel;
    return levelcheck::proofOf(record, ms, levelcheck::findWin(record, options));
}

// The stretch a row (counting from 1) lies in; the run-up counts to the first stretch.
std::size_t stretchOfRow(const ComposedLevel& level, int row) {
    std::size_t found = 0;
    for (std::size_t i = 0; i + 1 < level.stretchStarts.size(); ++i) {
        if (row >= level.stretchStarts[i]) {
            found = i;
        }
    }
    return found;
}

// Makes a stretch gentler; one already at the gentlest becomes the next theme, from a derived
// seed.
void soften(StretchPlan& stretch, int steps) {
    if (stretch.intensity == 0) {
        stretch.theme = static_cast<Theme>((static_cast<int>(stretch.theme) + 1) % kThemeCount);
        stretch.seed = deriveSeed(stretch.seed, 1);
    }
    stretch.intensity = std::max(0, stretch.intensity - steps);
}

// The practised player's deaths in each stretch.
std::vector<int> deathsByStretch(const ComposedLevel& level,
                                 const levelcheck::SkillFigures& figures) {
    std::vector<int> deaths(level.stretchStarts.size(), 0);
    for (std::size_t row = 1; row < figures.deathShareByRow.size(); ++row) {
        const auto n = std::lround(figures.deathShareByRow[row] * figures.attempts);
        deaths[stretchOfRow(level, static_cast<int>(row))] += static_cast<int>(n);
    }
    return deaths;
}

// The themes whose intensity the practised player feels most: jumps and climbs.
bool graded(Theme theme) {
    return theme == Theme::Sprungparcours || theme == Theme::Bloecke;
}

// Changes the plan after a measure outside the band: the stretch most attempts died in gentler
// when too few won; else one of the stretches fewest died in harder, a jump course or blocks
// first (the later one of equals, so the level still grows harder toward its end), by two
// steps when every attempt won.
void retune(LevelPlan& plan, const ComposedLevel& level, const levelcheck::SkillFigures& figures,
            bool tooHard) {
    const std::vector<int> deaths = deathsByStretch(level, figures);
    std::optional<std::size_t> pick;
    for (std::size_t i = 0; i < plan.stretches.size(); ++i) {
        const StretchPlan& s = plan.stretches[i];
        if (!tooHard && s.intensity >= kMaxIntensity) {
            continue;
        }
        const bool better =
            !pick || (tooHard ? deaths[i] > deaths[*pick]
                              : std::pair(!graded(s.theme), deaths[i]) <=
                                    std::pair(!graded(plan.stretches[*pick].theme), deaths[*pick]));
        if (better) {
            pick = i;
        }
    }
    if (!pick) {
        return;
    }
    StretchPlan& stretch = plan.stretches[*pick];
    if (tooHard) {
        soften(stretch, 1);
    } else {
        stretch.intensity =
            std::min(kMaxIntensity, stretch.intensity + (figures.wins == figures.attempts ? 2 : 1));
    }
}

} // namespace

std::uint64_t measureSeed(const LevelSettings& settings) {
    return settingsSeed(settings);
}

LevelPlan planLevel(const LevelSettings& settings) {
    GenRng rng(settingsSeed(settings));
    LevelPlan plan;
    plan.gravHundredths = rng.chance(20) ? rng.between(2, 3) : 5; // now and then low gravity
    plan.bgimg = 1 + rng.below(2);
    const int rows = targetRows(settings.length) - kRunUpRows - kFinishRows;
    const int count = std::max(2, rows / kUsualStretchRows);
    const Ramp ramp = rampOf(settings);
    int previous = -1;
    for (int i = 0; i < count; ++i) {
        StretchPlan stretch;
        stretch.theme = pickTheme(rng, previous, plan.gravHundredths < 5, (count - 1 - i) % 2 == 0);
        previous = static_cast<int>(stretch.theme);
        stretch.intensity = ramp.first + (ramp.last - ramp.first) * i / (count - 1);
        stretch.floor = kFloors[static_cast<std::size_t>(rng.below(kFloors.size()))];
        stretch.seed = rng.next();
        plan.stretches.push_back(stretch);
    }
    return plan;
}

ComposedLevel composeLevel(const LevelSettings& settings, const LevelPlan& plan) {
    const Physics physics = physicsOf(plan.gravHundredths);
    const int target = targetRows(settings.length);
    const int budget = (target - kRunUpRows - kFinishRows) /
                           std::max<int>(1, static_cast<int>(plan.stretches.size())) -
                       kJointRows;
    ComposedLevel level;
    Rows rows = plainRows(kRunUpRows, kRunUpFloor);
    for (const StretchPlan& stretch : plan.stretches) {
        level.stretchStarts.push_back(static_cast<int>(rows.size()) + 1);
        const int room = target - kFinishRows - kJointRows - static_cast<int>(rows.size());
        if (room < kShortestStretch) {
            continue; // an empty stretch: the level is full
        }
        GenRng rng(stretch.seed);
        Rows made = makeStretch(stretch.theme, stretch.intensity, physics, stretch.floor,
                                std::min(budget, room), rng);
        made.resize(std::min(made.size(), static_cast<std::size_t>(room)));
        rows.insert(rows.end(), made.begin(), made.end());
        const Rows joint = plainRows(kJointRows, stretch.floor);
        rows.insert(rows.end(), joint.begin(), joint.end());
    }
    level.stretchStarts.push_back(static_cast<int>(rows.size()) + 1);
    const Rows finish = plainRows(target - static_cast<int>(rows.size()), kRunUpFloor);
    rows.insert(rows.end(), finish.begin(), finish.end());
    level.fileText = fileTextOf(generatedLevelName(settings), plan, rows);
    applyLevelFile(level.record, level.fileText);
    return level;
}

namespace {

// Judges one try; true when the level is offered. Otherwise the plan is changed for the next.
bool judge(GeneratedLevel& out, const ComposedLevel& level, const std::atomic<bool>* cancel) {
    out.verdicts.fill(Verdict::Undecided);
    // The cheap judge first: the proof at the measure's frame time, then the measure, then
    // the other frame times.
    for (const std::size_t i : {std::size_t{1}, std::size_t{0}, std::size_t{2}}) {
        levelcheck::Proof proof = proofAt(out.record, kProofFrameTimes[i], cancel);
        out.verdicts[i] = proof.verdict;
        if (proof.verdict != Verdict::Winnable) {
            soften(out.plan.stretches[stretchOfRow(level, proof.furthestRow)], 1);
            return false;
        }
        if (i == 1) {
            out.winningRun = std::move(proof.inputs);
            levelcheck::ProofControl control;
            control.cancel = cancel;
            const levelcheck::SkillFigures figures = levelcheck::measureSkill(
                out.record, kMeasureMsPerFrame, levelcheck::Skill::Practised, kMeasureAttempts,
                measureSeed(out.settings), control);
            out.practisedWins = figures.wins;
            out.practisedAttempts = figures.attempts;
            const WinShareBand wanted = band(out.settings.difficulty);
            if (!wanted.holds(figures.wins, figures.attempts)) {
                retune(out.plan, level, figures,
                       figures.wins * 100 < wanted.lowPercent * figures.attempts);
                return false;
            }
        }
    }
    return true;
}

} // namespace

GeneratedLevel generateLevel(const LevelSettings& settings, const std::atomic<bool>* cancel) {
    GeneratedLevel out;
    out.settings = settings;
    out.name = generatedLevelName(settings);
    out.plan = planLevel(settings);
    std::vector<LevelPlan> tried;
    for (int attempt = 0; attempt < kMaxTries; ++attempt) {
        if (cancel != nullptr && cancel->load()) {
            break;
        }
        tried.push_back(out.plan);
        ComposedLevel level = composeLevel(settings, out.plan);
        out.tries = attempt + 1;
        out.fileText = level.fileText;
        out.record = level.record;
        out.practisedWins = out.practisedAttempts = 0;
        out.winningRun.clear();
        if (judge(out, level, cancel)) {
            out.plan = tried.back();
            out.found = true;
            return out;
        }
        if (std::find(tried.begin(), tried.end(), out.plan) != tried.end()) {
            // Nothing new to change in place (or back where it was): a new plan from a derived
            // seed.
            LevelSettings derived = settings;
            derived.seed = deriveSeed(settings.seed, static_cast<std::uint64_t>(attempt) + 1);
            out.plan = planLevel(derived);
        }
    }
    out.cancelled = cancel != nullptr && cancel->load();
    return out;
}

} // namespace tarvel::levelgen
