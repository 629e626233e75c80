/*
 * Scans the arguments in order and stops at the first information word, before any other start-up
 * work.
 */
#include "common/info_words.h"

#include <cstdio>
#include <string_view>

namespace tarvel {

std::optional<int> answerInfoWords(int argc, char** argv, const char* help, const char* program,
                                   const char* version) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            break; // the rest are file names
        }
        if (arg == "--help") {
            std::fputs(help, stdout);
        } else if (arg == "--version") {
            std::printf("%s %s\n", program, version);
        } else {
            continue;
        }
        // Later arguments are not looked at. When stdout cannot be flushed, for example because it
        // is closed or full, the exit status is 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return std::nullopt;
}

} // namespace tarvel
