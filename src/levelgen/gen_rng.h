#pragma once
// The generator's random numbers: splitmix64, whole numbers only, so that a seed gives the same
// level on every machine and with every standard library (no std::*_distribution, no floating
// point in a choice).

#include <cstdint>

namespace tarvel::levelgen {

class GenRng {
  public:
    explicit GenRng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A whole number in 0 .. n - 1 (0 when n <= 0); rejection keeps every value equally likely.
    int below(int n) {
        if (n <= 1) {
            return 0;
        }
        const auto range = static_cast<std::uint64_t>(n);
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
        std::uint64_t x = next();
        while (x >= limit) {
            x = next();
        }
        return static_cast<int>(x % range);
    }

    // A whole number in low .. high, both included.
    int between(int low, int high) { return high <= low ? low : low + below(high - low + 1); }

    // True in `percent` of the calls.
    bool chance(int percent) { return below(100) < percent; }

  private:
    std::uint64_t state_;
};

// A new seed from a seed and a number (the attempt, the stretch): the derived seeds of the
// generator's retries.
inline std::uint64_t deriveSeed(std::uint64_t seed, std::uint64_t n) {
    GenRng rng(seed ^ (n * 0xD1B54A32D192ED03ULL));
    rng.next();
    return rng.next();
}

} // namespace tarvel::levelgen
