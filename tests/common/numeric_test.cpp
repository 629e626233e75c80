#include "common/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvel {
namespace {

struct ReadCase {
    const char* text;
    double value;
};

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

TEST(Rounding, FloorIntCutsTowardsMinusInfinity) {
    EXPECT_EQ(floorInt(2.9), 2);
    EXPECT_EQ(floorInt(-0.1), -1);
    EXPECT_EQ(floorInt(9.5), 9);
}

} // namespace
} // namespace tarvel
