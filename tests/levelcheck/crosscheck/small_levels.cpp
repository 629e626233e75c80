#include "crosscheck/small_levels.h"

#include "common/numeric.h"

#include <array>
#include <random>

namespace tarvel::levelcheck::crosscheck {

namespace {

// Tiles by how often they come: mostly floor, so that many levels can be won at all.
constexpr std::array<char, 20> kTiles = {
    'G', 'G', 'G', 'G', 'G', 'G', '.', '.', '.', '1',
    '2', '4', '>', '<', 'O', 'g', 'b', 'r', 'r', 'T',
};
constexpr std::array<int, 3> kFrameTimes = {10, 25, 40};

} // namespace

SmallLevel smallLevel(std::uint64_t seed, int rows) {
    std::mt19937_64 random(seed);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    SmallLevel small;
    small.name = "small " + std::to_string(seed);
    small.msPerFrame = kFrameTimes[pick(kFrameTimes.size())];
    small.level.grav = single(static_cast<double>(1 + pick(99)) / 100.0);
    small.level.bgimg = 1;
    small.level.lines[0] = std::string(static_cast<std::size_t>(rows), '.');
    // Some levels are a single lane between walls of high blocks, which keeps the search small
    // and the way forward the only one.
    const bool walled = pick(3) == 0;
    const std::size_t length = static_cast<std::size_t>(rows) + 3;
    for (std::size_t k = 1; k <= 7; ++k) {
        std::string& lane = small.level.lines[k];
        if (walled && k != 4) {
            lane = std::string(length, '9');
            continue;
        }
        lane.assign(length, 'G');
        for (std::size_t row = 4; row < length; ++row) {
            lane[row] = kTiles[pick(kTiles.size())];
        }
    }
    return small;
}

} // namespace tarvel::levelcheck::crosscheck
