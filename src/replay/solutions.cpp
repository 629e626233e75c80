/*
 * Looks up a level's stored winning run in the bundled solutions text and turns it into a replay.
 * Each non-comment line holds the level name, the level hash in hex, the milliseconds per frame
 * and the encoded keys. findSolution matches a line on both name and content hash. solutionReplay
 * then decodes the keys into per-frame bitmasks and records them as a scripted run from a fresh
 * state with that level.
 */
#include "replay/solutions.h"

#include "platform/resources.h"
#include "replay/key_runs.h"
#include "replay/scripted_run.h"
#include "replay/tab_text.h"

#include <array>

namespace tarvel {

namespace {

constexpr std::string_view kSolutionsResource = "solutions.txt";
constexpr int kKeyBits = 5; // Up, Down, Left, Right, Space

std::optional<SolutionLine> parseLine(std::string_view line) {
    SolutionLine solution;
    solution.level = nextField(line);
    const std::string_view hash = nextField(line);
    const std::string_view ms = nextField(line);
    // Whatever follows the third field is the encoded key sequence, taken unparsed here.
    solution.keys = line;
    // The hash is read as hex, and the frame time must be a positive number. A line failing either
    // check yields nothing and findSolution goes on to the next line.
    if (!readNumber(hash, solution.levelHash, 16) || !readNumber(ms, solution.msPerFrame) ||
        solution.msPerFrame <= 0) {
        return std::nullopt;
    }
    return solution;
}

} // namespace

std::optional<SolutionLine> findSolution(std::string_view text, std::string_view levelName,
                                         std::uint64_t levelHash) {
    while (!text.empty()) {
        const std::string_view line = nextLine(text);
        // Empty lines and lines starting with '#' are skipped before any parsing.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto solution = parseLine(line);
        // Both name and hash must match, so a level whose content changed since its solution was
        // stored gets no solution. The first matching line wins.
        if (solution && solution->level == levelName && solution->levelHash == levelHash) {
            return solution;
        }
    }
    return std::nullopt;
}

std::string_view solutionsText() {
    const auto bytes = resource(kSolutionsResource);
    // The resource's bytes are viewed as characters in place, without a copy.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::optional<Replay> solutionReplay(std::string_view levelName, const LevelRecord& level) {
    const auto solution = findSolution(solutionsText(), levelName, levelContentHash(level));
    if (!solution) {
        return std::nullopt;
    }
    const auto keys = levelcheck::decodeInputs(solution->keys);
    if (!keys) {
        return std::nullopt;
    }
    // Bit b of each decoded entry stands for the key that virtualKey gives for the mask 1 << b,
    // for the five bits 0 to 4.
    std::array<int, kKeyBits> keyOfBit{};
    for (std::size_t b = 0; b < keyOfBit.size(); ++b) {
        keyOfBit[b] = levelcheck::virtualKey(static_cast<std::uint8_t>(1U << b));
    }
    // Every field but the level keeps its default value, so the replay starts like a new run of
    // that level.
    GameState fresh;
    fresh.level = level;
    return recordScriptedRun(fresh, {.levelName = levelName, .msPerFrame = solution->msPerFrame},
                             holdKeys(*keys, keyOfBit));
}

} // namespace tarvel
