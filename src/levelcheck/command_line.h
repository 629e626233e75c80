#pragma once
// The checker's command line: its options, the level (by name, path or code) and the frame
// times, and the calls that are refused before anything is loaded.

#include "levelcheck/search.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvel::levelcheck {

struct Options {
    bool info = false;
    bool all = false;
    bool path = false;
    std::string level;
    std::optional<std::string> code; // --code: the level is this code's
    std::string replayFile;
    std::string builtinsFile;
    std::string verifyFile;     // --verify: the replay to play
    std::string saveReplayFile; // --save-replay: where the winning run goes
    std::vector<int> frameTimes;
    long long budget = SearchOptions{}.frameBudget;
    int jobs = 0;
};

// Prints the message and the hint to --help on stderr; the status of bad input.
int usageError(const std::string& message);

// The options of the command line, or the status to end with at once: after --help or
// --version (their text printed) or a call that cannot be run (the usage error printed).
struct CommandLine {
    Options options;
    std::optional<int> exitNow;
};
CommandLine readCommandLine(int argc, const char* const* argv);

} // namespace tarvel::levelcheck
