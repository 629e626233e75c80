/*
 * Checks the round trip between a level record and its typed level code: levelCode writes the code
 * for a name and a record, and readLevelCode turns typed text back into the level or an error
 * message. codeLetters and readCodeLetters cover the letter layer underneath. The fixtures come
 * from the game's own loader and from random lanes whose seed is their row count, so every run
 * sees the same levels. Reading is tested for what it forgives (case, blanks, dashes, look-alike
 * letters) and for what it refuses, each refusal with its exact message. Writing is tested for the
 * levels it cannot encode.
 */
#include "levels/level_code.h"

#include "common/numeric.h"
#include "levels/catalogue.h"
#include "levels/code_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tarvel {
namespace {

// The built-in levels as the game loads them by name.
std::vector<CodedLevel> builtinLevels() {
    LevelRecord catalogue;
    LevelLoader names(catalogue, "tarvel", {});
    // The loader must run once before levelnames() lists the built-in names. Each name is then
    // loaded into its own fresh record, so no field carries over from the level before.
    names.loadlevel("");
    std::vector<CodedLevel> levels;
    for (const std::string& name : names.levelnames()) {
        CodedLevel level{name, {}};
        LevelLoader(level.record, "tarvel", {}).loadlevel(name);
        levels.push_back(level);
    }
    return levels;
}

// A level of `rows` rows drawn from the game's tiles at random, as a long user level is.
LevelRecord randomLevel(std::size_t rows, unsigned seed) {
    // With a fixed seed, mt19937 gives the same sequence on every run, so a failing case can be
    // replayed.
    static const std::string kTiles = ".123456789TBGRgbrO<>";
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, kTiles.size() - 1);
    LevelRecord record;
    // Lane 0 must not be empty, or writing refuses the level for having no track, so it gets one
    // '.' per row.
    record.lines[0] = std::string(rows, '.');
    for (std::size_t k = 1; k < record.lines.size(); ++k) {
        for (std::size_t row = 0; row < rows; ++row) {
            record.lines[k] += kTiles[pick(random)];
        }
    }
    record.grav = 0.05f;
    record.bgimg = 1;
    return record;
}

// Uses EXPECT rather than ASSERT, so a writing error is reported but the caller carries on with
// whatever code came back.
std::string codeOf(const std::string& name, const LevelRecord& record) {
    const LevelCodeWriting writing = levelCode(name, record);
    EXPECT_EQ(writing.error, "");
    return writing.code;
}

TEST(LevelCodeTest, EveryBuiltinLevelComesBackWholeFromItsCode) {
    const std::vector<CodedLevel> levels = builtinLevels();
    // Pins the count, so a lost or added built-in level fails here instead of silently changing
    // how many levels the loop checks.
    ASSERT_EQ(levels.size(), 26u);
    for (const CodedLevel& level : levels) {
        const std::string code = codeOf(level.name, level.record);
        const LevelCodeReading back = readLevelCode(code);
        ASSERT_TRUE(back.level) << level.name << ": " << back.error;
        EXPECT_EQ(*back.level, level) << level.name;
        // Short enough to post: far below the level's own text.
        EXPECT_LT(code.size(), codeLevelBody(level.name, level.record).size()) << level.name;
    }
}

TEST(LevelCodeTest, LongUserLevelsWithUnusualFieldsComeBackWhole) {
    struct Case {
        std::string name;
        std::size_t rows;
        float grav;
        std::uint8_t bgimg;
        std::string expectedName;
    };
    // The name rules, case by case: '/' and a tab become '_', and an empty name becomes "Level".
    // Names are cut to 64 bytes without splitting a character: 70 'x' plus 'ä' keeps 64 'x', while
    // 63 'x' plus the two UTF-8 bytes of 'ä' would make 65, so the whole 'ä' goes and 63 'x'
    // remain.
    const std::vector<Case> cases = {
        {"Über Höhen", 3000, single(1234.5 / 100.0), 2, "Über Höhen"},
        {"schwer/leicht", 20000, single(-7.0 / 100.0), 0, "schwer_leicht"},
        {"tab\there", 500, single(0.001 / 100.0), 255, "tab_here"},
        {"", 100, 0.05f, 1, "Level"},
        {std::string(70, 'x') + "ä", 60, 0.05f, 1, std::string(64, 'x')},
        {std::string(63, 'x') + "ä", 60, 0.05f, 1, std::string(63, 'x')},
    };
    for (const Case& c : cases) {
        LevelRecord record = randomLevel(c.rows, static_cast<unsigned>(c.rows));
        record.grav = c.grav;
        record.bgimg = c.bgimg;
        record.lines[7].resize(c.rows / 2); // lanes of their own length stay so
        // An empty lane 1 and a half-length lane 7 must come back with exactly those lengths.
        record.lines[1].clear();
        // For 100 rows the odd bytes land at lane 5 index 33, lane 2 index 25 and lane 6 index 20,
        // all inside their lanes.
        record.lines[5][c.rows / 3] = '\r'; // bytes a file's line holds, though no tile's
        record.lines[2][c.rows / 4] = '\0';
        record.lines[6][c.rows / 5] = '\xFF';
        const LevelCodeReading back = readLevelCode(codeOf(c.name, record));
        ASSERT_TRUE(back.level) << c.name << ": " << back.error;
        EXPECT_EQ(back.level->name, c.expectedName);
        EXPECT_EQ(back.level->record, record) << c.name;
    }
}

// A code must read back to the same level after each of these edits: lowercasing it, turning every
// dash into blank-newline-blank, typing 'O' for '0' and 'l' for '1', or wrapping it in blanks.
TEST(LevelCodeTest, ReadingForgivesCaseBlanksDashesAndLookAlikes) {
    const CodedLevel level = builtinLevels().front();
    const std::string code = codeOf(level.name, level.record);
    std::string lower;
    std::string spaced;
    std::string lookAlikes;
    for (const char c : code) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        spaced += c == '-' ? std::string(" \n ") : std::string(1, c);
        lookAlikes += c == '0' ? 'O' : (c == '1' ? 'l' : c);
    }
    for (const std::string& typed : {lower, spaced, lookAlikes, "  " + code + "\n"}) {
        const LevelCodeReading back = readLevelCode(typed);
        ASSERT_TRUE(back.level) << typed << ": " << back.error;
        EXPECT_EQ(*back.level, level);
    }
}

// The same message is expected for every kind of typing error below.
constexpr const char* kDamaged =
    "Der Level-Code ist beschädigt: ein Zeichen fehlt, ist zu viel oder ist vertippt.";

// Every code letter but the one given.
std::string otherLetters(char letter) {
    std::string others;
    // The 32 code letters are the digits and A to Z without I, L, O and U. With 32 letters each
    // one carries five bits.
    for (const char c : std::string_view("0123456789ABCDEFGHJKMNPQRSTVWXYZ")) {
        if (c != letter) {
            others += c;
        }
    }
    return others;
}

TEST(LevelCodeTest, EveryTypingErrorIsRefusedNeverPlayedAsAnotherLevel) {
    const CodedLevel level = builtinLevels()[15]; // a short one: every change is tried
    const std::string code = codeOf(level.name, level.record);
    std::vector<std::string> damaged;
    // Builds every single-letter error at every position: each of the 31 other letters, a
    // deletion, an inserted 'Q', and a swap with the next letter. Dashes are skipped and never
    // swapped across, because reading forgives a moved or missing dash.
    for (std::size_t at = 0; at < code.size(); ++at) {
        if (code[at] == '-') {
            continue;
        }
        for (const char other : otherLetters(code[at])) {
            std::string changed = code;
            changed[at] = other;
            damaged.push_back(changed);
        }
        damaged.push_back(code.substr(0, at) + code.substr(at + 1));   // one lost
        damaged.push_back(code.substr(0, at) + "Q" + code.substr(at)); // one more
        if (at + 1 < code.size() && code[at + 1] != '-') {             // two letters swapped
            damaged.push_back(code.substr(0, at) + code[at + 1] + code[at] + code.substr(at + 2));
        }
    }
    // Every truncation down to a single character, and each padding at either end, must also be
    // refused as damaged rather than read as an empty or different code.
    for (std::size_t cut = 1; cut < code.size(); ++cut) {
        damaged.push_back(code.substr(0, code.size() - cut));
    }
    for (const std::string pad : {"0", "00", "A", "-7ZZZZ", "0000000"}) {
        damaged.push_back(code + pad);
        damaged.push_back(pad + code);
    }
    // No variant may decode to a level, and every kind gets the same damaged-code message.
    for (const std::string& typed : damaged) {
        if (typed == code) {
            continue; // a swap of two equal letters
        }
        const LevelCodeReading back = readLevelCode(typed);
        EXPECT_FALSE(back.level) << typed;
        EXPECT_EQ(back.error, kDamaged) << typed;
    }
}

// A code around a level body that no writer makes, with a check sum that holds.
std::string drawnCode(const std::string& body) {
    // Packing a body by hand gives a code whose letters and check are intact, so in the cases
    // below only the body parse can refuse it.
    return codeOfBody(static_cast<std::uint8_t>(LevelCodeKind::Drawn), packCodeBody(body));
}

TEST(LevelCodeTest, TextsThatAreNoLevelCodeAreRefusedWithTheirReason) {
    // The valid body is the name, gravity and background lines in this order, then eight lane
    // lengths, then all tiles run together: 2×7+1 = 15 'G'.
    const std::string head = "Nam=X\nGrav=5\nBgImg=1\n";
    const std::string body = head + "Lanes=2,2,2,2,2,2,2,1\n" + std::string(15, 'G');
    ASSERT_TRUE(readLevelCode(drawnCode(body)).level); // the fixture is a level
    const std::string noLevel = "Der Level-Code enthält kein Level, das das Spiel spielen kann.";
    struct Case {
        std::string typed;
        std::string error;
    };
    // Cases run from the outer layer inward: empty or blank text; a character no code uses, named
    // in the message with a control byte shown as \x1b; 3u<<20 = 3,145,728 letters, past the
    // length bound; an unknown kind byte; a body that does not unpack; then bodies that unpack but
    // break the level rules. "Grav=5.0" and swapped head lines are refused, so the body must have
    // exactly the writer's form. Lanes=100001 is one row over kMaxCodeRows.
    const std::vector<Case> cases = {
        {"", "Das ist kein Level-Code: er ist leer."},
        {" - \n-", "Das ist kein Level-Code: er ist leer."},
        {"12ABC-ÄBCDE", "Das ist kein Level-Code: das Zeichen „Ä“ kommt in keinem vor."},
        {"12ABC-U", "Das ist kein Level-Code: das Zeichen „U“ kommt in keinem vor."},
        {"12\x1b[2J", "Das ist kein Level-Code: das Zeichen „\\x1b“ kommt in keinem vor."},
        {std::string(3u << 20, 'A'),
         "Das ist kein Level-Code: er ist länger als jeder, den das Spiel schreibt."},
        {codeOfBody(2, packCodeBody(body)),
         "Der Level-Code stammt aus einer neueren Version des Spiels."},
        {codeOfBody(1, "not deflate at all"), noLevel},
        {drawnCode(body + "G"), noLevel},                      // a tile too many
        {drawnCode(body.substr(0, body.size() - 1)), noLevel}, // a tile too few
        {drawnCode(head + "Lanes=2,2,2,2,2,2,2\n" + std::string(14, 'G')), noLevel},
        {drawnCode(head + "Lanes=2,2,2,2,2,2,2,-1\n" + std::string(14, 'G')), noLevel},
        {drawnCode("Nam=X\nGrav=5.0\nBgImg=1\nLanes=1,0,0,0,0,0,0,0\nG"), noLevel},
        {drawnCode("Nam=X\nBgImg=1\nGrav=5\nLanes=1,0,0,0,0,0,0,0\nG"), noLevel},
        {drawnCode("Nam=a/b\nGrav=5\nBgImg=1\nLanes=1,0,0,0,0,0,0,0\nG"), noLevel},
        {drawnCode(head + "Lanes=0,1,0,0,0,0,0,0\nG"), noLevel},   // no track
        {drawnCode(head + "Lanes=2,0,0,0,0,0,0,0\n.\n"), noLevel}, // a line break in a lane
        {drawnCode(head + "Lanes=2,0,0,0,0,0,0,0\n.\r"), noLevel}, // a CR at a lane's end
        {drawnCode(head + "Lanes=100001,0,0,0,0,0,0,0\n" + std::string(kMaxCodeRows + 1, '.')),
         noLevel},
        // Megabytes of tiles packed into a few kilobytes: unpacked no further than a level.
        {drawnCode(head + "Lanes=9000000,0,0,0,0,0,0,0\n" + std::string(9000000, '.')), noLevel},
    };
    for (const Case& c : cases) {
        const LevelCodeReading back = readLevelCode(c.typed);
        EXPECT_FALSE(back.level) << c.typed.substr(0, 40);
        EXPECT_EQ(back.error, c.error) << c.typed.substr(0, 40);
    }
}

// kMaxCodeRows rows is the bound itself and still gets a code.
TEST(LevelCodeTest, TheLargestLevelHasACodeAndOneRowMoreHasNone) {
    const LevelRecord largest = randomLevel(kMaxCodeRows, 7);
    const LevelCodeReading back = readLevelCode(codeOf("Riesig", largest));
    ASSERT_TRUE(back.level) << back.error;
    EXPECT_EQ(back.level->record, largest);

    LevelRecord longer = largest;
    longer.lines[3] += 'G';
    // One more tile on a single lane is enough for writing to refuse, returning an empty code and
    // the 100000-row message.
    const LevelCodeWriting refused = levelCode("Riesig", longer);
    EXPECT_EQ(refused.code, "");
    EXPECT_EQ(refused.error, "Eine Spur des Levels ist länger als 100000 Reihen.");
}

TEST(LevelCodeTest, LevelsACodeCannotCarryGetNoCode) {
    LevelRecord noTrack = randomLevel(50, 1);
    noTrack.lines[0].clear();
    LevelRecord endless = randomLevel(50, 2);
    // Infinity and NaN have no number text a level file can hold, so both get the gravity message.
    endless.grav = std::numeric_limits<float>::infinity();
    LevelRecord notANumber = randomLevel(50, 3);
    notANumber.grav = std::numeric_limits<float>::quiet_NaN();
    LevelRecord lineBreak = randomLevel(50, 4);
    lineBreak.lines[4][10] = '\n';
    // A CR as a lane's last byte is refused because the file reader drops a CR before a line's end
    // (see level_test), so the lane could not come back as written. A CR inside a lane, as in the
    // long-level test, is kept.
    LevelRecord lastCarriageReturn = randomLevel(50, 5);
    lastCarriageReturn.lines[2] += '\r';
    const std::string noLine = "Das Level lässt sich nicht als Code schreiben: eine Spur enthält "
                               "einen Zeilenumbruch, den keine Level-Datei halten kann.";
    EXPECT_EQ(levelCode("d", lineBreak).error, noLine);
    EXPECT_EQ(levelCode("e", lastCarriageReturn).error, noLine);
    const std::string noNumber = "Das Level lässt sich nicht als Code schreiben: seine "
                                 "Schwerkraft ist keine Zahl, die eine Level-Datei halten kann.";
    EXPECT_EQ(levelCode("a", noTrack).error, "Das Level hat keine Strecke (Spur 0 ist leer).");
    EXPECT_EQ(levelCode("b", endless).error, noNumber);
    EXPECT_EQ(levelCode("c", notANumber).error, noNumber);
}

// Byte strings of one, five and seven bytes, including 0x00, 0x7F, 0x80 and 0xFF, must come back
// exactly. The loop also checks for a group mark after every kCodeGroupLength letters.
TEST(CodeLettersTest, BytesComeBackAndAreGroupedInFives) {
    const std::vector<std::vector<std::uint8_t>> cases = {
        {0}, {0xFF}, {1, 2, 3, 4, 5}, {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x7F, 0x80}};
    for (const auto& bytes : cases) {
        const std::string letters = codeLetters(bytes);
        const CodeLettersReading back = readCodeLetters(letters);
        ASSERT_TRUE(back.bytes) << letters;
        EXPECT_EQ(*back.bytes, bytes) << letters;
        for (std::size_t at = kCodeGroupLength; at < letters.size(); at += kCodeGroupLength + 1) {
            EXPECT_EQ(letters[at], kCodeGroupMark) << letters;
        }
    }
    // Four bytes are 32 bits, and at five bits per letter that takes seven letters: a group of
    // five, the mark, then two. The expected string pins the exact letters.
    EXPECT_EQ(codeLetters({0xDE, 0xAD, 0xBE, 0xEF}), "VTPVX-VR");
}

} // namespace
} // namespace tarvel
