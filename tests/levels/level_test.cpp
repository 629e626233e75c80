/*
 * Tests how level text items change a LevelRecord. applyLevelItem takes one Key=value item,
 * applyBuiltinLevel splits a built-in string at '$', and applyLevelFile splits file bytes into
 * lines. Every test starts from sentinelRecord(), so any field an item writes shows up against the
 * sentinel values.
 */
#include "levels/level.h"

#include "levels/sentinel_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvel {
namespace {

using fixtures::sentinelRecord;

// Compares the three fields separately, so a failure names the field that differs.
void expectSameRecord(const LevelRecord& actual, const LevelRecord& expected) {
    EXPECT_EQ(actual.lines, expected.lines);
    EXPECT_EQ(actual.grav, expected.grav);
    EXPECT_EQ(actual.bgimg, expected.bgimg);
}

struct GravCase {
    std::string item;
    float grav;
};

// Gravity is the value's leading number divided by 100. Blanks before the number are skipped,
// trailing text is ignored, no number gives 0, and an exponent counts, so "2.5e1" reads 25 and
// gives 0.25. The expected values are narrowed from double so they match the record's float
// exactly.
TEST(LevelItem, GravReadsTheLeadingNumberInHundredths) {
    const std::vector<GravCase> cases = {
        {"Grav=5", static_cast<float>(0.05)},
        {"Grav=20", static_cast<float>(0.2)},
        {"Grav=", 0.0f},
        {"Grav=abc", 0.0f},
        {"Grav=5abc", static_cast<float>(0.05)},
        {"Grav=  7", static_cast<float>(0.07)},
        {"Grav=-2", static_cast<float>(-0.02)},
        {"Grav=2.5e1", static_cast<float>(0.25)},
        {"Grav=1.5", static_cast<float>(0.015)},
    };
    for (const auto& c : cases) {
        LevelRecord r = sentinelRecord();
        applyLevelItem(r, c.item);
        EXPECT_EQ(r.grav, c.grav) << c.item;
        // A Grav item must leave the background at its sentinel 7.
        EXPECT_EQ(r.bgimg, 7) << c.item;
    }
}

struct BgImgCase {
    std::string item;
    int bgimg;
};

// Ties round to the even neighbour (2.5→2, 3.5→4, -0.5→0), and the result is then clamped to
// 0..255. So 255.5 rounds to the even 256 and is clamped to 255, and 1e30 clamps the same way. A
// missing value or leading junk gives 0.
TEST(LevelItem, BgImgRoundsHalfToEvenAndClampsToAByte) {
    const std::vector<BgImgCase> cases = {
        {"BgImg=2", 2},     {"BgImg=2.5", 2},    {"BgImg=1.5", 2},     {"BgImg=3.5", 4},
        {"BgImg=0.5", 0},   {"BgImg=2.51", 3},   {"BgImg=", 0},        {"BgImg=x1", 0},
        {"BgImg=1x", 1},    {"BgImg=255", 255},  {"BgImg=255.5", 255}, {"BgImg=256", 255},
        {"BgImg=300", 255}, {"BgImg=1e30", 255}, {"BgImg=-1", 0},      {"BgImg=-0.5", 0},
    };
    for (const auto& c : cases) {
        LevelRecord r = sentinelRecord();
        applyLevelItem(r, c.item);
        EXPECT_EQ(r.bgimg, c.bgimg) << c.item;
        EXPECT_EQ(r.grav, 0.75f) << c.item;
    }
}

// Everything after the first '=' is the lane, byte for byte: further '=' signs, trailing blanks
// and UTF-8 bytes all stay, and an empty value empties the lane. Lanes no item names keep their
// sentinel text.
TEST(LevelItem, LaneValuesAreStoredExactly) {
    LevelRecord r = sentinelRecord();
    applyLevelItem(r, "Line0=....");
    applyLevelItem(r, "Line1=a=b=");
    applyLevelItem(r, "Line2=GG  ");
    applyLevelItem(r, "Line3=");
    applyLevelItem(r, "Line7=\xC3\xBC"
                      "B");
    EXPECT_EQ(r.lines[0], "....");
    EXPECT_EQ(r.lines[1], "a=b=");
    EXPECT_EQ(r.lines[2], "GG  ");
    EXPECT_EQ(r.lines[3], "");
    EXPECT_EQ(r.lines[7], "\xC3\xBC"
                          "B");
    EXPECT_EQ(r.lines[4], "lane4");
}

// Keys match case-sensitively and only at the item's very start. A Line key takes exactly one
// digit from 0 to 7, and the name item changes nothing.
TEST(LevelItem, UnknownKeysAndTheNameChangeNothing) {
    const std::vector<std::string> items = {
        "Nam=Level 1", "Nam=Grav=5", "grav=5",  "GRAV=5",   "bgimg=2",  "line1=GG",
        "Line8=GG",    "Line9=GG",   "Line=GG", "Line01=G", "Line-1=G", " Grav=5",
        "Grav 5",      "Grav",       "",        "=",        "=Grav=5",  "Lane1=GG",
    };
    for (const auto& item : items) {
        LevelRecord r = sentinelRecord();
        applyLevelItem(r, item);
        expectSameRecord(r, sentinelRecord());
    }
}

// Items apply in order, so the last Grav and the last Line1 win.
TEST(LevelItem, ALaterItemOverwritesAnEarlierOne) {
    LevelRecord r = sentinelRecord();
    applyBuiltinLevel(r, "Nam=X$Grav=5$Line1=AA$Grav=7$Line1=BB$");
    EXPECT_EQ(r.grav, static_cast<float>(0.07));
    EXPECT_EQ(r.lines[1], "BB");
}

TEST(BuiltinLevel, OnlyTheNamedFieldsChange) {
    LevelRecord r = sentinelRecord();
    applyBuiltinLevel(r, "Nam=Nur Schwerkraft$Grav=9$");
    LevelRecord expected = sentinelRecord();
    expected.grav = static_cast<float>(0.09);
    expectSameRecord(r, expected);
}

// Empty items between two '$' are skipped, and an '=' inside a value stays part of it.
TEST(BuiltinLevel, EveryDollarEndsAnItem) {
    LevelRecord r = sentinelRecord();
    applyBuiltinLevel(r, "Nam=A=B$BgImg=2$$Line1=x=y$Line2=  $Grav=3");
    LevelRecord expected = sentinelRecord();
    expected.bgimg = 2;
    expected.lines[1] = "x=y";
    expected.lines[2] = "  ";
    expected.grav = static_cast<float>(0.03); // a last item without its "$" still counts
    expectSameRecord(r, expected);
}

struct FileCase {
    std::string name;
    std::string bytes;
    std::string lane1;
    float grav;
};

// A file line ends at LF, with an optional CR before it. A CR at the very end of the file is
// dropped too, while a CR anywhere else stays in the value. In a file, '$' is plain text and a Nam
// line is ignored.
TEST(LevelFile, LinesEndAtCrLfOrLf) {
    const std::vector<FileCase> cases = {
        {"crlf", "Grav=3\r\nLine1=GG\r\n", "GG", static_cast<float>(0.03)},
        {"lf", "Grav=3\nLine1=GG\n", "GG", static_cast<float>(0.03)},
        {"mixed", "Line1=GG\nGrav=3\r\n", "GG", static_cast<float>(0.03)},
        {"last line without break", "Grav=3\r\nLine1=GG", "GG", static_cast<float>(0.03)},
        {"last line ends in CR", "Grav=3\r\nLine1=GG\r", "GG", static_cast<float>(0.03)},
        {"lone CR inside a line", "Line1=G\rG\r\nGrav=3", "G\rG", static_cast<float>(0.03)},
        {"trailing blanks", "Line1=GG  \r\n", "GG  ", 0.75f},
        {"empty lines", "\r\n\nGrav=3\r\n\r\n", "lane1", static_cast<float>(0.03)},
        {"name line ignored", "Nam=Anders\r\nLine1=GG\r\n", "GG", 0.75f},
        {"dollar is no separator", "Line1=GG$Grav=3\r\n", "GG$Grav=3", 0.75f},
        {"empty file", "", "lane1", 0.75f},
    };
    for (const auto& c : cases) {
        LevelRecord r = sentinelRecord();
        applyLevelFile(r, c.bytes);
        EXPECT_EQ(r.lines[1], c.lane1) << c.name;
        EXPECT_EQ(r.grav, c.grav) << c.name;
        EXPECT_EQ(r.bgimg, 7) << c.name;
        EXPECT_EQ(r.lines[0], "lane0") << c.name;
    }
}

} // namespace
} // namespace tarvel
