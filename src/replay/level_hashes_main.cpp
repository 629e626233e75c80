// tarvel-level-hashes: prints "name<TAB>content hash" for every built-in level, one a line;
// tools/make_solutions.sh puts the hashes beside the checker's winning runs.

#include "levels/catalogue.h"
#include "replay/replay_file.h"

#include <cstdio>
#include <string>

int main() {
    using namespace tarvel;
    for (const std::string_view entry : builtinLevelEntries(builtinLevelText())) {
        // Every built-in entry starts with its "Nam=" item.
        if (!entry.starts_with("Nam=")) {
            continue;
        }
        const std::string_view name = entry.substr(4, entry.find('$') - 4);
        LevelRecord level;
        applyBuiltinLevel(level, entry);
        std::printf("%.*s\t%s\n", static_cast<int>(name.size()), name.data(),
                    levelHashText(levelContentHash(level)).c_str());
    }
    return 0;
}
