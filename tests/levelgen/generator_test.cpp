// The generator's parts that need no search: the settings' words and bands, the stretches'
// tiles, the plan's rise toward the end, and a level's bytes from its plan.

#include "levelgen/generator.h"
#include "levels/tile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tarvel::levelgen {
namespace {

// Tests the generator's parts that run without search by calling them directly with fixed seeds
// and checking results against case tables and bounds. The settings parsers share one case table,
// and the difficulty bands are swept over every win count out of 40. Stretches are built for each
// theme and intensity under three gravities, and plans for 20 seeds per length and difficulty.
// composeLevel is always fed a plan from planLevel, so those tests also depend on planLevel.
// GenRng is pinned by a known first output and its range helpers are checked at their edges.
TEST(LevelSettingsTest, WordsInBothLanguagesAndAnyCase) {
    struct Case {
        const char* text;
        std::optional<Length> length;
        std::optional<Difficulty> difficulty;
    };
    // One word can answer both parsers ("medium" and "mittel" give a length and a difficulty), and
    // case is ignored ("LANG", "Schwer"). A trailing space or a longer word ("kurz ", "leichter")
    // is refused rather than trimmed or matched by prefix.
    const Case cases[] = {
        {"kurz", Length::Kurz, std::nullopt},
        {"LANG", Length::Lang, std::nullopt},
        {"medium", Length::Mittel, Difficulty::Mittel},
        {"mittel", Length::Mittel, Difficulty::Mittel},
        {"Schwer", std::nullopt, Difficulty::Schwer},
        {"easy", std::nullopt, Difficulty::Leicht},
        {"", std::nullopt, std::nullopt},
        {"kurz ", std::nullopt, std::nullopt},
        {"leichter", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The word is streamed after each expectation so a failing case names itself.
        EXPECT_EQ(parseLength(c.text), c.length) << c.text;
        EXPECT_EQ(parseDifficulty(c.text), c.difficulty) << c.text;
    }
}

TEST(LevelSettingsTest, BandsMeetWithoutGapsOrOverlapAtTheirEdges) {
    // Win shares out of 40 attempts: each share belongs to exactly one difficulty, but for the
    // few below schwer's floor, which no difficulty takes.
    for (int wins = 0; wins <= 40; ++wins) {
        int holding = 0;
        for (const Difficulty d : kDifficulties) {
            holding += band(d).holds(wins, 40) ? 1 : 0;
        }
        // Multiplying both sides compares wins/40 with lowPercent % in integers, with no division
        // or rounding at the edge: 28 wins gives 2800 against lowPercent × 40.
        EXPECT_EQ(holding, wins * 100 < band(Difficulty::Schwer).lowPercent * 40 ? 0 : 1) << wins;
    }
    EXPECT_TRUE(band(Difficulty::Leicht).holds(28, 40)); // 70 %
    // 28 of 40 lies on the edge between the two bands, and it goes to leicht alone, not to mittel
    // as well.
    EXPECT_FALSE(band(Difficulty::Mittel).holds(28, 40));
    EXPECT_FALSE(band(Difficulty::Leicht).holds(0, 0)); // nothing played proves nothing
}

TEST(StretchTest, EveryThemeAndIntensityGivesTrackRowsOfKnownTiles) {
    // A row may hold only these characters and the floor tile 'B' that is handed to makeStretch.
    const std::string known = ".rOT9<>GBR123456789";
    for (const int grav : {2, 3, 5}) {
        for (int theme = 0; theme < kThemeCount; ++theme) {
            for (int k = 0; k <= kMaxIntensity; ++k) {
                // The seed comes from theme and intensity, so each combination is reproducible,
                // e.g. theme 2 at intensity 3 uses seed 203.
                GenRng rng(static_cast<std::uint64_t>(theme * 100 + k));
                const Rows rows =
                    makeStretch(static_cast<Theme>(theme), k, physicsOf(grav), 'B', 20, rng);
                // ASSERT stops at the first malformed stretch, so one bad row does not flood the
                // output.
                ASSERT_GE(rows.size(), 6U) << theme << " " << k;
                for (const std::string& row : rows) {
                    ASSERT_EQ(row.size(), 7U);
                    ASSERT_EQ(row.find_first_not_of(known + "B"), std::string::npos) << row;
                    // Some way on in every row: never a full row of red or of walls.
                    EXPECT_NE(row, "rrrrrrr");
                    EXPECT_NE(row, "9999999");
                }
            }
        }
    }
}

TEST(StretchTest, JumpsAndClimbsStayWithinWhatTheGravityAllows) {
    for (const int grav : {2, 3, 5}) {
        const Physics physics = physicsOf(grav);
        for (int k = 0; k <= kMaxIntensity; ++k) {
            GenRng rng(static_cast<std::uint64_t>(k));
            const Rows course = makeStretch(Theme::Sprungparcours, k, physics, 'G', 40, rng);
            int gap = 0;
            for (const std::string& row : course) {
                // gap counts consecutive fully empty rows and restarts at 0 on any row with a
                // tile.
                gap = row == "......." ? gap + 1 : 0;
                // The bound is strict and uses integer division: jumpRows 12 gives 9, so at most 8
                // empty rows in a row are allowed.
                EXPECT_LT(gap, physics.jumpRows * 3 / 4) << "gravity " << grav << ", k " << k;
            }
            // The same rng goes on from the jump stretch, so these blocks depend on what was drawn
            // before.
            const Rows steps = makeStretch(Theme::Bloecke, k, physics, 'G', 40, rng);
            int height = 0;
            for (const std::string& row : steps) {
                // Only the middle column is read; a digit 1 to 8 is a block height and anything
                // else counts as floor level 0.
                const int top = row[3] >= '1' && row[3] <= '8' ? row[3] - '0' : 0;
                // Only the rise is bounded: a drop of any size passes, a climb may be at most
                // climbHeight.
                EXPECT_LE(top - height, physics.climbHeight) << "gravity " << grav;
                height = top;
            }
        }
    }
}

TEST(LevelPlanTest, StretchesGrowHarderTowardTheEnd) {
    for (const Length length : kLengths) {
        for (const Difficulty difficulty : kDifficulties) {
            for (std::uint64_t seed = 0; seed < 20; ++seed) {
                const LevelPlan plan = planLevel({seed, length, difficulty});
                // At least two stretches are needed for the order checks below to mean anything.
                ASSERT_GE(plan.stretches.size(), 2U);
                for (std::size_t i = 1; i < plan.stretches.size(); ++i) {
                    EXPECT_LE(plan.stretches[i - 1].intensity, plan.stretches[i].intensity);
                    EXPECT_NE(plan.stretches[i - 1].theme, plan.stretches[i].theme);
                }
                // Non-decreasing alone would let a flat plan pass, so the last stretch must be
                // strictly harder than the first.
                EXPECT_LT(plan.stretches.front().intensity, plan.stretches.back().intensity);
            }
        }
    }
}

TEST(ComposeTest, TheFileHoldsTheLevelOfTheRowsAskedFor) {
    for (const Length length : kLengths) {
        const LevelSettings settings{42, length, Difficulty::Mittel};
        const LevelPlan plan = planLevel(settings);
        const ComposedLevel level = composeLevel(settings, plan);
        // Lane 0 is all '.' and every other lane has the same target length.
        const std::size_t rows = static_cast<std::size_t>(targetRows(length));
        EXPECT_EQ(level.record.lines[0], std::string(rows, '.'));
        for (int lane = 1; lane < kLanes; ++lane) {
            EXPECT_EQ(level.record.lines[static_cast<std::size_t>(lane)].size(), rows);
        }
        // The plan holds gravity in hundredths and the record holds a fraction, so the record's
        // value is scaled by 100 to compare.
        EXPECT_EQ(level.record.grav * 100, static_cast<float>(plan.gravHundredths));
        // rfind at position 0 is a prefix test: the name line starts with the seed.
        EXPECT_EQ(level.fileText.rfind("Nam=Zufall 42 (", 0), 0U);
        // The run-up and the finish are plain floor across the track.
        EXPECT_EQ(level.record.lines[4].substr(0, 12), std::string(12, 'G'));
        EXPECT_EQ(level.record.lines[4].substr(rows - 4), std::string(4, 'G'));
        // One start per stretch and the end, rising.
        ASSERT_EQ(level.stretchStarts.size(), plan.stretches.size() + 1);
        // The starts are row offsets into the lanes, so a start before its predecessor would fail
        // here.
        EXPECT_TRUE(std::is_sorted(level.stretchStarts.begin(), level.stretchStarts.end()));
    }
}

TEST(ComposeTest, SameSettingsSameBytesOtherSeedsOtherLevels) {
    const LevelSettings a{7, Length::Mittel, Difficulty::Schwer};
    EXPECT_EQ(composeLevel(a, planLevel(a)).fileText, composeLevel(a, planLevel(a)).fileText);
    std::set<std::string> texts;
    for (std::uint64_t seed = 0; seed < 10; ++seed) {
        LevelSettings s = a;
        s.seed = seed;
        // Dropping the first 40 bytes, where the name with its seed stands, makes ten distinct
        // texts mean ten distinct level bodies.
        texts.insert(composeLevel(s, planLevel(s)).fileText.substr(40));
    }
    EXPECT_EQ(texts.size(), 10U);
    // The settings count as part of the seed: another difficulty is another level.
    LevelSettings easier = a;
    easier.difficulty = Difficulty::Leicht;
    // Lanes are compared, not texts, because the name line alone would differ with the difficulty.
    EXPECT_NE(composeLevel(a, planLevel(a)).record.lines,
              composeLevel(easier, planLevel(easier)).record.lines);
}

TEST(GenRngTest, KnownNumbersOnEveryMachine) {
    // Fixed outputs of the generator: a change here changes every generated level.
    GenRng rng(1);
    EXPECT_EQ(rng.next(), 0x910A2DEC89025CC1ULL);
    GenRng small(5);
    for (int i = 0; i < 1000; ++i) {
        // between includes both ends; 1000 draws check that it never leaves 3 to 6.
        const int v = small.between(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 6);
    }
    EXPECT_EQ(GenRng(9).below(1), 0);
    // An empty range also yields 0 rather than failing.
    EXPECT_EQ(GenRng(9).below(0), 0);
}

} // namespace
} // namespace tarvel::levelgen
