/*
 * Returns the first argument after the program's name as the level file, skipping one leading
 * "--"; nothing when none remains.
 */
#include "editor/command_line.h"

#include <string_view>

namespace tarvel::editor {

std::optional<std::filesystem::path> fileArgument(int argc, const char* const* argv) {
    int first = 1;
    if (first < argc && std::string_view(argv[first]) == "--") {
        ++first;
    }
    if (first < argc) {
        return std::filesystem::path(argv[first]);
    }
    return std::nullopt;
}

} // namespace tarvel::editor
