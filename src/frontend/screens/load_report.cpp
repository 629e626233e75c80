#include "frontend/screens/load_report.h"

#include <cstdio>
#include <string>

namespace tarvel {

void reportLoad(const LoadOutcome& outcome, ConsoleState& console, Platform& platform) {
    if (outcome.developerChecksum) {
        const std::string text = std::to_string(*outcome.developerChecksum);
        platform.setClipboardText(text);
        // The X11 clipboard dies with the process that owns it, so the number also goes out as
        // a line on standard output.
        std::fputs((text + "\n").c_str(), stdout);
        std::fflush(stdout);
        platform.exitProcess(0);
    }
    if (!outcome.loadedName.empty()) {
        consoleadd(console, outcome.loadedName);
    }
}

} // namespace tarvel
