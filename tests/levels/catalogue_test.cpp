/*
 * Tests the level catalogue: the built-in set's text and its split into entries, LevelLoader's
 * listing and loading, the checksum, and developer mode. Built-in entries are checked against a
 * hand-kept table of names, gravities, background images and lane lengths. CatalogueTest gives
 * each test a fresh temporary folder with an "app" program folder, a scripted platform, a console
 * and a record that starts as a sentinel, so a load that applies nothing leaves the sentinel
 * visible. Each load goes through reportLoad as the front end does, so the console shows what was
 * asked. Developer mode is chosen by the program name and ends the run by throwing ProcessExit,
 * which the tests catch.
 */
#include "levels/catalogue.h"

#include "frontend/screens/load_report.h"
#include "platform/scripted_platform.h"

#include "levels/sentinel_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace tarvel {
namespace {

namespace fs = std::filesystem;

// One row per built-in level, in set order; the lane lengths say how long each lane must be after
// the entry is applied.
struct BuiltinRow {
    std::string name;
    float grav;
    int bgimg;
    std::size_t length;                        // lane 0
    // Maps a lane index to its length where it differs from lane 0, e.g. Level 5 has 383 in lane 0
    // and 384 in lanes 1 to 7.
    std::map<std::size_t, std::size_t> others; // lanes of another length
};

const std::vector<BuiltinRow>& builtinTable() {
    static const std::vector<BuiltinRow> kRows = {
        {"Level 1", 0.05f, 2, 149, {}},
        {"Level 2", 0.05f, 2, 295, {}},
        {"Level 3", 0.05f, 1, 186, {}},
        {"Level 4", 0.05f, 1, 274, {}},
        {"Level 5",
         0.05f,
         1,
         383,
         {{1, 384}, {2, 384}, {3, 384}, {4, 384}, {5, 384}, {6, 384}, {7, 384}}},
        {"Bremsen nicht vergessen", 0.06f, 2, 83, {}},
        {"Ein Schnipsel", 0.07f, 2, 78, {}},
        {"Vorsicht Falle!", 0.05f, 1, 52, {}},
        {"Start nicht verschlafen...", 0.05f, 1, 52, {}},
        {"H\xC3\xBCpfen - was ist das?", 0.2f, 1, 53, {}},
        {"Total namenlos", 0.05f, 2, 231, {{6, 232}}},
        {"Langsam geht's einfacher", 0.05f, 2, 229, {}},
        {"Tja - Wie geht denn das?", 0.07f, 2, 185, {}},
        {"Feurig", 0.05f, 1, 135, {}},
        {"Sanfte \xC3\x9C"
         "berg\xC3\xA4nge",
         0.06f,
         2,
         86,
         {}},
        {"Simplicissimus", 0.05f, 1, 55, {}},
        {"Sprungkrafttraining", 0.2f, 1, 86, {}},
        {"Happy Hopping", 0.09f, 2, 77, {}},
        {"High Gravity", 0.1f, 2, 104, {}},
        {"Irrgarten", 0.2f, 1, 67, {}},
        {"Just another Level", 0.05f, 2, 174, {}},
        {"Long way to Heaven", 0.05f, 1, 142, {}},
        {"Low Gravity", 0.02f, 1, 214, {}},
        {"Low Gravity II", 0.01f, 1, 144, {}},
        {"Nicht ganz leicht", 0.05f, 1, 341, {}},
        {"Gemein", 0.05f, 1, 83, {}},
    };
    return kRows;
}

LevelRecord applied(std::string_view entry) {
    LevelRecord r;
    applyBuiltinLevel(r, entry);
    return r;
}

// at() throws on an index past the set, which fails the calling test.
LevelRecord builtinLevel(std::size_t index) {
    return applied(builtinLevelEntries(builtinLevelText()).at(index));
}

using fixtures::sentinelRecord;

// Compares only lanes, gravity and background image; the what text names the failing case.
void expectSameRecord(const LevelRecord& actual, const LevelRecord& expected,
                      const std::string& what = "") {
    EXPECT_EQ(actual.lines, expected.lines) << what;
    EXPECT_EQ(actual.grav, expected.grav) << what;
    EXPECT_EQ(actual.bgimg, expected.bgimg) << what;
}

TEST(BuiltinSet, EntriesHaveTheNamesValuesAndLengthsOfTheTable) {
    const auto entries = builtinLevelEntries(builtinLevelText());
    ASSERT_EQ(entries.size(), builtinTable().size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const BuiltinRow& row = builtinTable()[i];
        const LevelRecord r = applied(entries[i]);
        EXPECT_TRUE(entries[i].starts_with("Nam=" + row.name + "$")) << row.name;
        // Compared exactly: applying an entry must give the same float as the table's literal.
        EXPECT_EQ(r.grav, row.grav) << row.name;
        EXPECT_EQ(r.bgimg, row.bgimg) << row.name;
        // Lanes without an entry in others must have lane 0's length.
        for (std::size_t k = 0; k < 8; ++k) {
            const auto other = row.others.find(k);
            const std::size_t expected = other == row.others.end() ? row.length : other->second;
            EXPECT_EQ(r.lines[k].size(), expected) << row.name << " lane " << k;
            EXPECT_EQ(r.lines[k].find_first_not_of(".123456789TBGRbgrO<>"), std::string::npos)
                << row.name << " lane " << k;
        }
        EXPECT_EQ(r.lines[0], std::string(row.length, '.')) << row.name;
        // The runner starts on row 4 of lane 4: it must not start over a gap or deadly floor.
        EXPECT_EQ(std::string(".r ").find(r.lines[4].at(3)), std::string::npos) << row.name;
    }
}

TEST(BuiltinSet, TheSetEndsWithTheDollarLine) {
    const std::string_view text = builtinLevelText();
    EXPECT_TRUE(text.ends_with("$\n$\n"));
    // 26 entry lines plus the closing "$" line give 27 newlines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 27);
}

TEST(BuiltinSet, VorsichtFalleIsExactlyAsDesigned) {
    const std::vector<std::string> lanes = {
        "....................................................",
        "....................................................",
        "................................11111...............",
        ".........11111111......TTTTTT...1TTTT...............",
        "RRRRRRRRRTTTTTTTTRRRRRRTTT1TTRRRTTTTT..BB...BB...BBB",
        ".........11111111......TTTTTT...1TTTT...............",
        "................................11111...............",
        "....................................................",
    };
    // Grav=5 in the text applies as gravity 0.05, matching the table's row.
    std::string expected = "Nam=Vorsicht Falle!$BgImg=1$Grav=5$";
    for (std::size_t k = 0; k < lanes.size(); ++k) {
        expected += "Line" + std::to_string(k) + "=" + lanes[k] + "$";
    }
    // 20 + 8 + 7 header bytes plus 8 lanes of 6 + 52 + 1 bytes give 35 + 472 = 507.
    ASSERT_EQ(expected.size(), 507u);
    EXPECT_EQ(builtinLevelEntries(builtinLevelText()).at(7), expected);
}

TEST(BuiltinSet, EntriesAreLinesUpToTheDollarLine) {
    struct Case {
        std::string text;
        std::vector<std::string_view> entries;
    };
    // Entries end at a line that is only "$"; "\r\n" is cut like "\n", a missing last newline is
    // fine, an empty line is an empty entry, "$$" is no end line, and text after the end line is
    // dropped.
    const std::vector<Case> cases = {
        {"A$\nB$\n$\nC$\n", {"A$", "B$"}}, {"A$\r\nB$\r\n$\r\nC$\r\n", {"A$", "B$"}},
        {"A$\nB$", {"A$", "B$"}},          {"A$\nB$\n", {"A$", "B$"}},
        {"A$\n\nB$\n$", {"A$", "", "B$"}}, {"$\nA$\n", {}},
        {"$$\nA$\n$", {"$$", "A$"}},       {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(builtinLevelEntries(c.text), c.entries) << c.text;
    }
}

class CatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tarvel-levels-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the string's buffer is written and then holds a
        // new, unique folder.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        app = root / "app";
        fs::create_directories(app);
    }
    void TearDown() override { fs::remove_all(root); }

    static void writeFile(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // The default name is not a developer name, so loads here never end the process.
    LevelLoader loader(std::string_view programName = "/opt/tarvel/tarvel") {
        return LevelLoader(level, programName, app);
    }
    // A load as the front end makes it: what the loader did is told at once.
    void load(LevelLoader& levels, const std::string& titl) {
        reportLoad(levels.loadlevel(titl), console, platform);
    }

    fs::path root;
    fs::path app;
    ScriptedPlatform platform;
    // Starts as a sentinel, so a load that applies nothing is seen as an unchanged record.
    LevelRecord level = sentinelRecord();
    ConsoleState console;
};

std::vector<std::string> tableNames() {
    std::vector<std::string> names;
    for (const auto& row : builtinTable()) {
        names.push_back(row.name);
    }
    return names;
}

TEST_F(CatalogueTest, BuildWithoutFilesListsTheBuiltinsAndLeavesTheLastOneLoaded) {
    LevelLoader levels = loader();
    // An empty name builds the catalogue and applies every entry in order, so the record ends as
    // the last entry, "Gemein".
    load(levels, "");
    EXPECT_EQ(levels.levelnames(), tableNames());
    EXPECT_EQ(levels.levelcount(), 26);
    expectSameRecord(level, builtinLevel(25));
    EXPECT_EQ(level.grav, static_cast<float>(0.05));
    EXPECT_EQ(level.bgimg, 1);
    EXPECT_EQ(console.consolelines, ConsoleState{}.consolelines) << "a build logs nothing";

    load(levels, ""); // a second build starts afresh
    EXPECT_EQ(levels.levelcount(), 26);
}

TEST_F(CatalogueTest, LoadByNameAppliesOnlyTheExactNameAndLogsIt) {
    struct Case {
        std::string titl;
        int entry; // -1: no built-in level has this name
    };
    // Only an exact name loads: other case, a trailing space, a prefix, the item's "Nam=" or "$"
    // wrapping, or a command-like text apply nothing.
    const std::vector<Case> cases = {
        {"Low Gravity", 22}, {"Low Gravity II", 23}, {"Level 1", 0}, {"Gemein", 25},
        {"level 1", -1},     {"Low Gravity ", -1},   {"Low", -1},    {"Nam=Level 1", -1},
        {"Level 1$", -1},    {"/config", -1},
    };
    for (const auto& c : cases) {
        level = sentinelRecord();
        LevelLoader levels = loader();
        load(levels, c.titl);
        expectSameRecord(level, c.entry < 0 ? sentinelRecord() : builtinLevel(c.entry), c.titl);
        EXPECT_EQ(console.consolelines[4], c.titl);
        EXPECT_EQ(console.consolelines[5], ">_");
    }
}

TEST_F(CatalogueTest, LookupUsesOnlyTheFirstItemAndAppliesEveryMatch) {
    // Worked: listing takes every Nam item (A, B, C, D, A), a build applies all four entries so
    // gravity ends 0.03 from C's entry and bgimg 9 from the second A. Lookup matches only an
    // entry's first item, so B (Grav first) and D (second Nam) are never found, and Dahinter lies
    // past the end line.
    const std::string set = "Nam=A$Grav=1$\n"
                            "Grav=2$Nam=B$\n"
                            "Nam=C$Nam=D$Grav=3$\n"
                            "Nam=A$BgImg=9$\n"
                            "$\n"
                            "Nam=Dahinter$Grav=4$\n";
    LevelLoader levels = loader();
    levels.builtins = set;

    load(levels, "");
    EXPECT_EQ(levels.levelnames(), (std::vector<std::string>{"A", "B", "C", "D", "A"}));
    EXPECT_EQ(level.grav, static_cast<float>(0.03));
    EXPECT_EQ(level.bgimg, 9);

    for (const std::string titl : {"B", "D", "Dahinter"}) {
        level = sentinelRecord();
        load(levels, titl);
        expectSameRecord(level, sentinelRecord(), titl);
    }
    level = sentinelRecord();
    // Both entries named A apply in order: gravity 0.01 from the first, bgimg 9 from the second,
    // lanes untouched.
    load(levels, "A");
    EXPECT_EQ(level.grav, static_cast<float>(0.01));
    EXPECT_EQ(level.bgimg, 9);
    EXPECT_EQ(level.lines, sentinelRecord().lines);
}

TEST_F(CatalogueTest, AFileOfABuiltinNameIsListedTwiceAndAppliedAfterIt) {
    // The file becomes entry 26 after the 26 built-ins; loading either "Feurig" entry applies
    // built-in 13 and then the file, giving gravity 0.09 and lane 2 "XYZ".
    writeFile(app / "Feurig.tvl", "Grav=9\r\nLine2=XYZ\r\n");
    LevelLoader levels = loader();
    load(levels, "");
    ASSERT_EQ(levels.levelcount(), 27);
    EXPECT_EQ(levels.levelnames()[13], "Feurig");
    EXPECT_EQ(levels.levelnames()[26], "Feurig");

    for (const int index : {13, 26}) {
        level = sentinelRecord();
        load(levels, levels.levelnames()[static_cast<std::size_t>(index)]);
        LevelRecord expected = builtinLevel(13);
        expected.grav = static_cast<float>(0.09);
        expected.lines[2] = "XYZ";
        expectSameRecord(level, expected, "entry " + std::to_string(index));
    }
}

TEST_F(CatalogueTest, AFileSetsBgimgToOneBeforeItsItems) {
    writeFile(app / "Level 1.tvl", "Line1=GG\r\n");
    writeFile(app / "Eigenes.tvl", "Line1=RR\r\nBgImg=2\r\n");
    LevelLoader levels = loader();

    // The file has no BgImg, so the 1 set before its items overwrites the built-in's 2.
    load(levels, "Level 1"); // built in with BgImg=2
    LevelRecord expected = builtinLevel(0);
    expected.bgimg = 1;
    expected.lines[1] = "GG";
    expectSameRecord(level, expected, "Level 1");

    level = sentinelRecord();
    // BgImg=2 in the file comes after the reset to 1 and wins.
    load(levels, "Eigenes");
    expected = sentinelRecord();
    expected.bgimg = 2;
    expected.lines[1] = "RR";
    expectSameRecord(level, expected, "Eigenes");
}

TEST_F(CatalogueTest, AGravityOnlyFileAfterABuildKeepsTheLanesOfTheLastBuiltin) {
    writeFile(app / "Nur Schwerkraft.tvl", "Nam=Anders\r\nGrav=9\r\n");
    LevelLoader levels = loader();
    load(levels, "");
    EXPECT_EQ(levels.levelnames().back(), "Nur Schwerkraft");

    load(levels, "Nur Schwerkraft");
    // After the build the record holds Gemein's lanes; the file changes only gravity and bgimg, so
    // those lanes stay.
    LevelRecord expected = builtinLevel(25);
    expected.grav = static_cast<float>(0.09);
    expected.bgimg = 1;
    expectSameRecord(level, expected);

    level = sentinelRecord();
    // The catalogue name comes from the file name, so the file's Nam line is neither listed nor
    // found.
    load(levels, "Anders");
    expectSameRecord(level, sentinelRecord(), "a name line in a file names nothing");
}

TEST_F(CatalogueTest, HiddenFilesFoldersAndOtherExtensionsAreNotLevels) {
    // A file called only ".tvl" is hidden here, so the catalogue never gets an empty name.
    writeFile(app / ".tvl", "Grav=9\r\n");
    writeFile(app / ".versteckt.tvl", "Grav=9\r\n");
    writeFile(app / "liesmich.txt", "Grav=9\r\n");
    // The extension match is case-sensitive: ".TVL" is not a level.
    writeFile(app / "Gross.TVL", "Grav=9\r\n");
    // A folder named like a level file is not listed, nor is the file inside it.
    writeFile(app / "Ordner.tvl" / "innen.tvl", "Grav=9\r\n");
    LevelLoader levels = loader();
    load(levels, "");
    EXPECT_EQ(levels.levelnames(), tableNames());

    for (const std::string titl : {"Ordner", "Gross", ".versteckt"}) {
        level = sentinelRecord();
        load(levels, titl);
        expectSameRecord(level, sentinelRecord(), titl);
    }
}

TEST_F(CatalogueTest, MoreThanSeventyFiveFilesAreAllListedInNameOrder) {
    // The files are written in reverse so that the name-ordered listing is the loader's own sort.
    for (int i = 79; i >= 0; --i) {
        writeFile(app / ("Datei " + std::to_string(100 + i) + ".tvl"), "Grav=1\r\n");
    }
    LevelLoader levels = loader();
    load(levels, "");
    // 26 built-ins plus 80 files.
    ASSERT_EQ(levels.levelcount(), 106);
    EXPECT_EQ(levels.levelnames()[25], "Gemein");
    EXPECT_EQ(levels.levelnames()[26], "Datei 100");
    EXPECT_EQ(levels.levelnames()[105], "Datei 179");
}

TEST_F(CatalogueTest, NamesThatAreNoPlainFileNamesOpenNoFile) {
    writeFile(root / "geheim.tvl", "Grav=9\r\n");
    writeFile(app / "unter" / "innen.tvl", "Grav=9\r\n");
    writeFile(app / "Feurig.tvl", "Grav=9\r\n");
    // Path parts, wildcards, "." and "..", a NUL byte followed by more text, and an absolute path
    // must each load nothing, even where such a name could reach a file.
    const std::vector<std::string> names = {
        "../geheim",
        "unter/innen",
        "*",
        "Feuri?",
        ".",
        "..",
        std::string("Feurig\0x", 8),
        fs::absolute(root / "geheim").string(),
    };
    for (const auto& titl : names) {
        level = sentinelRecord();
        LevelLoader levels = loader();
        load(levels, titl);
        expectSameRecord(level, sentinelRecord(), titl);
        // The console still shows the name as given.
        EXPECT_EQ(console.consolelines[4], titl);
    }
}

TEST_F(CatalogueTest, AnUnreadableFileLeavesTheRecordToTheBuiltinStep) {
    // Listed as a regular file, but every read of it fails.
    std::error_code ec;
    // /proc/self/mem counts as a regular file but its reads fail; the symlink gives the listing a
    // file it cannot read.
    fs::create_symlink("/proc/self/mem", app / "Level 1.tvl", ec);
    if (ec || !fs::is_regular_file(app / "Level 1.tvl")) {
        GTEST_SKIP() << "no /proc/self/mem to stand in for an unreadable file";
    }
    LevelLoader levels = loader();
    load(levels, "");
    EXPECT_EQ(levels.levelnames().back(), "Level 1");

    level = sentinelRecord();
    load(levels, "Level 1");
    expectSameRecord(level, builtinLevel(0)); // bgimg stays 2: the file step did nothing
    EXPECT_EQ(console.consolelines[4], "Level 1");
}

TEST_F(CatalogueTest, FurtherFoldersAreListedAfterTheProgramFolderEachNameOnce) {
    writeFile(app / "Feurig.tvl", "Grav=9\r\n");
    writeFile(root / "mehr" / "Feurig.tvl", "Grav=3\r\n");
    writeFile(root / "mehr" / "Zusatz.tvl", "Line1=ZZ\r\n");
    LevelLoader levels = loader();
    // The missing folder "fehlt" is skipped without failing the build.
    levels.moreLevelFolders = {root / "mehr", root / "fehlt"};
    load(levels, "");
    const std::vector<std::string> files(levels.levelnames().begin() + 26,
                                         levels.levelnames().end());
    // The user's copy of "Feurig" could never be played: the program folder's is the entry.
    EXPECT_EQ(files, (std::vector<std::string>{"Feurig", "Zusatz"}));

    load(levels, "Feurig");
    // Gravity 9 hundredths comes from the program folder's file, not the 3 in "mehr".
    EXPECT_EQ(level.grav, static_cast<float>(0.09)) << "the program folder comes first";
    load(levels, "Zusatz");
    EXPECT_EQ(level.lines[1], "ZZ");
}

struct ChecksumCase {
    std::string name;
    LevelRecord level;
    std::int32_t expected;
};

// Fills only lane 0, gravity and bgimg; the other lanes stay as a default LevelRecord has them.
LevelRecord lanesOf(std::string lane0, float grav, std::uint8_t bgimg) {
    LevelRecord r;
    r.lines[0] = std::move(lane0);
    r.grav = grav;
    r.bgimg = bgimg;
    return r;
}

TEST(Checksum, HandComputedValues) {
    LevelRecord sixAndSeven = lanesOf("AB", static_cast<float>(0.05), 2);
    sixAndSeven.lines[6] = "lane six does not count";
    sixAndSeven.lines[7] = "nor does seven";
    LevelRecord laneFive = lanesOf("", 0.0f, 0);
    laneFive.lines[5] = "A";
    // Each case's expected value is worked by hand; the notes above cases give the sums.
    const std::vector<ChecksumCase> cases = {
        {"all empty", lanesOf("", 0.0f, 0), 0},
        {"start value only", lanesOf("", static_cast<float>(0.05), 1), 51},
        // 2 + (50 + 2), then + 65 x 1, then + 66 x 2
        {"two tiles", lanesOf("AB", static_cast<float>(0.05), 2), 251},
        {"lanes 6 and 7", sixAndSeven, 251},
        // length 1, then + 65 x 1
        {"lane 5 counts", laneFive, 66},
        // weights 1..126, 0, 1, 2, 3 on 255: 130 + 255 x 8007 = 2041915, mod 999983
        {"position and sum moduli", lanesOf(std::string(130, '\xFF'), 0.0f, 0), 41949},
        // 1 - 1000, then + 65 x 1: a negative gravity makes the start value negative, and the
        // remainder keeps the sign
        {"negative", lanesOf("A", -1.0f, 0), -934},
        // a start value clamped to the 32-bit limit still sums without overflow
        {"absurd gravity", lanesOf("A", -1e30f, 0), -520082},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checksum(c.level), c.expected) << c.name;
    }
}

TEST(Checksum, BuiltinLevelValuesAreStable) {
    // The value the developer mode hands out for this level; a change of the checksum rules or
    // of the level shows here.
    EXPECT_EQ(checksum(builtinLevel(7)), 436685) << "Vorsicht Falle!";
}

TEST(DeveloperMode, RecognisedByTheProgramNameWithoutExtension) {
    // The name counts only when its last path part, with one extension cut off, equals the marker
    // exactly: case matters, a folder of that name does not count, and two extensions are not cut.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"__TALLYVAL__", true},
        {"/usr/games/__TALLYVAL__", true},
        {"./__TALLYVAL__.exe", true},
        {"__tallyval__", false},
        {"__TALLYVAL__x", false},
        {"/opt/__TALLYVAL__/tarvel", false},
        {"tarvel", false},
        {"", false},
        {"__TALLYVAL__.x.y", false},
    };
    for (const auto& [argv0, expected] : cases) {
        EXPECT_EQ(isDeveloperProgramName(argv0), expected) << argv0;
    }
}

TEST_F(CatalogueTest, DeveloperModeHandsOutTheChecksumAndEnds) {
    platform.clipboard = "vorher";
    LevelLoader levels = loader("/opt/tarvel/__TALLYVAL__");
    ASSERT_TRUE(levels.developerMode());

    // The checksum is printed to stdout, so stdout is captured around the load.
    testing::internal::CaptureStdout();
    try {
        load(levels, "Vorsicht Falle!");
        ADD_FAILURE() << "the program should have ended";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 0);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string text = std::to_string(checksum(builtinLevel(7)));
    EXPECT_EQ(platform.clipboard, text);
    EXPECT_EQ(out, text + "\n");
    // The level was applied before the exit, so the record holds it.
    expectSameRecord(level, builtinLevel(7));
    // loadlevel throws before reportLoad runs, so the console keeps its start state.
    EXPECT_EQ(console.consolelines, ConsoleState{}.consolelines) << "no console step";
}

TEST_F(CatalogueTest, DeveloperModeEndsAtTheCatalogueBuildToo) {
    struct Case {
        std::string name;
        std::string set;
        std::string clipboard;
    };
    // A build hands out the checksum of the last entry applied: all-empty lanes give 0, and
    // Grav=-100 is gravity -1.0, giving the same -934 as the "negative" checksum case.
    const std::vector<Case> cases = {
        {"empty lanes", "Nam=Leer$Grav=0$BgImg=0$Line0=$Line1=$Line2=$Line3=$Line4=$Line5=$\n$\n",
         "0"},
        {"negative", "Nam=Minus$Grav=-100$BgImg=0$Line0=A$Line1=$Line2=$Line3=$Line4=$Line5=$\n$",
         "-934"},
    };
    for (const auto& c : cases) {
        LevelLoader levels = loader("__TALLYVAL__");
        levels.builtins = c.set;
        testing::internal::CaptureStdout();
        EXPECT_THROW(load(levels, ""), ProcessExit) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.clipboard + "\n") << c.name;
        EXPECT_EQ(platform.clipboard, c.clipboard) << c.name;
    }
}

TEST_F(CatalogueTest, OutsideDeveloperModeTheClipboardIsLeftAlone) {
    platform.clipboard = "vorher";
    LevelLoader levels = loader("/opt/tarvel/tarvel");
    load(levels, "");
    // Neither a build nor a load by name touches the clipboard.
    load(levels, "Gemein");
    EXPECT_EQ(platform.clipboard, "vorher");
}

} // namespace
} // namespace tarvel
