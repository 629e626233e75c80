#include "platform/key_codes.h"
#include "platform/keystate_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvel {
namespace {

constexpr std::int16_t Up = 0;
constexpr std::int16_t Pressed = 0x0001;
constexpr std::int16_t Down = static_cast<std::int16_t>(0x8000);
constexpr std::int16_t DownPressed = static_cast<std::int16_t>(0x8001);

// 'd' key down, 'u' key up, 'r' release all, 'q' query expecting the next value.
struct KeyCase {
    std::string name;
    std::string events;
    std::vector<std::int16_t> queries;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyStateCases : public ::testing::TestWithParam<KeyCase> {};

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

INSTANTIATE_TEST_SUITE_P(
    Table, KeyStateCases,
    ::testing::Values(KeyCase{"NeverTouched", "q", {Up}},
                      KeyCase{"PressThenQueryTwice", "dqq", {DownPressed, Down}},
                      KeyCase{"HeldKeyRepeatsAreNoNewPress", "dqdq", {DownPressed, Down}},
                      KeyCase{"TapBetweenQueriesCountsOnce", "duqq", {Pressed, Up}},
                      KeyCase{"TwoTapsCountOnce", "duduqq", {Pressed, Up}},
                      KeyCase{"ReleaseAfterQuery", "dquq", {DownPressed, Up}},
                      KeyCase{"PressAgainAfterRelease", "dqudq", {DownPressed, DownPressed}},
                      KeyCase{"ReleaseAllForgetsPress", "drq", {Up}},
                      KeyCase{"PressAfterReleaseAll", "drdq", {DownPressed}}),
    [](const auto& info) { return info.param.name; });

TEST(KeyStateTable, KeysAreIndependentAndEdgeCodesWork) {
    KeyStateTable table;
    table.keyDown(0);
    table.keyDown(255);
    EXPECT_EQ(table.query(vk::Left), Up);
    EXPECT_EQ(table.query(0), DownPressed);
    EXPECT_EQ(table.query(255), DownPressed);
}

TEST(KeyStateTable, OutOfRangeCodesAreIgnored) {
    KeyStateTable table;
    for (int code : {-1, 256, 100000}) {
        table.keyDown(code);
        table.keyUp(code);
        EXPECT_EQ(table.query(code), Up) << code;
    }
    for (int code = 0; code < vk::Count; ++code) {
        EXPECT_EQ(table.query(code), Up) << code;
    }
}

} // namespace
} // namespace tarvel
