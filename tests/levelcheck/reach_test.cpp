#include "levelcheck/reach.h"

#include "levelcheck/level_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvel::levelcheck {
namespace {

const std::string kFloor = "GGGGGGG";
const std::string kGap = ".......";

// Twenty rows of floor, then `rows`, then ten rows of floor.
std::vector<std::string> between(const std::vector<std::string>& rows) {
    return join({repeat(kFloor, 20), rows, repeat(kFloor, 10)});
}

// The level with lane 0 (beside the track) as written.
LevelRecord withLane0(LevelRecord level, const std::string& lane0) {
    level.lines[0] = lane0;
    return level;
}

TEST(Reach, TheWinIsOutOfReachOnlyWhereTheRulesSaySo) {
    const LevelRecord gap16 = levelOf(between(repeat(kGap, 16)));
    const LevelRecord wall9 = levelOf(between({"9999999"}));
    const std::string lane0Wall = std::string(20, '.') + "9" + std::string(10, '.');
    const struct {
        const char* what;
        LevelRecord level;
        int ms;
        int impassableRow; // 0: the win may be in reach
        int wallRow;
    } cases[] = {
        {"plain floor", levelOf(repeat(kFloor, 30)), 25, 0, 0},
        {"16 rows of empty space", levelOf(between(repeat(kGap, 16))), 25, 21, 0},
        {"the same at 10 ms", levelOf(between(repeat(kGap, 16))), 10, 21, 0},
        {"the same at 40 ms", levelOf(between(repeat(kGap, 16))), 40, 21, 0},
        {"13 rows: a jump flies 12 at most", levelOf(between(repeat(kGap, 13))), 25, 21, 0},
        {"11 rows: a jump gets across", levelOf(between(repeat(kGap, 11))), 25, 0, 0},
        {"16 rows from blocks of height 9 to blocks of height 9",
         levelOf(join({repeat("9999999", 20), repeat(kGap, 16), repeat("9999999", 10)})), 25, 21,
         0},
        // Falling nine from the blocks, a run flies longer.
        {"16 rows from blocks of height 9 down to the floor",
         levelOf(join({repeat("9999999", 20), repeat(kGap, 16), repeat(kFloor, 10)})), 25, 0, 0},
        {"16 rows in low gravity", levelOf(between(repeat(kGap, 16)), 0.01f), 25, 0, 0},
        {"16 rows beside a floor in lane 0", withLane0(gap16, std::string(46, 'G')), 25, 0, 0},
        {"one row of empty space, no jumps", levelOf(between(repeat(kGap, 1)), 0.2f), 25, 21, 0},
        // A run flies past a row of blocks beside the track, over lane 0, and back.
        {"a row of blocks of height 9", wall9, 25, 0, 0},
        {"16 rows of blocks of height 9", levelOf(between(repeat("9999999", 16))), 25, 21, 0},
        {"the blocks in lane 0 too", withLane0(wall9, lane0Wall), 25, 21, 21},
        {"blocks of height 3 in lane 0 too", withLane0(levelOf(between({"3333333"})), lane0Wall),
         25, 21, 21},
        {"the blocks with a tunnel", withLane0(levelOf(between({"999T999"})), lane0Wall), 25, 0, 0},
        {"blocks of height 3 after a step of 2",
         withLane0(levelOf(join({repeat(kFloor, 19), {"2222222", "3333333"}, repeat(kFloor, 10)})),
                   std::string(19, '.') + "23" + std::string(10, '.')),
         25, 0, 0},
        // Lanes between walls no run can climb: the lanes beyond them do not help.
        {"a corridor between walls into blocks",
         levelOf(join({repeat("GG9G9GG", 20), {"GG999GG"}, repeat(kFloor, 10)})), 25, 21, 21},
        {"the walls end a row before the blocks",
         levelOf(join({repeat("GG9G9GG", 19), {"GGGGGGG", "GG999GG"}, repeat(kFloor, 10)})), 25, 0,
         0},
        // From a block of height 1 a jump rises above the 2 beside it, out of the corridor.
        {"a corridor left by climbing within one row",
         levelOf(
             join({repeat("999G999", 20), {"99912G9"}, repeat("99999G9", 5), repeat(kFloor, 10)}),
             0.13f),
         25, 0, 0},
        {"a start over empty space", levelOf(join({repeat("...G...", 3), repeat(kGap, 20)})), 40, 4,
         0},
        // A frame that flies over whole rows proves nothing.
        {"16 rows at 1000 ms", levelOf(between(repeat(kGap, 16))), 1000, 0, 0},
    };
    for (const auto& c : cases) {
        const ReachBound bound = reachOf(c.level, c.ms);
        EXPECT_EQ(bound.winOutOfReach, c.impassableRow > 0) << c.what;
        EXPECT_EQ(bound.impassableRow, c.impassableRow) << c.what;
        EXPECT_EQ(bound.wallRow, c.wallRow) << c.what;
    }
}

} // namespace
} // namespace tarvel::levelcheck
