// The checker program as a level author meets it: level files with faults, bad arguments,
// --info, --replay, --save-replay and --verify, and what it answers (text and exit status).

#include "levelcheck/checker_process.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace tarvel::levelcheck {
namespace {

using tarvel::testing::TempFolder;
using tarvel::testing::writeFile;

// A level file: items one per line, lines ending in CR LF.
std::string levelFile(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        out += item + "\r\n";
    }
    return out;
}

// Builds a complete level file with Grav=5, BgImg=1, lane 0 as given and lanes 1 to 7 all set to
// `lane`. No lane is left to the level loaded before. The --info test shows Grav=9 as gravity
// 0.09, so Grav=5 is 0.05.
std::string lanes(const std::string& lane0, const std::string& lane) {
    std::string out = "Grav=5\r\nBgImg=1\r\nLine0=" + lane0 + "\r\n";
    // Lanes 1 to 7 share one string, so a case writes its track once. Lane 0 is passed separately
    // because every caller here fills it with '.', the empty space.
    for (int k = 1; k <= 7; ++k) {
        out += "Line" + std::to_string(k) + "=" + lane + "\r\n";
    }
    return out;
}

// Each TEST_F gets a fresh fixture and so a fresh TempFolder. Files a test writes through file()
// and paths it builds from folder.path() stay inside that test's own folder.
class CheckerProgram : public ::testing::Test {
  protected:
    // The returned string is the full path in the temporary folder, ready to be passed to check()
    // as an argument.
    std::string file(const std::string& name, const std::string& bytes) {
        const auto path = folder.path() / name;
        writeFile(path, bytes);
        return path.string();
    }
    TempFolder folder;
};

TEST_F(CheckerProgram, FaultyLevelFilesGetAClearAnswer) {
    // A fixed seed makes the garbage the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // The 4096 random bytes include NUL and other control bytes. That is why every answer below is
    // also scanned for control bytes reaching the terminal.
    std::string garbage(4096, '\0');
    for (char& c : garbage) {
        // The cast keeps the low eight bits of each 32-bit draw of std::mt19937.
        c = static_cast<char>(random());
    }
    // In these tests exit status 0 goes with winnable, 1 with not winnable, 2 with a refused file
    // or argument, and 3 with a spent search budget. `times` are the frame times in ms, passed
    // after the file's path.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> times;
        int status;
        std::vector<std::string> says;
    } cases[] = {
        // Without any lane the game would play the level before it under the file's name.
        {"empty file", "", {"40"}, 2, {"has no \"Line0=\" to \"Line7=\" line"}},
        {"binary garbage", garbage, {"40"}, 2, {"has no \"Line0=\" to \"Line7=\" line"}},
        {"lane 0 written empty",
         levelFile({"Grav=5", "Line0=", "Line4=GGGG"}),
         {"40"},
         2,
         {"lane 0", "is empty"}},
        // Lanes 1 to 7 end before they begin: plain floor everywhere, nothing to fall into.
        {"empty lanes 1 to 7",
         levelFile({"Grav=5", "Line0=" + std::string(30, '.'),
                    "Line1=", "Line2=", "Line3=", "Line4=", "Line5=", "Line6=", "Line7="}),
         {"10", "25", "40"},
         0,
         {"10 ms: winnable", "25 ms: winnable", "40 ms: winnable"}},
        {"start over a gap",
         lanes(std::string(20, '.'), "GGG" + std::string(17, '.')),
         {"40"},
         1,
         {"not winnable", "furthest row reached 4 of 20", "fell into empty space at row 4"}},
        {"no gravity line",
         levelFile({"Line0=" + std::string(10, '.'), "Line4=GGGGGGGGGG"}),
         {"40"},
         0,
         {"no \"Grav=\" line", "winnable"}},
    };
    for (const auto& c : cases) {
        // Every case writes the name fault.tvl. The frame times follow the path, so one case can
        // ask for several, as the empty-lanes case does with 10, 25 and 40.
        std::vector<std::string> args{file("fault.tvl", c.bytes)};
        args.insert(args.end(), c.times.begin(), c.times.end());
        // `says` holds substrings only, so wording around them may change without failing the
        // test.
        const Answer a = check(args);
        EXPECT_EQ(a.status, c.status) << c.what << "\n" << a.text;
        for (const std::string& s : c.says) {
            EXPECT_NE(a.text.find(s), std::string::npos) << c.what << ": " << s << "\n" << a.text;
        }
        // Iterating as unsigned char lets bytes from 0x80 up pass. Umlauts in UTF-8, as in "lässt"
        // or "beschädigt", are therefore allowed, while TAB, CR, ESC and DEL fail.
        for (const unsigned char byte : a.text) {
            EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7f))
                << c.what << ": a control byte reached the terminal\n"
                << a.text;
        }
    }
}

TEST_F(CheckerProgram, MissingItemsAreThoseOfTheLevelBeforeAndNamedInTheReport) {
    // A file whose name matches no built-in level is checked as if loaded after "Gemein", the last
    // built-in level. A file named like a built-in level, as in the third case, takes that level's
    // lanes and gravity instead.
    const std::string gemein = "checked with the lanes of \"Gemein\" (the last built-in level)";
    const std::string schnipsel = "the built-in level \"Ein Schnipsel\" of the same name";
    const struct {
        const char* what;
        std::string fileName;
        std::string bytes;
        std::vector<std::string> says;
        // `doesNotSay` lists substrings that must be absent. In the first case Grav=9 is given, so
        // no gravity note may appear. The lowercase "line2=" counts as no Line2, so lane 2 keeps
        // 83 rows from "Gemein". The complete file must produce no "Note:" at all.
        std::vector<std::string> doesNotSay;
    } cases[] = {
        {"lane 0 and four more missing",
         "some.tvl",
         levelFile({"Grav=9", "Line1=GGGG", "Line4=GGGG", "line2=GGGG"}),
         {"Lanes:      0:83 1:4 2:83 3:83 4:4 5:83 6:83 7:83", "Gravity:    0.09",
          "no lines \"Line0=\", \"Line2=\", \"Line3=\", \"Line5=\", \"Line6=\", \"Line7=\": the "
          "game keeps those lanes of the level loaded before it; " +
              gemein},
         {"Grav=\" line"}},
        {"gravity and one lane missing",
         "some.tvl",
         levelFile({"Line0=" + std::string(10, '.'), "Line1=", "Line2=", "Line3=", "Line4=GG",
                    "Line5=", "Line6="}),
         {"Lanes:      0:10 1:0 2:0 3:0 4:2 5:0 6:0 7:83", "no line \"Line7=\": ",
          "no \"Grav=\" line: the game keeps the gravity of the level loaded before it; checked "
          "with 0.05, that of \"Gemein\""},
         {}},
        // The file load sets the background to 1 before the file's items.
        {"named like a built-in level",
         "Ein Schnipsel.tvl",
         levelFile({"Line0=" + std::string(10, '.')}),
         {"Lanes:      0:10 1:78 2:78", "Gravity:    0.07", "Background: 1",
          "checked with the lanes of " + schnipsel, "checked with 0.07, that of " + schnipsel},
         {}},
        {"complete",
         "some.tvl",
         lanes(std::string(10, '.'), "GG"),
         {"Lanes:      0:10 1:2 2:2"},
         {"Note:"}},
    };
    for (const auto& c : cases) {
        // Every case expects status 0, since --info describes the level and reports missing items
        // without passing a verdict.
        const Answer a = check({"--info", file(c.fileName, c.bytes)});
        EXPECT_EQ(a.status, 0) << c.what << "\n" << a.text;
        for (const std::string& s : c.says) {
            EXPECT_NE(a.text.find(s), std::string::npos) << c.what << ": " << s << "\n" << a.text;
        }
        for (const unsigned char byte : a.text) {
            EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7f))
                << c.what << ": a control byte reached the terminal\n"
                << a.text;
        }
        // Checked last, so a failure here comes after the positive substrings and the control-byte
        // scan have already been reported.
        for (const std::string& s : c.doesNotSay) {
            EXPECT_EQ(a.text.find(s), std::string::npos) << c.what << ": " << s << "\n" << a.text;
        }
    }
}

// The way round the deadly lane 4 is over lanes 3 and 5, which the file leaves out: plain floor
// when written empty, the gaps and red floor of the level before when left out.
TEST_F(CheckerProgram, ALevelFileMissingLanesIsCheckedWithTheLanesTheGameKeeps) {
    // TARVEL_LEVELCHECK_LEVELS is a compile-time definition naming the folder of fixture level
    // files.
    const std::string fixture =
        std::string(TARVEL_LEVELCHECK_LEVELS) + "/way_round_on_missing_lanes.tvl";
    const std::string bytes = tarvel::testing::readFile(fixture);
    // If the read came back empty, both cases would be about a file with no lanes at all.
    // Requiring Line4= ensures the fixture was found and is the one with the deadly lane.
    ASSERT_NE(bytes.find("Line4="), std::string::npos) << fixture;
    // The second case appends empty Line3= and Line5= items to the same bytes. The only difference
    // between the two runs is lanes left out versus lanes written empty.
    const struct {
        const char* what;
        std::string path;
        int status;
        std::vector<std::string> says;
    } cases[] = {
        // The lanes of the level before have only gaps and red floor beside the red lane: a
        // run can take off from red only where it walked onto it, and lands on red again.
        {"lanes 3 and 5 left out",
         fixture,
         1,
         {"no lines \"Line3=\", \"Line5=\": the game keeps those lanes",
          "40 ms: not winnable: no run can reach a floor from row 11 on"}},
        {"lanes 3 and 5 written empty",
         file("written.tvl", bytes + "Line3=\r\nLine5=\r\n"),
         0,
         {"40 ms: winnable"}},
    };
    for (const auto& c : cases) {
        // The budget is given on the command line so that both verdicts rest on a stated search
        // size rather than on the program's default.
        const Answer a = check({"--budget", "1000000", c.path, "40"});
        EXPECT_EQ(a.status, c.status) << c.what << "\n" << a.text;
        for (const std::string& s : c.says) {
            EXPECT_NE(a.text.find(s), std::string::npos) << c.what << ": " << s << "\n" << a.text;
        }
        for (const unsigned char byte : a.text) {
            EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7f))
                << c.what << ": a control byte reached the terminal\n"
                << a.text;
        }
    }
}

TEST_F(CheckerProgram, AMillionRowsEndInABoundedSearch) {
    const std::string rows(1'000'000, '.');
    // Lane 0 and lanes 1 to 7 are each a million rows long. Lanes 1 to 7 are all floor, so nothing
    // but the size stands in the way.
    const std::string path = file("long.tvl", lanes(rows, std::string(1'000'000, 'G')));
    // A budget of 100000 is a tenth of the row count. The search is expected to give up here, exit
    // 3, and report the level's length as "of 1000000", in the same form as "furthest row reached
    // 4 of 20" above.
    const Answer a = check({"--budget", "100000", path, "40"});
    // A spent budget proves nothing about the level.
    EXPECT_EQ(a.status, 3) << a.text;
    EXPECT_NE(a.text.find("undecided: no winning run found, and not proven impossible (gave up "
                          "after"),
              std::string::npos)
        << a.text;
    EXPECT_NE(a.text.find("of 1000000"), std::string::npos) << a.text;
}

TEST_F(CheckerProgram, BadArgumentsAreRefused) {
    const std::string folderPath = folder.path().string();
    const std::string loop = (folder.path() / "loop.tvl").string();
    // The link's target "loop.tvl" is resolved in the link's own folder, so it points at itself.
    // Opening it fails with the system's "Too many levels of symbolic links" text, which the case
    // expects after the file name.
    std::filesystem::create_symlink("loop.tvl", loop);
    // The flat level is won by the keys 500U, as the replay tests show. The last case therefore
    // reaches the saving step and fails only because the folder "none" does not exist. The error
    // names the path with ".part" appended.
    const std::string flat = file("flat.tvl", lanes(std::string(12, '.'), "GGGGGGGGGGGG"));
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{(folder.path() / "missing.tvl").string()}, "no such level file"},
        {{folderPath}, "not an ordinary file"},
        {{"Level 99"}, "no built-in level or level file is called \"Level 99\""},
        {{"level 1"}, "no built-in level or level file is called \"level 1\""},
        {{"Level 1", "0"}, "a frame time is a whole number"},
        {{"Level 1", "fast"}, "a frame time is a whole number"},
        {{}, "no level named"},
        {{"--budget", "-5", "Level 1"}, "needs a whole number above 0"},
        {{"--frobnicate", "Level 1"}, "unknown option"},
        // Only the exact word asks for the version; "-v" is a level name like any other.
        {{"--Version"}, "unknown option --Version"},
        {{"--version=1"}, "unknown option --version=1"},
        {{"-v"}, "no built-in level or level file is called \"-v\""},
        {{"--replay", (folder.path() / "none.keys").string(), "Level 1"}, "cannot read"},
        // One run is saved: one level and one frame time, given.
        {{"--save-replay", "x.tvr", "Level 1"}, "name one level and one frame time"},
        {{"--save-replay", "x.tvr", "Level 1", "10", "25"}, "name one level and one frame time"},
        {{"--save-replay", "x.tvr", "--all", "10"}, "it takes no --all or --info"},
        {{"--verify", "x.tvr", "Level 1", "40"}, "--verify takes at most a level"},
        {{"--verify", "x.tvr", "--replay", "x.keys"}, "--verify plays a replay: it takes no"},
        {{"--verify", (folder.path() / "none.tvr").string()}, "none.tvr"},
        {{"--verify"}, "--verify needs a value"},
        // A link that leads round in a circle is told as what it is.
        {{loop}, "loop.tvl: Too many levels of symbolic links"},
        {{"--replay", file("win.keys", "500U"), "--save-replay",
          (folder.path() / "none" / "run.tvr").string(), flat, "40"},
         "run.tvr.part: lässt sich nicht schreiben: den Ordner gibt es nicht"},
    };
    for (const auto& c : cases) {
        const Answer a = check(c.args);
        // Every refusal here exits 2, and the message is matched as a substring of the whole
        // answer.
        EXPECT_EQ(a.status, 2) << c.says << "\n" << a.text;
        EXPECT_NE(a.text.find(c.says), std::string::npos) << a.text;
    }
}

TEST_F(CheckerProgram, InfoDescribesTheLevel) {
    // A built-in level is named directly, with no file. The column spacing after each label is
    // part of the expected text.
    const Answer a = check({"--info", "Vorsicht Falle!"});
    EXPECT_EQ(a.status, 0) << a.text;
    for (const char* line :
         {"Name:       Vorsicht Falle!", "Gravity:    0.05 (Grav=5)", "Background: 1",
          "Length:     52 rows", "Lanes:      0:52 1:52 2:52 3:52 4:52 5:52 6:52 7:52",
          "  T    tunnel                     38"}) {
        EXPECT_NE(a.text.find(line), std::string::npos) << line << "\n" << a.text;
    }
}

// The code --info prints for a level.
std::string codeLine(const std::string& info) {
    // The label is followed by spaces up to the value's column, so the code starts right after the
    // key.
    const std::string key = "Code:       ";
    const auto at = info.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const auto start = at + key.size();
    // The code ends at the next space. If no space follows, find returns npos and substr takes the
    // rest of the text. For "Code:       AB12 x" the result is "AB12". A missing label gives an
    // empty string, which the test refuses.
    return info.substr(start, info.find(' ', start) - start);
}

TEST_F(CheckerProgram, ACodeIsCheckedAsItsLevelAndADamagedOneIsRefusedInOneLine) {
    const std::string flat = file("Flach.tvl", lanes(std::string(40, '.'), std::string(40, 'G')));
    const std::string code = codeLine(check({"--info", flat}).text);
    ASSERT_FALSE(code.empty());

    const Answer byFile = check({flat, "25", "40"});
    const Answer byCode = check({"--code", code, "25", "40"});
    EXPECT_EQ(byCode.status, 0) << byCode.text;
    // The report for the code must match the report for the file byte for byte. In addition,
    // --info on the code must print the same code back.
    EXPECT_EQ(byCode.text, byFile.text);
    EXPECT_EQ(codeLine(check({"--info", "--code", code}).text), code);

    std::string damaged = code;
    // The fourth character always changes: an 'A' becomes 'B' and anything else becomes 'A'. The
    // damaged code therefore differs from the good one in exactly one place, as does the code cut
    // short by two characters below.
    damaged[3] = damaged[3] == 'A' ? 'B' : 'A';
    const struct {
        std::vector<std::string> args;
        std::string answer;
    } refusals[] = {
        {{"--code", damaged, "40"},
         "tarvel-levelcheck: Der Level-Code ist beschädigt: ein Zeichen fehlt, ist zu viel oder "
         "ist vertippt.\n"},
        {{"--code", code.substr(0, code.size() - 2)},
         "tarvel-levelcheck: Der Level-Code ist beschädigt: ein Zeichen fehlt, ist zu viel oder "
         "ist vertippt.\n"},
        {{"--code", "Level_1"},
         "tarvel-levelcheck: Das ist kein Level-Code: das Zeichen „_“ kommt in keinem vor.\n"},
        {{"--code", code, "--all"},
         "tarvel-levelcheck: --code names the level: it takes no --all or --verify\n"
         "Try tarvel-levelcheck --help.\n"},
        {{"--code"}, "tarvel-levelcheck: --code needs a value\nTry tarvel-levelcheck --help.\n"},
    };
    // Each refusal is compared as the whole answer. A damaged code gives one line, while a misused
    // option adds a second line pointing to --help.
    for (const auto& r : refusals) {
        const Answer a = check(r.args);
        EXPECT_EQ(a.status, 2) << a.text;
        EXPECT_EQ(a.text, r.answer);
    }
}

TEST_F(CheckerProgram, SavedKeysReplayToTheirEnd) {
    const std::string level = file("flat.tvl", lanes(std::string(12, '.'), "GGGGGGGGGGGG"));
    // From a standstill Up for 20 s is far more than 15 rows need; 2 s are not enough.
    const struct {
        std::string keys;
        int status;
        std::string says;
    } cases[] = {
        {"# a saved run\n500U\n", 0, "the keys win in"},
        {"50U", 1, "the keys end before the level does"},
        {"50Q", 2, "unknown key letter"},
    };
    for (const auto& c : cases) {
        // With a frame time of 40, each count in the keys is a number of 40 ms frames: 500U is 500
        // × 40 ms = 20 s and 50U is 2 s. The first case also shows that a line starting with '#'
        // is accepted.
        const Answer a = check({"--replay", file("run.keys", c.keys), level, "40"});
        EXPECT_EQ(a.status, c.status) << c.keys << "\n" << a.text;
        EXPECT_NE(a.text.find(c.says), std::string::npos) << a.text;
    }
}

// A winning run saved as a replay, found by the search or given as keys; nothing is saved
// without a win.
TEST_F(CheckerProgram, SaveReplayWritesTheWinningRunThatThenVerifies) {
    const std::string level = file("flat.tvl", lanes(std::string(12, '.'), "GGGGGGGGGGGG"));
    const struct {
        const char* what;
        std::vector<std::string> options;
        int status;
        std::string says;
    } cases[] = {
        {"the search's run", {}, 0, "saved as "},
        {"saved keys that win", {"--replay", file("win.keys", "500U")}, 0, "saved as "},
        {"saved keys that do not win",
         {"--replay", file("short.keys", "50U")},
         1,
         "nothing saved: no winning run"},
    };
    for (const auto& c : cases) {
        const std::string saved = (folder.path() / "run.tvr").string();
        // A file left by an earlier case would make the exists check for the losing case pass for
        // the wrong reason, so it is removed before each run.
        std::filesystem::remove(saved);
        std::vector<std::string> args = c.options;
        // Options such as --replay come first and the save request after. The program accepts them
        // in either order, as the last refusal in BadArgumentsAreRefused also shows.
        args.insert(args.end(), {"--save-replay", saved, level, "40"});
        const Answer a = check(args);
        EXPECT_EQ(a.status, c.status) << c.what << "\n" << a.text;
        EXPECT_NE(a.text.find(c.says), std::string::npos) << c.what << "\n" << a.text;
        // A losing run must leave no file at the save path, not even a partial one.
        if (c.status != 0) {
            EXPECT_FALSE(std::filesystem::exists(saved)) << c.what;
            continue;
        }
        EXPECT_NE(a.text.find(": won, "), std::string::npos) << c.what << "\n" << a.text;
        // The head names the file's level; the file is given to find it.
        const Answer v = check({"--verify", saved, level});
        EXPECT_EQ(v.status, 0) << c.what << "\n" << v.text;
        EXPECT_NE(v.text.find("ended as recorded"), std::string::npos) << c.what << v.text;
    }
}

std::string crLf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '\n' ? "\r\n" : std::string(1, c);
    }
    return out;
}

// A saved run made into a replay that differs from its run in one way each: the answer and
// the exit status say which.
TEST_F(CheckerProgram, VerifyTellsARunThatDiffersFromItsReplay) {
    const std::string level = file("flat.tvl", lanes(std::string(12, '.'), "GGGGGGGGGGGG"));
    const std::string saved = (folder.path() / "run.tvr").string();
    ASSERT_EQ(
        check({"--replay", file("win.keys", "500U"), "--save-replay", saved, level, "40"}).status,
        0);
    const std::string text = tarvel::testing::readFile(saved);
    // The text with the first `from` after `after` made `to`; empty when there is none.
    const auto changed = [&text](const std::string& from, const std::string& to,
                                 const std::string& after = "") {
        std::string copy = text;
        // The search for `from` starts where `after` is found. An empty `after` is found at 0, so
        // the search starts at the beginning. An `after` that is missing yields npos, and the
        // search from there finds nothing.
        const auto at = copy.find(from, copy.find(after));
        // Only the first match after that point is replaced. No match gives an empty string, which
        // the loop below rejects.
        return at == std::string::npos ? std::string() : copy.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        // Every case with a level path uses flat.tvl except "another level", whose lane 4 has a
        // red tile and which must be refused as not the recorded level.
        std::string replay; // empty: the change did not apply
        std::string levelPath;
        int status;
        std::vector<std::string> says;
    } cases[] = {
        {"as saved", text, level, 0, {"recorded: won", "played:   won", "ended as recorded"}},
        {"a head that says left",
         changed("outcome won", "outcome left"),
         level,
         1,
         {"recorded: left", "played:   won", "did not end as the head says"}},
        // Up let go in one frame: the runner is slower and the win comes a frame later.
        {"a key answer changed",
         changed("k38=-32768", "k38=0", "\nf20 "),
         level,
         1,
         {"the run left the recording: frame "}},
        {"another level",
         text,
         file("other.tvl", lanes(std::string(12, '.'), "GGGRGGGG")),
         2,
         {"is not the one the run was recorded on"}},
        {"its level not found", text, "", 2, {"the level of the run, \"flat\", cannot be had"}},
        // The names a replay holds reach the terminal with their control characters escaped.
        {"a level name with terminal controls",
         changed("level flat", "level %1b;]0;PWNED%7;%1b;[2J"),
         "",
         2,
         {"the level of the run, \"\\x1b]0;PWNED\\x07\\x1b[2J\", cannot be had: no built-in "
          "level or level file is called \"\\x1b]0;PWNED\\x07\\x1b[2J\""}},
        {"a version with terminal controls",
         changed("version ", "version %1b;[2J"),
         level,
         0,
         {"recorded by version \\x1b[2J"}},
        {"lines that end with CR LF",
         crLf(text),
         level,
         2,
         {"Zeile 1: die Zeilen enden mit CR LF"}},
        {"cut off", text.substr(0, text.size() / 2), level, 2, {"run.tvr"}},
    };
    for (const auto& c : cases) {
        // An edit that no longer matches the saved replay's text fails here by name. Otherwise the
        // case would test an empty file instead.
        ASSERT_FALSE(c.replay.empty()) << c.what;
        std::vector<std::string> args{"--verify", file("run.tvr", c.replay)};
        // Without a level path, the program must find the level from the name in the replay's
        // head. That is what the two "cannot be had" cases rely on.
        if (!c.levelPath.empty()) {
            args.push_back(c.levelPath);
        }
        const Answer a = check(args);
        EXPECT_EQ(a.status, c.status) << c.what << "\n" << a.text;
        for (const std::string& s : c.says) {
            EXPECT_NE(a.text.find(s), std::string::npos) << c.what << ": " << s << "\n" << a.text;
        }
        // The replay's escaped bytes, such as the ESC in the level name, must reach the answer
        // written as "\x" escapes. Raw, they would fail this scan.
        for (const unsigned char byte : a.text) {
            EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7f))
                << c.what << ": a control byte reached the terminal\n"
                << a.text;
        }
    }
}

TEST_F(CheckerProgram, HelpExplainsTheSearch) {
    // Both spellings must give the same full help with status 0.
    for (const char* option : {"--help", "-h"}) {
        const Answer a = check({option});
        EXPECT_EQ(a.status, 0) << option;
        for (const char* words :
             {"beam search", "budget", "Exit status", "--info", "--replay", "--verify",
              "--save-replay", "--version", "tarvel-edit", "no run can reach a floor"}) {
            EXPECT_NE(a.text.find(words), std::string::npos) << option << ": " << words;
        }
    }
}

TEST_F(CheckerProgram, VersionNamesTheProgramAndTheProjectVersion) {
    // Asked for anywhere on the line, it answers before any level is looked at.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, {"No such level", "--version"}}) {
        // The second argument list puts a name that matches no level before --version. Status 0
        // and the bare version line show that the level was never looked up.
        const Answer a = check(args);
        EXPECT_EQ(a.status, 0) << a.text;
        // TARVEL_VERSION is a compile-time definition. The answer is exactly one line: the
        // program's name, a space and that version.
        EXPECT_EQ(a.text, std::string("tarvel-levelcheck ") + TARVEL_VERSION + "\n");
    }
}

} // namespace
} // namespace tarvel::levelcheck
