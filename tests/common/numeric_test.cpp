/*
 * Checks the parsing of a leading decimal number and rounding to 16- and 32-bit integers, with
 * halves going to the even neighbour and out-of-range values clamped. It also compares the inline
 * rounding against the C library and checks flooring.
 */
#include "common/numeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace tarvel {
namespace {

struct ReadCase {
    const char* text;
    double value;
};

// Leading blanks are skipped and one sign is taken; digits, one fraction and an exponent follow,
// the exponent only if a digit comes after it, so "2e+" reads as 2. Text with no digit in the
// number gives 0, as "-", "." and "+-1" show.
TEST(ReadNumber, TakesTheLeadingDecimalNumber) {
    const ReadCase cases[] = {
        {"5", 5},       {"20", 20},    {"", 0},        {"abc", 0},   {"5abc", 5},  {"  7", 7},
        {"+1", 1},      {"-1", -1},    {"3x", 3},      {"2.5", 2.5}, {".5", 0.5},  {"-.25x", -0.25},
        {"1.2.3", 1.2}, {"1e3", 1000}, {"1E-2", 0.01}, {"2e", 2},    {"2e+", 2},   {"-", 0},
        {".", 0},       {"+-1", 0},    {"16 Bit", 16}, {"8 ", 8},    {"0.000", 0}, {"007", 7},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(readNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

// A result beyond the range of a double gives infinity with its sign, and one too small gives
// zero.
TEST(ReadNumber, HugeExponentsSaturateInsteadOfFailing) {
    EXPECT_TRUE(std::isinf(readNumber("1e999")));
    EXPECT_LT(readNumber("-1e999"), 0);
    EXPECT_EQ(readNumber("1e-999"), 0.0);
}

struct RoundCase {
    double value;
    int expected16;
    long long expected32;
};

// 32767.5 shows that rounding comes before clamping: it rounds to the even 32768, which fits in 32
// bits but clamps to 32767 in 16; NaN gives 0 and infinity gives the largest value.
TEST(Rounding, HalvesGoToTheEvenNeighbourAndRangesClamp) {
    const RoundCase cases[] = {
        {2.5, 2, 2},
        {3.5, 4, 4},
        {-2.5, -2, -2},
        {0.5, 0, 0},
        {1.5, 2, 2},
        {412.5, 412, 412},
        {413.5, 414, 414},
        {2.4999, 2, 2},
        {32767.4, 32767, 32767},
        {32767.5, 32767, 32768},
        {99999, 32767, 99999},
        {-99999, -32768, -99999},
        {1e12, 32767, 2147483647},
        {-1e12, -32768, -2147483648LL},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
        {std::numeric_limits<double>::infinity(), 32767, 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundToInt16(c.value), c.expected16) << c.value;
        EXPECT_EQ(roundToInt32(c.value), c.expected32) << c.value;
    }
}

// Whole numbers as the C library rounds them, clamped to 32 bits.
std::int32_t libraryRound32(double v) {
    // Clamps before the cast because converting an out-of-range double to int32 is undefined;
    // nearbyint rounds halves to even under the default rounding mode.
    if (std::isnan(v)) {
        return 0;
    }
    const double r = std::nearbyint(v);
    return static_cast<std::int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

// The inline rounding must give what the C library's nearbyint gives, for every value: halves
// at both ends of the shortcut's range, beyond it, and a sweep over float bit patterns (the
// runner's positions are floats) and doubles.
TEST(Rounding, TheShortcutRoundsAsTheLibraryDoes) {
    // 2 to the 52nd: every double at or above it is already whole. 0.49999999999999994 is the
    // largest double below 0.5, where adding 0.5 and truncating would give 1, and 5e-324 is the
    // smallest subnormal.
    const double two52 = 4503599627370496.0;
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.49999999999999994,
                                  -0.5,
                                  -1.5,
                                  two52 - 0.5,
                                  two52 - 1.5,
                                  -(two52 - 0.5),
                                  -(two52 - 1.5),
                                  two52,
                                  -two52,
                                  two52 + 1,
                                  two52 / 2 + 0.5,
                                  -(two52 / 2 + 0.5),
                                  2 * two52 + 2,
                                  1e300,
                                  -1e300,
                                  5e-324};
    std::uint32_t bits = 12345;
    for (int i = 0; i < 200000; ++i) {
        // A linear congruential step with a fixed seed, so the sweep repeats the same way each
        // run; unsigned arithmetic wraps modulo 2 to the 32nd.
        bits = bits * 1664525u + 1013904223u;
        float f = 0;
        // Reads the 32 bits as a float, so the sweep also meets NaNs, infinities and subnormals.
        std::memcpy(&f, &bits, sizeof f);
        values.push_back(f);
        // bits % 20000 lies in 0 to 19999, so the value runs from -2500 to 2499.75; 10002, for
        // example, gives 0.5.
        values.push_back(static_cast<double>(bits % 20000) / 4 - 2500); // quarters and halves
    }
    for (const double v : values) {
        // nearestWhole is compared only on finite values, while roundToInt32 must also match the
        // reference for NaN and the infinities.
        if (std::isfinite(v)) {
            EXPECT_EQ(detail::nearestWhole(v), std::nearbyint(v)) << v;
        }
        EXPECT_EQ(roundToInt32(v), libraryRound32(v)) << v;
    }
}

TEST(Rounding, FloorIntCutsTowardsMinusInfinity) {
    EXPECT_EQ(floorInt(2.9), 2);
    // Cutting towards minus infinity gives -1 here, where truncation would give 0.
    EXPECT_EQ(floorInt(-0.1), -1);
    EXPECT_EQ(floorInt(9.5), 9);
}

} // namespace
} // namespace tarvel
