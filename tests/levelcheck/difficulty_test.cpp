// The simulated players against what is known to make a level harder: in each family of
// levels one thing only grows harder, and the casual player's win share must fall with it
// (Kendall's tau of at least 0.9). Two anchors hold the scale's ends: a straight road that
// every casual player wins, a gap that only keys to the frame cross. Fewer attempts than the
// game's figures use (kAttempts), which the shares here do not need.

#include "levelcheck/difficulty.h"
#include "levelcheck/level_rows.h"
#include "levelcheck/search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace tarvel;
using namespace tarvel::levelcheck;

constexpr int kAttempts = 300;
constexpr int kMs = 25;
constexpr std::uint64_t kSeed = 7;

const std::string kRoad = "GGGGGGG";
const std::string kGap = ".......";

double casualShare(const LevelRecord& level, int ms = kMs) {
    return measureSkill(level, ms, Skill::Casual, kAttempts, kSeed).winShare();
}

// Kendall's tau-b of the shares against their order (easiest first): 1 when every harder level
// is won less often, ties counted as the tau-b counts them.
double fallingTau(const std::vector<double>& shares) {
    double concordant = 0;
    double discordant = 0;
    double ties = 0;
    const std::size_t n = shares.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const double d = shares[i] - shares[j];
            (d > 0 ? concordant : d < 0 ? discordant : ties) += 1;
        }
    }
    const double pairs = concordant + discordant + ties;
    return (concordant - discordant) / std::sqrt(pairs * (pairs - ties));
}

struct Family {
    const char* what;
    std::vector<LevelRecord> levels; // easiest first
};

LevelRecord gapLevel(int gapRows, float grav = 0.05f) {
    return levelOf(join({repeat(kRoad, 30), repeat(kGap, gapRows), repeat(kRoad, 30)}), grav);
}

std::vector<Family> families() {
    std::vector<Family> out;
    Family gap{"a gap growing toward the longest jump", {}};
    for (const int rows : {8, 9, 10, 11, 12}) {
        gap.levels.push_back(gapLevel(rows));
    }
    out.push_back(gap);
    Family landing{"the landing after a gap getting shorter", {}};
    for (const int rows : {8, 5, 4, 3, 2, 1}) {
        landing.levels.push_back(
            levelOf(join({repeat(kRoad, 30), repeat(kGap, 7), repeat(kRoad, rows), repeat(kGap, 7),
                          repeat(kRoad, 30)})));
    }
    out.push_back(landing);
    Family gravity{"the same gap under rising gravity", {}};
    for (const float grav : {0.07f, 0.08f, 0.09f, 0.095f, 0.10f}) {
        gravity.levels.push_back(gapLevel(6, grav));
    }
    out.push_back(gravity);
    Family narrow{"the way between red tiles narrowing from 7 lanes to 1", {}};
    for (const char* way : {"GGGGGGG", "rGGGGGr", "rrGGGrr", "rrrGGrr", "rrrGrrr"}) {
        // A wall in the middle sends the runner to the edge first; then the way.
        narrow.levels.push_back(
            levelOf(join({repeat(kRoad, 20), repeat("G99999G", 2), repeat(kRoad, 6),
                          repeat(std::string(way), 30), repeat(kRoad, 20)})));
    }
    out.push_back(narrow);
    Family slalom{"a slalom getting tighter", {}};
    for (const int rows : {24, 16, 12, 9, 7}) {
        std::vector<std::vector<std::string>> parts{repeat(kRoad, 20)};
        for (int gate = 0; gate < 6; ++gate) {
            parts.push_back({gate % 2 == 0 ? "99G9999" : "9999G99"});
            parts.push_back(repeat(kRoad, rows));
        }
        std::vector<std::string> rowsOf;
        for (const auto& p : parts) {
            rowsOf.insert(rowsOf.end(), p.begin(), p.end());
        }
        slalom.levels.push_back(levelOf(rowsOf));
    }
    out.push_back(slalom);
    Family ice{"ice before a gap getting longer", {}};
    for (const int rows : {0, 2, 4, 6, 8, 10}) {
        // Only lane 2 has a gap short enough to jump; the ice lets nobody steer to it late.
        ice.levels.push_back(
            levelOf(join({repeat(kRoad, 24), repeat("OOOOOOO", rows), repeat(".G.....", 1),
                          repeat(".......", 5), repeat(kRoad, 20)})));
    }
    out.push_back(ice);
    return out;
}

void expectFalling(const std::vector<Family>& list) {
    for (const Family& family : list) {
        std::vector<double> shares;
        std::string seen;
        for (const LevelRecord& level : family.levels) {
            shares.push_back(casualShare(level));
            seen += " " + std::to_string(static_cast<int>(std::lround(shares.back() * 1000)));
        }
        const double tau = fallingTau(shares);
        std::printf("%s: casual win share (per mille)%s, tau %.2f\n", family.what, seen.c_str(),
                    tau);
        EXPECT_GE(tau, 0.9) << family.what << ": casual win shares (per mille)" << seen;
    }
}

// The families the players hold to already.
TEST(Difficulty, JumpFamiliesAreWonLessOftenAsTheyGetHarder) {
    const auto all = families();
    expectFalling({all[0], all[1], all[2]});
}

// Not yet: the players' steering does not make a narrower way, a tighter slalom or longer ice
// harder in the order these families need (see docs/levels.md).
TEST(Difficulty, DISABLED_SteeringFamiliesAreWonLessOftenAsTheyGetHarder) {
    const auto all = families();
    expectFalling({all[3], all[4], all[5]});
}

// The scale's two ends.
TEST(Difficulty, AStraightRoadIsWonAndAGapToTheFrameIsNot) {
    EXPECT_GE(casualShare(levelOf(repeat(kRoad, 50))), 0.99);
    // Crossed only by a take-off in the right frame at full speed (tests/levelcheck's proof
    // edges win it with such keys).
    LevelRecord edge = levelOf(join({repeat(kRoad, 4), repeat("ggggggg", 8), repeat(kRoad, 2),
                                     repeat(kGap, 11), repeat(kRoad, 4)}),
                               0.0545f);
    EXPECT_LE(casualShare(edge, 10), 0.05);
}

// Figures with winning runs of these times (seconds) per skill, and attempts enough for the
// share given.
DifficultyFigures figuresWith(const std::vector<std::vector<double>>& seconds,
                              std::vector<int> attempts = {}) {
    DifficultyFigures figures;
    for (std::size_t k = 0; k < seconds.size(); ++k) {
        SkillFigures& skill = figures.skills[k];
        skill.skill = kSkills[k];
        for (const double t : seconds[k]) {
            skill.winningRuns.push_back({GameTime::fromTenths(t * 10), 0, {}});
        }
        skill.wins = static_cast<int>(seconds[k].size());
        skill.attempts = k < attempts.size() ? attempts[k] : skill.wins;
    }
    return figures;
}

TEST(Difficulty, StarsFollowThePractisedPlayersWinShare) {
    const struct {
        int wins;
        int stars;
    } cases[] = {{100, 1}, {95, 1}, {94, 2}, {80, 2}, {79, 3},
                 {50, 3},  {49, 4}, {20, 4}, {19, 5}, {0, 5}};
    for (const auto& c : cases) {
        DifficultyFigures figures = figuresWith({{}, {}, {}}, {100, 100, 100});
        figures.skills[1].wins = c.wins; // the casual and expert shares must not count
        figures.skills[0].wins = 100 - c.wins;
        EXPECT_EQ(stars(figures), c.stars) << c.wins << " of 100 practised attempts won";
    }
    EXPECT_EQ(stars(DifficultyFigures{}), 5) << "nothing played";
}

TEST(Difficulty, EveryMedalTimeHasAWinningRunAtLeastThatFast) {
    // Casual, practised, expert winners, fastest first.
    const auto figures = figuresWith({{41.0, 44.5, 60.25}, {40.0, 40.5, 41.0, 42.0, 43.0}, {39.5}});
    const auto medals = medalTimes(figures);
    ASSERT_TRUE(medals);
    // Gold: a quarter of the practised players are as fast; bronze: the slowest win short of
    // the experts; silver between.
    EXPECT_EQ(medals->gold.milliseconds(), 40'500);
    EXPECT_EQ(medals->bronze.milliseconds(), 60'250);
    EXPECT_EQ(medals->silver.milliseconds(), 50'380);
    EXPECT_LE(medals->gold.milliseconds(), medals->silver.milliseconds());
    EXPECT_LE(medals->silver.milliseconds(), medals->bronze.milliseconds());
    // Only experts won: their runs set all three.
    const auto expertsOnly = medalTimes(figuresWith({{}, {}, {30.0, 31.0, 35.0}}));
    ASSERT_TRUE(expertsOnly);
    EXPECT_EQ(expertsOnly->gold.milliseconds(), 30'000);
    EXPECT_EQ(expertsOnly->bronze.milliseconds(), 35'000);
    EXPECT_FALSE(medalTimes(figuresWith({{}, {}, {}})));
}

// The real measure: the same seed gives the same figures, however the attempts were shared
// out, and the medals it gives are won by the runs whose keys it keeps.
TEST(Difficulty, TheMeasureIsRepeatableAndItsKeptRunsWinInTime) {
    const LevelRecord level = levelOf(join({repeat(kRoad, 20), repeat(kGap, 9), repeat(kRoad, 10),
                                            repeat(kGap, 7), repeat(kRoad, 15)}));
    const DifficultyFigures a = measureDifficulty(level, kMs, 60, 11);
    const DifficultyFigures b = measureDifficulty(level, kMs, 60, 11);
    const SkillFigures alone = measureSkill(level, kMs, Skill::Practised, 60, 11);
    for (const Skill skill : kSkills) {
        EXPECT_EQ(a.of(skill).wins, b.of(skill).wins);
        EXPECT_EQ(a.of(skill).deathShareByRow, b.of(skill).deathShareByRow);
    }
    EXPECT_EQ(alone.wins, a.of(Skill::Practised).wins);
    EXPECT_EQ(alone.deathShareByRow, a.of(Skill::Practised).deathShareByRow);
    const auto medals = medalTimes(a);
    ASSERT_TRUE(medals);
    const auto& fastest = a.of(Skill::Practised).winningRuns.front();
    const ReplayResult played = replay(level, kMs, fastest.inputs);
    EXPECT_TRUE(played.won);
    EXPECT_EQ(played.frames, fastest.frames);
    EXPECT_LE(fastest.time.milliseconds(), medals->gold.milliseconds());
}

} // namespace
