/*
 * Tests how a runner's position maps onto a level. aktx turns xpos into a lane and tileRow turns
 * zpos into a row. aktchar and bhoehe read the tile and its floor height there, and testx moves
 * the runner sideways or blocks the move. Fixture tracks are built with placeLanes, which fills
 * lane 0 with '.' space.
 */
#include "levels/track.h"
#include "levels/track_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tarvel {
namespace {

struct LaneCase {
    float xpos;
    int lane;
};

// Lanes are two units wide: lane k covers (2k-9, 2k-7], so -1.0 is lane 3 and 1.0 is lane 4, and
// -7.0 also belongs to lane 1. Anything beyond ±7, and NaN, is lane 0.
TEST(Track, AktxGivesEachBoundaryToTheLeftLane) {
    const std::vector<LaneCase> cases = {
        {-7.0001f, 0}, {-7.0f, 1},    {-6.0f, 1},
        {-5.0f, 1},    {-4.9999f, 2}, {-3.0f, 2},
        {-2.9999f, 3}, {-1.0f, 3},    {-0.9999f, 4},
        {0.0f, 4},     {1.0f, 4},     {1.0001f, 5},
        {3.0f, 5},     {3.0001f, 6},  {5.0f, 6},
        {5.0001f, 7},  {7.0f, 7},     {7.0001f, 0},
        {7.5f, 0},     {-100.0f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        RunnerState runner;
        runner.xpos = c.xpos;
        EXPECT_EQ(aktx(runner), c.lane) << "xpos " << c.xpos;
    }
}

struct RowCase {
    float zpos;
    int row;
};

// zpos is rounded half to even, cut toward zero to tens, then shifted by 3. So 1469.5 rounds to
// 1470, giving 147+3 = 150; -9.49 rounds to -9, giving 0+3 = 3; and -29.5 rounds to -30, giving
// row 0.
TEST(Track, RowFromZposRoundsHalfToEvenThenCutsTens) {
    const std::vector<RowCase> cases = {
        {10.0f, 4},   {9.49f, 3},  {9.5f, 4},      {14.5f, 4},     {15.5f, 4},     {19.49f, 4},
        {19.5f, 5},   {24.5f, 5},  {29.5f, 6},     {0.0f, 3},      {-9.49f, 3},    {-9.5f, 2},
        {-29.49f, 1}, {-29.5f, 0}, {1469.4f, 149}, {1469.5f, 150}, {1499.5f, 153},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tileRow(c.zpos), c.row) << "zpos " << c.zpos;
    }
}

struct HeightCase {
    int tile;
    float height;
};

// A gap sits at -5, a digit at its own value and 'T' at 1. Every other tile, including '0', a byte
// above 127 and kNoTile, sits at 0.
TEST(Track, FloorHeightOfEveryKindOfTile) {
    const std::vector<HeightCase> cases = {
        {'.', -5}, {' ', -5}, {'1', 1}, {'5', 5}, {'9', 9}, {'T', 1}, {'B', 0},  {'G', 0},
        {'r', 0},  {'<', 0},  {'O', 0}, {'0', 0}, {'t', 0}, {'A', 0}, {0xC3, 0}, {kNoTile, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(floorHeight(c.tile), c.height) << "tile " << c.tile;
    }
}

// Lane k holds a distinct tile at every row; lane 3 is a 149-tile lane, lane 6 ends early.
class TrackFixture : public ::testing::Test {
  protected:
    // Lane 3 is 148 'B' plus a '5', so its last tile is row 149. Lane 4 has 'G' only at row 4, the
    // start row. Lane 6 has two tiles, lane 7 holds 0xC3 at row 4, and lane 0 becomes 200 '.'.
    TrackFixture() {
        placeLanes(level, {flatLane(200, '1'), flatLane(200, '2'), flatLane(148, 'B') + "5",
                           "RRRG" + flatLane(196, 'R'), flatLane(200, 'T'), "BB",
                           flatLane(3, 'B') + "\xC3" + flatLane(196, 'B')});
    }
    LevelRecord level;
    RunnerState runner;
};

TEST_F(TrackFixture, AktcharReadsTheTileUnderTheRunner) {
    struct Case {
        float xpos;
        float zpos;
        int tile;
    };
    // Row r reads index r-1 of the lane, so row 4 is index 3. Row 0, or any row past the lane's
    // end, gives kNoTile.
    const std::vector<Case> cases = {
        {0.0f, 10.0f, 'G'},        // the start: row 4 of lane 4
        {0.0f, 9.49f, 'R'},        // row 3
        {-2.0f, 1459.4f, 'B'},     // row 148 of the 149-tile lane
        {-2.0f, 1469.4f, '5'},     // its last tile
        {-2.0f, 1469.5f, kNoTile}, // past its end
        {3.0f, 10.0f, 'T'},        // lane 5 (a boundary belongs to the left lane)
        {4.0f, -10.0f, 'B'},       // lane 6, row 2: its last tile
        {4.0f, 9.0f, kNoTile},     // lane 6, row 3: past its end
        {6.0f, 10.0f, 0xC3},       // a byte above 127 comes back unsigned
        {7.5f, 10.0f, '.'},        // beside the track
        {0.0f, -29.49f, 'R'},      // row 1
        {0.0f, -29.5f, kNoTile},   // before row 1
        {0.0f, -1e9f, kNoTile},
    };
    for (const auto& c : cases) {
        runner.xpos = c.xpos;
        runner.zpos = c.zpos;
        EXPECT_EQ(aktchar(level, runner), c.tile) << "xpos " << c.xpos << " zpos " << c.zpos;
    }
}

TEST_F(TrackFixture, BhoeheIsTheFloorHeightUnderTheRunner) {
    struct Case {
        float xpos;
        float zpos;
        float height;
    };
    // Past a lane's end the floor is kNoTile's 0, not a gap's -5. Only lane 0 beside the track
    // gives -5.
    const std::vector<Case> cases = {
        {-6.0f, 10.0f, 1}, {-4.0f, 10.0f, 2}, {-2.0f, 1469.4f, 5}, {-2.0f, 1469.5f, 0},
        {2.0f, 10.0f, 1},  {4.0f, 10.0f, 0},  {7.5f, 10.0f, -5},   {-8.0f, 10.0f, -5},
    };
    for (const auto& c : cases) {
        runner.xpos = c.xpos;
        runner.zpos = c.zpos;
        EXPECT_EQ(bhoehe(level, runner), c.height) << "xpos " << c.xpos << " zpos " << c.zpos;
    }
}

struct StepCase {
    std::string name;
    char lane5; // tile at row 4 of lane 5
    char lane3; // tile at row 4 of lane 3
    float xpos;
    float xspeed;
    float ypos;
    bool blocked;
    float xposAfter;
    int laneAfter;
};

TEST(Testx, SidewaysStepProbesBeyondTheNewPosition) {
    const std::vector<StepCase> cases = {
        {"into a block", '2', 'B', 0.6f, 0.5f, 0.0f, true, 0.6f, 4},
        {"into a tunnel on the floor", 'T', 'B', 0.6f, 0.5f, 0.0f, false, 1.1f, 5},
        {"into a tunnel in the air", 'T', 'B', 0.6f, 0.5f, 0.5f, true, 0.6f, 4},
        {"onto a tunnel's roof height", 'T', 'B', 0.6f, 0.5f, 1.0f, false, 1.1f, 5},
        {"over a block", '2', 'B', 0.6f, 0.5f, 2.0f, false, 1.1f, 5},
        {"probe on the boundary stays left", '2', 'B', 0.5f, 0.2f, 0.0f, false, 0.7f, 4},
        {"probe just past the boundary", '2', 'B', 0.5f, 0.21f, 0.0f, true, 0.5f, 4},
        {"leftwards into a block", 'B', '5', -0.6f, -0.5f, 4.0f, true, -0.6f, 4},
        {"leftwards level with its top", 'B', '5', -0.6f, -0.5f, 5.0f, false, -1.1f, 3},
        {"leftwards onto a gap", 'B', '.', -0.6f, -0.5f, 0.0f, false, -1.1f, 3},
        {"edge of the track, still on it", 'B', 'B', -6.4f, -0.5f, 0.0f, false, -6.9f, 1},
        {"off the edge of the track", 'B', 'B', -6.8f, -0.5f, 0.0f, false, -7.3f, 0},
        {"standing still on the floor", 'B', 'B', 0.0f, 0.0f, 0.0f, false, 0.0f, 4},
        {"standing still below the floor", 'B', 'B', 0.0f, 0.0f, -1.0f, true, 0.0f, 4},
    };
    for (const auto& c : cases) {
        LevelRecord level;
        // Eight rows of 'B' with zpos 10 at row 4, where lanes 3 and 5 get the case's tiles at
        // index 3.
        placeLanes(level, flatTrack(8, 'B'));
        level.lines[5][3] = c.lane5;
        level.lines[3][3] = c.lane3;
        RunnerState runner;
        runner.zpos = 10;
        runner.xpos = c.xpos;
        runner.xspeed = c.xspeed;
        runner.ypos = c.ypos;
        runner.zspeed = 2;
        runner.frametime = 0.5f;

        testx(level, runner);

        EXPECT_FLOAT_EQ(runner.xpos, c.xposAfter) << c.name;
        EXPECT_EQ(aktx(runner), c.laneAfter) << c.name;
        // A blocked step puts xpos back, stops the sideways speed and takes frametime × 0.1 off
        // zspeed: 2 - 0.5×0.1 = 1.95. A free step leaves both speeds alone.
        if (c.blocked) {
            EXPECT_EQ(runner.xpos, c.xpos) << c.name << ": a blocked step restores xpos";
            EXPECT_EQ(runner.xspeed, 0.0f) << c.name;
            EXPECT_EQ(runner.zspeed, static_cast<float>(2 - 0.5 * 0.1)) << c.name;
        } else {
            EXPECT_EQ(runner.xspeed, c.xspeed) << c.name;
            EXPECT_EQ(runner.zspeed, 2.0f) << c.name;
        }
    }
}

} // namespace
} // namespace tarvel
