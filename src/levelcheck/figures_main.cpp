// tarvel-level-figures: the figures text of the built-in levels (replay/level_figures.h), one
// line a level, measured by the simulated players; tools/make_figures.sh writes it into
// assets/figures/figures.txt. Exits with 1 when a level could not be measured.

#include "levelcheck/level_figures_measure.h"
#include "levels/catalogue.h"
#include "replay/replay_file.h"

#include <cstdio>
#include <string>

int main() {
    using namespace tarvel;
    std::printf("# The figures of the built-in levels, made by tools/make_figures.sh.\n"
                "# level\tcontent hash\tms per frame\tstars\tgold\tsilver\tbronze (ms)\t"
                "a winning run within gold, silver, bronze\n");
    int failed = 0;
    for (const std::string_view entry : builtinLevelEntries(builtinLevelText())) {
        // Every built-in entry starts with its "Nam=" item.
        if (!entry.starts_with("Nam=")) {
            continue;
        }
        const std::string name(entry.substr(4, entry.find('$') - 4));
        LevelRecord level;
        applyBuiltinLevel(level, entry);
        const auto measured = levelcheck::measureLevelFigures(level);
        if (!measured) {
            std::fprintf(stderr, "tarvel-level-figures: %s could not be measured\n", name.c_str());
            ++failed;
            continue;
        }
        std::printf("%s\n",
                    levelcheck::figuresLine(name, levelContentHash(level), *measured).c_str());
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}
