#include "frontend/start_options.h"

#include <cstdlib>
#include <string_view>

namespace tarvel {

std::string joinCommandLine(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            line += ' ';
        }
        line += argv[i];
    }
    return line;
}

bool showsStartScreen(std::string_view commandLine) {
    return commandLine.empty() || commandLine == "/config";
}

std::filesystem::path userLevelFolder(const char* xdgDataHome, const char* home) {
    const auto absolute = [](const char* value) { return value != nullptr && value[0] == '/'; };
    if (absolute(xdgDataHome)) {
        return std::filesystem::path(xdgDataHome) / "tarvel" / "levels";
    }
    if (absolute(home)) {
        return std::filesystem::path(home) / ".local" / "share" / "tarvel" / "levels";
    }
    return {};
}

std::filesystem::path userLevelFolder() {
    return userLevelFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

bool windowedFromEnvironment() {
    const char* value = std::getenv("TARVEL_WINDOWED");
    return value != nullptr && std::string_view(value) == "1";
}

} // namespace tarvel
