// tarvel-levelgen: makes levels from a seed, proven winnable and measured, and writes them as
// level files or prints their codes.

#include "common/language.h"
#include "levelgen/command_line.h"
#include "levelgen/generator.h"
#include "levels/level_code.h"
#include "platform/atomic_file.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

using namespace tarvel;
using namespace tarvel::levelgen;
namespace fs = std::filesystem;

// Level i asks for the first level's length and difficulty with the seed raised by i. A first seed
// of 100 with a count of 3 gives the seeds 100, 101 and 102, and the sum wraps past the largest
// 64-bit value.
LevelSettings settingsOf(const GenOptions& options, int i) {
    LevelSettings settings = options.first;
    settings.seed += static_cast<std::uint64_t>(i);
    return settings;
}

// Refuses, before any work, a folder that is missing and files that exist without --force.
bool outputAllowed(const GenOptions& options) {
    // The error_code overloads report failures instead of throwing. A folder that cannot be
    // checked counts as no folder.
    std::error_code ec;
    if (!fs::is_directory(options.outFolder, ec)) {
        std::cerr << "tarvel-levelgen: " << options.outFolder << " is no folder\n";
        return false;
    }
    // With --force no file is checked. symlink_status also counts a link whose target is gone as
    // an existing file.
    for (int i = 0; i < options.count && !options.force; ++i) {
        const fs::path file =
            fs::path(options.outFolder) / generatedFileName(settingsOf(options, i));
        if (fs::exists(fs::symlink_status(file, ec))) {
            std::cerr << "tarvel-levelgen: " << file.string() << " exists; --force overwrites it\n";
            return false;
        }
    }
    return true;
}

bool writeLevel(const fs::path& file, const std::string& text) {
    // The temporary file lies in the same folder as the level file, and its name carries the
    // process id.
    const fs::path temp = file.string() + ".tmp-" + std::to_string(::getpid());
    std::error_code ec;
    // The comma expression renames only when writeTempFile returned 0, and then tests the rename's
    // error. After either failure the temporary file is removed.
    if (writeTempFile(temp, file, text) != 0 || (fs::rename(temp, file, ec), ec)) {
        fs::remove(temp, ec);
        std::cerr << "tarvel-levelgen: cannot write " << file.string() << "\n";
        return false;
    }
    syncFolder(file.parent_path());
    return true;
}

void report(const GeneratedLevel& level) {
    // Runs for every level, including ones that failed, so failed tries are reported as well.
    std::cout << level.name << ": " << level.record.lines[0].size() << " rows, gravity "
              << level.plan.gravHundredths << ", stretches:";
    for (std::size_t i = 0; i < level.plan.stretches.size(); ++i) {
        const StretchPlan& stretch = level.plan.stretches[i];
        std::cout << (i == 0 ? " " : ", ") << themeName(stretch.theme) << " " << stretch.intensity;
    }
    std::cout << "\n  proof:";
    // The verdicts are indexed in step with kProofFrameTimes, one for each proof frame time.
    for (std::size_t i = 0; i < kProofFrameTimes.size(); ++i) {
        std::cout << (i == 0 ? " " : ", ") << levelcheck::verdictName(level.verdicts[i]) << " at "
                  << kProofFrameTimes[i] << " ms";
    }
    const WinShareBand wanted = band(level.settings.difficulty);
    std::cout << "\n  practised player: " << level.practisedWins << " of "
              << level.practisedAttempts << " attempts win (band " << wanted.lowPercent << " to "
              << wanted.highPercent << " %)\n  tries: " << level.tries << "\n";
}

} // namespace

int main(int argc, char** argv) {
    setLanguage(languageFromEnvironment());
    const GenCommandLine line = readGenCommandLine(argc, argv);
    // When this is set, the program ends with that status before any level is made.
    if (line.exitNow) {
        return *line.exitNow;
    }
    const GenOptions& options = line.options;
    // Checked only when a folder is given, and before any generation, so nothing is generated just
    // to be refused.
    if (!options.outFolder.empty() && !outputAllowed(options)) {
        return kExitBadInput;
    }
    // A missing level only lowers the status to kExitSomeMissing, and the loop goes on with the
    // next seed. A failed write ends the program at once, and files written before it stay.
    int status = kExitAllFound;
    for (int i = 0; i < options.count; ++i) {
        const GeneratedLevel level = generateLevel(settingsOf(options, i));
        report(level);
        if (!level.found) {
            std::cout << "  no level passed after " << level.tries << " tries\n";
            status = kExitSomeMissing;
            continue;
        }
        if (!options.outFolder.empty()) {
            const fs::path file = fs::path(options.outFolder) / generatedFileName(level.settings);
            if (!writeLevel(file, level.fileText)) {
                return kExitBadInput;
            }
            std::cout << "  written: " << file.string() << "\n";
        }
        // Without a folder the code is the only output. With a folder, codes are printed only when
        // asked for.
        if (options.outFolder.empty() || options.codes) {
            const LevelCodeWriting code = levelCode(level.name, level.record);
            // Any error text from levelCode is printed in the code's place.
            std::cout << "  code: " << (code.error.empty() ? code.code : code.error) << "\n";
        }
        // Flushed after each level, so every level's report appears as soon as that level is done.
        std::cout.flush();
    }
    return status;
}
