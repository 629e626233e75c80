// The built-in levels' figures compiled into the game are the ones the simulated players find
// now: two short levels, an easy and a hard one, are measured again and must give their lines
// of assets/figures/figures.txt to the byte. A change to the players, to the rules for stars
// and medals or to the run's rules shows here: run tools/make_figures.sh (and raise
// FiguresCache::kMeasure when the measure changed).

#include "levelcheck/level_figures_measure.h"
#include "levels/catalogue.h"
#include "replay/replay_file.h"
#include "replay/tab_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvel {
namespace {

// The line of the embedded figures text that starts with the level's name.
std::string embeddedLine(std::string_view name) {
    std::string_view text = builtinFiguresText();
    while (!text.empty()) {
        const std::string_view line = nextLine(text);
        if (line.starts_with(std::string(name) + '\t')) {
            return std::string(line);
        }
    }
    return {};
}

TEST(BuiltinFigures, AreTheOnesTheSimulatedPlayersFindNow) {
    const auto entries = builtinLevelEntries(builtinLevelText());
    for (const std::string_view name : {"Hüpfen - was ist das?", "Vorsicht Falle!"}) {
        SCOPED_TRACE(name);
        LevelRecord level;
        bool found = false;
        for (const std::string_view entry : entries) {
            if (entry.starts_with("Nam=" + std::string(name) + "$")) {
                applyBuiltinLevel(level, entry);
                found = true;
            }
        }
        ASSERT_TRUE(found);
        const auto measured = levelcheck::measureLevelFigures(level);
        ASSERT_TRUE(measured);
        EXPECT_EQ(levelcheck::figuresLine(name, levelContentHash(level), *measured),
                  embeddedLine(name))
            << "the figures are due: run tools/make_figures.sh";
    }
}

} // namespace
} // namespace tarvel
