/*
 * Tests KeyStateTable, which tracks one entry per key code in 0..255 and answers query with a
 * 16-bit word: the high bit while the key is down, the low bit if it went down since the previous
 * query of that key. A query clears the low bit, and releaseAll drops both bits. The parameterised
 * cases drive the Space key from a short event script and compare each query in turn.
 */
#include "platform/key_codes.h"
#include "platform/keystate_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvel {
namespace {

constexpr std::int16_t kUp = 0;
constexpr std::int16_t kPressed = 0x0001;
// The high bit alone, so as a signed 16-bit value the word is negative while the key is down.
constexpr std::int16_t kDown = static_cast<std::int16_t>(0x8000);
constexpr std::int16_t kDownPressed = static_cast<std::int16_t>(0x8001);

// 'd' key down, 'u' key up, 'r' release all, 'q' query expecting the next value.
struct KeyCase {
    std::string name;
    // Script letters from the comment above; any other character is skipped by the switch.
    std::string events;
    std::vector<std::int16_t> queries;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyStateCases : public ::testing::TestWithParam<KeyCase> {};

// The ASSERT stops a script that queries more often than it has expected values. The check after
// the loop catches a script that queries fewer times.
TEST_P(KeyStateCases, QueriesReportDownAndPressedSinceLastQuery) {
    const KeyCase& c = GetParam();
    KeyStateTable table;
    std::size_t next = 0;
    for (char event : c.events) {
        switch (event) {
        case 'd':
            table.keyDown(vk::Space);
            break;
        case 'u':
            table.keyUp(vk::Space);
            break;
        case 'r':
            table.releaseAll();
            break;
        case 'q':
            ASSERT_LT(next, c.queries.size());
            EXPECT_EQ(table.query(vk::Space), c.queries[next]) << "query " << next;
            ++next;
            break;
        }
    }
    EXPECT_EQ(next, c.queries.size());
}

// The low bit is a flag, not a counter: in "duduqq" two taps still give one kPressed, and the next
// query reads kUp. A repeated keyDown while the key is held sets no new press either.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyStateCases,
    ::testing::Values(KeyCase{"NeverTouched", "q", {kUp}},
                      KeyCase{"PressThenQueryTwice", "dqq", {kDownPressed, kDown}},
                      KeyCase{"HeldKeyRepeatsAreNoNewPress", "dqdq", {kDownPressed, kDown}},
                      KeyCase{"TapBetweenQueriesCountsOnce", "duqq", {kPressed, kUp}},
                      KeyCase{"TwoTapsCountOnce", "duduqq", {kPressed, kUp}},
                      KeyCase{"ReleaseAfterQuery", "dquq", {kDownPressed, kUp}},
                      KeyCase{"PressAgainAfterRelease", "dqudq", {kDownPressed, kDownPressed}},
                      KeyCase{"ReleaseAllForgetsPress", "drq", {kUp}},
                      KeyCase{"PressAfterReleaseAll", "drdq", {kDownPressed}}),
    [](const auto& info) { return info.param.name; });

// 0 and 255 are the two ends of the accepted range. Pressing them must leave other keys such as
// Left untouched.
TEST(KeyStateTable, KeysAreIndependentAndEdgeCodesWork) {
    KeyStateTable table;
    table.keyDown(0);
    table.keyDown(255);
    EXPECT_EQ(table.query(vk::Left), kUp);
    EXPECT_EQ(table.query(0), kDownPressed);
    EXPECT_EQ(table.query(255), kDownPressed);
}

// Codes outside 0..255 are dropped by keyDown, keyUp and query alike. The second loop shows they
// were not folded onto any in-range entry.
TEST(KeyStateTable, OutOfRangeCodesAreIgnored) {
    KeyStateTable table;
    for (int code : {-1, 256, 100000}) {
        table.keyDown(code);
        table.keyUp(code);
        EXPECT_EQ(table.query(code), kUp) << code;
    }
    for (int code = 0; code < vk::kCount; ++code) {
        EXPECT_EQ(table.query(code), kUp) << code;
    }
}

} // namespace
} // namespace tarvel
