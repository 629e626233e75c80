// The level the proof plays and the copies F5 and F6 hand to the game.

#include "editor/model/level_file.h"
#include "editor/played_level.h"
#include "levels/catalogue.h"

#include <gtest/gtest.h>

namespace tarvel::editor {
namespace {

LevelContent level(std::array<std::string, kLanes> lanes) {
    LevelContent content;
    content.name = "Probe";
    content.grav = 7;
    content.bgimg = 2;
    content.lanes = std::move(lanes);
    return content;
}

TEST(PlayedLevel, TheProofPlaysWhatTheGameLoadsFromTheSavedFile) {
    const LevelContent content =
        level({"....", "GGGG", "GBGG", "G1GG", "GG.G", "G<GG", "Gg G", "GGGr"});
    const LevelRecord record = playedRecord(content);
    for (int lane = 0; lane < kLanes; ++lane) {
        EXPECT_EQ(record.lines[lane], content.lanes[lane]) << lane;
    }
    EXPECT_FLOAT_EQ(record.grav, 0.07f);
    EXPECT_EQ(record.bgimg, 2);

    // And a built-in level opened as a template plays as the game's own.
    const std::optional<LevelFile> builtin = openTemplate("Level 1");
    ASSERT_TRUE(builtin);
    LevelRecord game;
    applyBuiltinLevel(game, builtinLevelEntries(builtinLevelText()).front());
    const LevelRecord played = playedRecord(builtin->content);
    EXPECT_EQ(played.lines, game.lines);
    EXPECT_EQ(played.grav, game.grav);
    EXPECT_EQ(played.bgimg, game.bgimg);
}

TEST(PlayedLevel, TestCopiesStartWhereAskedOnFloorAndSayTheyAreTests) {
    // Lane 4 (the runner's start lane) has a gap at row 2.
    const LevelContent content =
        level({".....", "GGGGG", "GGGGG", "GGGGG", "GG.GG", "GGGGG", "GGGGG", "GGGGG"});
    struct Case {
        int fromRow;
        std::string name;
        std::string lane4;
        std::string lane1;
    };
    for (const Case& c : {Case{0, "Probe (Test)", "GG.GG", "GGGGG"},
                          Case{1, "Probe (Test ab Reihe 2)", "G.GG", "GGGG"},
                          // The start lands on the gap: it is given floor.
                          Case{2, "Probe (Test ab Reihe 3)", "GGG", "GGG"},
                          Case{4, "Probe (Test ab Reihe 5)", "G", "G"}}) {
        SCOPED_TRACE(c.fromRow);
        const LevelContent copy = testCopy(content, c.fromRow);
        EXPECT_EQ(copy.name, c.name);
        EXPECT_EQ(copy.lanes[kStartLane], c.lane4);
        EXPECT_EQ(copy.lanes[1], c.lane1);
        EXPECT_EQ(copy.grav, content.grav);
    }
    EXPECT_EQ(testName("", 0), "Level (Test)");
}

} // namespace
} // namespace tarvel::editor
