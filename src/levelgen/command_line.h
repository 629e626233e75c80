#pragma once
// tarvel-levelgen's command line: the seed, length, difficulty and count of the levels to make,
// and where they go.

#include "levelgen/level_settings.h"

#include <optional>
#include <string>

namespace tarvel::levelgen {

inline constexpr int kExitAllFound = 0;
inline constexpr int kExitSomeMissing = 1;
inline constexpr int kExitBadInput = 2;
inline constexpr int kMaxCount = 1000;

struct GenOptions {
    LevelSettings first; // the first level's settings; the next levels take the next seeds
    int count = 1;
    std::string outFolder; // empty: print codes
    bool force = false;
    bool codes = false; // print codes besides writing files
};

struct GenCommandLine {
    GenOptions options;
    std::optional<int> exitNow; // after --help, --version or a refusal
};

// Reads the arguments; prints --help, --version or a refusal (one line on stderr).
GenCommandLine readGenCommandLine(int argc, const char* const* argv);

// The file name of a generated level: "zufall-SEED-LENGTH-DIFFICULTY.tvl".
std::string generatedFileName(const LevelSettings& settings);

} // namespace tarvel::levelgen
