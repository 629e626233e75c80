/*
 * Turns the checker's arguments into Options, or into an exit status to end with at once.
 * readCommandLine scans the words left to right: it sets flags, hands each option that takes a
 * value to readValue and collects every other word as a positional. After the scan,
 * readPositionals checks how the options combine through optionConflict, then reads the level name
 * and the frame times. Each refusal goes through usageError, which prints to stderr and returns
 * the bad-input status that becomes exitNow.
 */
#include "levelcheck/command_line.h"

#include "levelcheck/help_text.h"
#include "levelcheck/replay_commands.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <string_view>

namespace tarvel::levelcheck {

namespace {

bool parseNumber(std::string_view text, long long& value) {
    // from_chars takes no leading '+' or whitespace and reports result_out_of_range past long
    // long, so "+5", " 5" and "99999999999999999999" all fail.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the parse to reach the end refuses trailing text: "12ms" stops at 'm' and is
    // rejected rather than read as 12.
    return ec == std::errc() && end == text.data() + text.size();
}

// What --verify, --save-replay and --code cannot be combined with; empty when the call is fine.
std::string optionConflict(const Options& options, std::size_t positionals) {
    // A --code stands in for the level name, so it counts as one positional in the --save-replay
    // count below.
    const std::size_t levels = options.code ? 1 : 0;
    if (options.code && (options.all || !options.verifyFile.empty())) {
        return "--code names the level: it takes no --all or --verify";
    }
    if (!options.verifyFile.empty()) {
        if (options.all || options.info || options.path || !options.replayFile.empty() ||
            !options.saveReplayFile.empty()) {
            return "--verify plays a replay: it takes no --all, --info, --path, --replay or "
                   "--save-replay";
        }
        // "--verify r.tvr Level1 25" has two positionals and is refused.
        return positionals > 1 ? "--verify takes at most a level, no frame times" : "";
    }
    if (!options.saveReplayFile.empty()) {
        if (options.all || options.info) {
            return "--save-replay saves one run: it takes no --all or --info";
        }
        // Example: "--save-replay r.tvr Level1 25" gives 2 + 0; "--code X --save-replay r.tvr 25"
        // gives 1 + 1.
        if (positionals + levels != 2) {
            return "--save-replay saves one run: name one level and one frame time";
        }
    }
    return {};
}

// The level name (unless all levels are checked or a code names it) and the frame times from
// the words that are not options.
std::optional<int> readPositionals(Options& options, const std::vector<std::string>& positional) {
    // Conflicts are checked only here, after the whole scan, because they depend on the full set
    // of options.
    if (const std::string conflict = optionConflict(options, positional.size());
        !conflict.empty()) {
        return usageError(conflict);
    }
    if (!options.verifyFile.empty()) {
        // With --verify no frame times are read, and the level stays empty when no word names one.
        options.level = positional.empty() ? std::string() : positional[0];
        return std::nullopt;
    }
    std::size_t first = 0;
    if (!options.all && !options.code) {
        if (positional.empty()) {
            return usageError("no level named");
        }
        options.level = positional[0];
        first = 1;
    }
    for (std::size_t i = first; i < positional.size(); ++i) {
        long long ms = 0;
        // A word such as "-5" reaches here as a positional, because only words starting with "--"
        // are options; it parses, then fails ms < 1.
        if (!parseNumber(positional[i], ms) || ms < 1 || ms > 1000) {
            return usageError("a frame time is a whole number of milliseconds from 1 to 1000, "
                              "not \"" +
                              positional[i] + "\"");
        }
        options.frameTimes.push_back(static_cast<int>(ms));
    }
    if (options.frameTimes.empty()) {
        // These defaults also apply with --all and --code when no frame times follow.
        options.frameTimes = {10, 25, 40};
    }
    return std::nullopt;
}

// One option that takes a value; the usage error's status when the value is bad.
std::optional<int> readValue(Options& options, const std::string& arg, const std::string& value) {
    long long n = 0;
    if (arg == "--replay") {
        options.replayFile = value;
    } else if (arg == "--verify") {
        options.verifyFile = value;
    } else if (arg == "--save-replay") {
        options.saveReplayFile = value;
    } else if (arg == "--builtins") {
        options.builtinsFile = value;
    } else if (arg == "--code") {
        options.code = value;
    } else if (!parseNumber(value, n) || n < 1) {
        return usageError(arg + " needs a whole number above 0, not \"" + value + "\"");
    } else if (arg == "--budget") {
        options.budget = n;
    } else {
        // "--jobs 1000" stores 256. The cap is applied before the cast, so a huge n cannot
        // overflow int.
        options.jobs = static_cast<int>(std::min(n, 256LL));
    }
    return std::nullopt;
}

} // namespace

int usageError(const std::string& message) {
    std::cerr << "tarvel-levelcheck: " << message << "\n"
              << "Try tarvel-levelcheck --help.\n";
    return kExitBadInput;
}

CommandLine readCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    Options& options = line.options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help and version end the scan where they appear, so "--bogus --help" reports the unknown
        // option, while "--help --bogus" prints the help.
        if (arg == "--help" || arg == "-h") {
            std::cout << helpText();
            line.exitNow = kExitWinnable;
            return line;
        }
        if (arg == "--version") {
            std::cout << "tarvel-levelcheck " << TARVEL_VERSION << "\n";
            line.exitNow = kExitWinnable;
            return line;
        }
        if (arg == "--info") {
            options.info = true;
        } else if (arg == "--all") {
            options.all = true;
        } else if (arg == "--path") {
            options.path = true;
        } else if (arg == "--replay" || arg == "--builtins" || arg == "--budget" ||
                   arg == "--jobs" || arg == "--verify" || arg == "--save-replay" ||
                   arg == "--code") {
            // An option as the last word has no value to take.
            if (i + 1 >= argc) {
                line.exitNow = usageError(arg + " needs a value");
                return line;
            }
            // Pre-incrementing i consumes the value word, so it is never seen as a positional or
            // an option.
            line.exitNow = readValue(options, arg, argv[++i]);
            if (line.exitNow) {
                return line;
            }
        } else if (arg.starts_with("--")) {
            line.exitNow = usageError("unknown option " + arg);
            return line;
        } else {
            positional.push_back(arg);
        }
    }
    // Leaves exitNow empty when the call can run, and holds the usage status otherwise.
    line.exitNow = readPositionals(options, positional);
    return line;
}

} // namespace tarvel::levelcheck
