#include "replay/solutions.h"

#include "platform/resources.h"
#include "replay/key_runs.h"
#include "replay/scripted_run.h"

#include <array>
#include <charconv>

namespace tarvel {

namespace {

constexpr std::string_view kSolutionsResource = "solutions.txt";
constexpr int kKeyBits = 5; // Up, Down, Left, Right, Space

// Cuts the next field (up to a tab, or the rest) off the front of `line`.
std::string_view nextField(std::string_view& line) {
    const std::size_t tab = line.find('\t');
    const std::string_view field = line.substr(0, tab);
    line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    return field;
}

template <typename Number> bool readNumber(std::string_view field, Number& value, int base = 10) {
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value, base);
    return ec == std::errc() && ptr == end && !field.empty();
}

std::optional<SolutionLine> parseLine(std::string_view line) {
    SolutionLine solution;
    solution.level = nextField(line);
    const std::string_view hash = nextField(line);
    const std::string_view ms = nextField(line);
    solution.keys = line;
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
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto solution = parseLine(line);
        if (solution && solution->level == levelName && solution->levelHash == levelHash) {
            return solution;
        }
    }
    return std::nullopt;
}

std::string_view solutionsText() {
    const auto bytes = resource(kSolutionsResource);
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
    std::array<int, kKeyBits> keyOfBit{};
    for (std::size_t b = 0; b < keyOfBit.size(); ++b) {
        keyOfBit[b] = levelcheck::virtualKey(static_cast<std::uint8_t>(1U << b));
    }
    GameState fresh;
    fresh.level = level;
    return recordScriptedRun(fresh, {.levelName = levelName, .msPerFrame = solution->msPerFrame},
                             holdKeys(*keys, keyOfBit));
}

} // namespace tarvel
