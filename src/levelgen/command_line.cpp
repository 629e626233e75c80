/*
 * Turns tarvel-levelgen's arguments into GenOptions or an exit status. readGenCommandLine copies
 * argv past the program name, and readArguments walks it: --help and --version print and stop at
 * once, flags are set, options with a value go through readValue, and everything else is kept as
 * positional. Every refusal prints one line to stderr and yields kExitBadInput. Exactly one
 * positional seed must parse, and the seeds SEED to SEED + count - 1 must fit in 64 bits.
 */
#include "levelgen/command_line.h"

#include <charconv>
#include <iostream>
#include <string_view>
#include <vector>

#ifndef TARVEL_VERSION
// Used only when the build does not define TARVEL_VERSION.
#define TARVEL_VERSION "0"
#endif

namespace tarvel::levelgen {

namespace {

const std::string_view kHelp = R"(Usage: tarvel-levelgen [options] SEED

Makes levels of the game from a seed: stretches with a theme (a jump course, a slalom between
red tiles, ice and pushers, blocks to climb, a tunnel; now and then a level of low gravity),
each a few rows, growing harder toward the end. A level is offered only when the level checker
proves it winnable at 10, 25 and 40 ms per frame and the simulated practised player wins it as
often as its difficulty asks; otherwise the level is made again from a seed derived from SEED.
The same seed, length and difficulty give the same level, byte for byte, on every machine.

SEED  a whole number from 0 to 18446744073709551615

Options:
  --length LENGTH  kurz, mittel or lang (short, medium, long: about 60, 150 or 300 rows);
                   default mittel
  --difficulty DIFFICULTY
                   leicht, mittel or schwer (easy, medium, hard), by the share of the
                   practised player's attempts that win: leicht 70 % or more, mittel 35 to
                   69 %, schwer 5 to 34 %; default mittel
  --count N        make N levels (1 to 1000), of the seeds SEED, SEED + 1, ...; default 1
  --out FOLDER     write each level into FOLDER as zufall-SEED-LENGTH-DIFFICULTY.tvl, a level
                   file the game and the editor open; an existing file is left alone and the
                   call refused, unless --force is given. Without --out each level's code is
                   printed instead (tarvel --code CODE plays it)
  --force          overwrite level files that exist
  --code           print each level's code also when writing files
  --help           this text
  --version        the program's version

For each level it prints its name, rows, gravity and stretches, the checker's verdict at each
frame time, the practised player's wins, the tries it took, and the file written or the code.

Exit status: 0 when every level was made, 1 when no level passed for some seed (the others are
written), 2 for a bad call, an existing file without --force or a file that cannot be written.
)";

// Returns the status itself, so callers can pass `return refuse(...)` straight back as the exit
// status.
int refuse(const std::string& message) {
    std::cerr << "tarvel-levelgen: " << message << " (see tarvel-levelgen --help)\n";
    return kExitBadInput;
}

// True only when the whole text is a number that fits T: empty text, trailing characters (as in
// "12x") and values out of range (result_out_of_range) all fail. For an unsigned T a minus sign
// fails too.
template <typename T> bool parseWhole(std::string_view text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// One option with its value; the refusal's status when the value is bad.
std::optional<int> readValue(GenOptions& options, std::string_view name, const std::string& value) {
    // Called only with the four names readArguments forwards, so the last branch handles --out.
    if (name == "--length") {
        const auto length = parseLength(value);
        if (!length) {
            return refuse("a length is kurz, mittel or lang, not \"" + value + "\"");
        }
        options.first.length = *length;
    } else if (name == "--difficulty") {
        const auto difficulty = parseDifficulty(value);
        if (!difficulty) {
            return refuse("a difficulty is leicht, mittel or schwer, not \"" + value + "\"");
        }
        options.first.difficulty = *difficulty;
    } else if (name == "--count") {
        // The count is written before it is range-checked; on a refusal the caller stops and never
        // uses it.
        if (!parseWhole(value, options.count) || options.count < 1 || options.count > kMaxCount) {
            return refuse("a count is a whole number from 1 to 1000, not \"" + value + "\"");
        }
    } else {
        // Only --out checks for an empty value here; an empty length or difficulty is already
        // refused by its parser.
        if (value.empty()) {
            return refuse("--out needs a folder");
        }
        options.outFolder = value;
    }
    return std::nullopt;
}

std::optional<int> readArguments(GenOptions& options, const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Handled as soon as they are met, with no seed needed; a refusal for an earlier argument
        // still comes first.
        if (arg == "--help") {
            std::cout << kHelp;
            return kExitAllFound;
        }
        if (arg == "--version") {
            std::cout << "tarvel-levelgen " << TARVEL_VERSION << "\n";
            return kExitAllFound;
        }
        if (arg == "--force" || arg == "--code") {
            (arg == "--force" ? options.force : options.codes) = true;
        } else if (arg == "--length" || arg == "--difficulty" || arg == "--count" ||
                   arg == "--out") {
            // The next argument is always taken as the value, even one that looks like an option:
            // "--out --force" names a folder "--force".
            if (i + 1 >= args.size()) {
                return refuse(arg + " needs a value");
            }
            if (auto status = readValue(options, arg, args[++i])) {
                return status;
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
            // A lone "-" counts as positional. "--" is dropped wherever it appears and does not
            // end option reading.
            return refuse("unknown option \"" + arg + "\"");
        } else if (arg != "--") {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 1) {
        return refuse(positional.empty() ? "no seed given" : "give one seed only");
    }
    if (!parseWhole(positional[0], options.first.seed)) {
        return refuse("a seed is a whole number from 0 to 18446744073709551615, not \"" +
                      positional[0] + "\"");
    }
    // Since count is at least 1, count - 1 cannot be negative. For example, a seed of UINT64_MAX
    // with --count 2 is refused because its limit is UINT64_MAX - 1.
    if (options.first.seed > UINT64_MAX - static_cast<std::uint64_t>(options.count - 1)) {
        return refuse("the seeds of --count run past 18446744073709551615");
    }
    return std::nullopt;
}

} // namespace

GenCommandLine readGenCommandLine(int argc, const char* const* argv) {
    GenCommandLine line;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    // An empty exitNow means the options are complete and the program goes on to make levels.
    line.exitNow = readArguments(line.options, args);
    return line;
}

std::string generatedFileName(const LevelSettings& settings) {
    // The seed is written as a plain decimal number, with no padding.
    return "zufall-" + std::to_string(settings.seed) + "-" + lengthWord(settings.length) + "-" +
           difficultyWord(settings.difficulty) + ".tvl";
}

} // namespace tarvel::levelgen
