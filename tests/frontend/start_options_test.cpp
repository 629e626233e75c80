// What the program takes from outside before it starts: the command line and the level folder.

#include "frontend/start_options.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarvel {
namespace {

// joinCommandLine leaves out argv[0] and joins the rest with single blanks. A single empty
// argument gives the same empty line as none at all.
TEST(StartOptions, CommandLineIsTheArgumentsJoinedByBlanks) {
    const char* none[] = {"tarvel"};
    const char* one[] = {"tarvel", "/config"};
    const char* split[] = {"tarvel", "Vorsicht", "Falle!"};
    const char* empty[] = {"tarvel", ""};
    EXPECT_EQ(joinCommandLine(1, none), "");
    EXPECT_EQ(joinCommandLine(2, one), "/config");
    EXPECT_EQ(joinCommandLine(3, split), "Vorsicht Falle!");
    EXPECT_EQ(joinCommandLine(2, empty), "");
}

// Only an exact, case-sensitive match counts: "" and "/config". A trailing blank, another case or
// a lone blank each mean something else.
TEST(StartOptions, OnlyAnEmptyCommandLineOrExactlyConfigShowsTheStartScreen) {
    struct Case {
        const char* line;
        bool startScreen;
    };
    const Case cases[] = {
        {"", true},          {"/config", true},  {"/CONFIG", false}, {"/Config", false},
        {"/config ", false}, {"Level 1", false}, {" ", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showsStartScreen(c.line), c.startScreen) << "\"" << c.line << "\"";
    }
}

// moreLevelFolders(line, copyFolder, userFolder) puts the copy folder first only when the line
// names a level to play and the copy folder is absolute. An empty user folder is left out, as the
// second case shows.
TEST(StartOptions, TheEditorsTestCopyIsReadFirstAndOnlyForTheRunOfOneLevel) {
    using Folders = std::vector<std::filesystem::path>;
    struct Case {
        const char* line;
        const char* copyFolder; // TARVEL_TEST_COPY_FOLDER
        const char* userFolder;
        Folders folders;
    };
    // The third case passes null for an unset variable. The last two show that a relative folder
    // and an empty one are both ignored.
    const Case cases[] = {
        {"Meins (Test)", "/data/copies/7-a", "/data/levels", {"/data/copies/7-a", "/data/levels"}},
        {"Meins (Test)", "/data/copies/7-a", "", {"/data/copies/7-a"}},
        {"Meins (Test)", nullptr, "/data/levels", {"/data/levels"}},
        // The level selection and a replay never list a copy.
        {"", "/data/copies/7-a", "/data/levels", {"/data/levels"}},
        {"/config", "/data/copies/7-a", "/data/levels", {"/data/levels"}},
        {"--replay run.tvr", "/data/copies/7-a", "/data/levels", {"/data/levels"}},
        // Only an absolute folder counts.
        {"Meins (Test)", "copies", "/data/levels", {"/data/levels"}},
        {"Meins (Test)", "", "/data/levels", {"/data/levels"}},
    };
    // A null copy folder is printed as "(unset)", since streaming a null char pointer is
    // undefined.
    for (const Case& c : cases) {
        EXPECT_EQ(moreLevelFolders(c.line, c.copyFolder, c.userFolder), c.folders)
            << c.line << ", " << (c.copyFolder ? c.copyFolder : "(unset)");
    }
}

// Only "--replay" as a whole first word asks for a replay. Everything after the one separating
// blank is the file, inner blanks included. A bare "--replay" or "--replay " gives an empty name,
// not nullopt, while "--replays" is no replay at all.
TEST(StartOptions, ReplayTakesTheRestOfTheCommandLineAsItsFile) {
    struct Case {
        const char* line;
        const char* file; // null: no replay asked for
    };
    const Case cases[] = {
        {"--replay run.tvr", "run.tvr"},
        {"--replay my run.tvr", "my run.tvr"},
        {"--replay", ""},
        {"--replay ", ""},
        {"--replays run.tvr", nullptr},
        {"Level 1", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto file = replayFileOf(c.line);
        EXPECT_EQ(file.has_value(), c.file != nullptr) << c.line;
        // The value is compared only when both sides have one; a wrong presence already failed on
        // the line above.
        if (file && c.file != nullptr) {
            EXPECT_EQ(*file, c.file) << c.line;
        }
    }
}

// A blank put in after the fourth character of the code must still give back the same name and
// record from checkLevelCode.
TEST(StartOptions, CodeTakesTheRestOfTheCommandLineAndADamagedOneIsRefusedInOneLine) {
    LevelRecord record;
    // Every lane is filled and grav is set, so the decoded record can be compared whole with
    // operator==.
    record.lines.fill("GGGG");
    record.grav = 0.07f;
    const std::string code = levelCode("Kurz", record).code;
    // The shell splits a code pasted with blanks into words: joined again, it reads the same.
    const auto played = levelCodeOf("--code " + code.substr(0, 4) + " " + code.substr(4));
    ASSERT_TRUE(played);
    const CodeCheck check = checkLevelCode(*played);
    ASSERT_TRUE(check.level) << check.error;
    EXPECT_EQ(*check.level, (CodedLevel{"Kurz", record}));

    // A bare "--code" gives an empty string, not nullopt. checkLevelCode refuses the empty string
    // further down as no code at all.
    EXPECT_EQ(levelCodeOf("--code"), std::string());
    EXPECT_EQ(levelCodeOf("--codes X"), std::nullopt);
    EXPECT_EQ(levelCodeOf("Level 1"), std::nullopt);
    // Dropping the first character must be caught as damage and reported in the one German line.
    const CodeCheck damaged = checkLevelCode(code.substr(1));
    EXPECT_FALSE(damaged.level);
    EXPECT_EQ(damaged.error, "tarvel: Der Level-Code ist beschädigt: ein Zeichen fehlt, ist zu "
                             "viel oder ist vertippt.");
    EXPECT_EQ(checkLevelCode("").error, "tarvel: Das ist kein Level-Code: er ist leer.");
    // A code plays on a record of its own: the editor's test copies are no part of it.
    EXPECT_EQ(moreLevelFolders("--code " + code, "/data/copies/7-a", "/data/levels"),
              std::vector<std::filesystem::path>{"/data/levels"});
}

// A level of the player's own, every lane and number given, as a level file holds it.
constexpr const char* kOwnLevel = "Grav=5\nBgImg=2\nLine0=....\nLine1=....\nLine2=GGGG\n"
                                  "Line3=GGGG\nLine4=GGGG\nLine5=GGGG\nLine6=GGGG\nLine7=....\n";

// Builds a temporary home with a program folder and a user level folder. level1 is the first
// built-in level and ownLevel is kOwnLevel as parsed, so their content hashes can be written into
// replays.
class ReplayCheckTest : public ::testing::Test {
  protected:
    ReplayCheckTest() {
        applyBuiltinLevel(level1, builtinLevelEntries(builtinLevelText()).at(0));
        applyLevelFile(ownLevel, kOwnLevel);
        std::filesystem::create_directories(programFolder());
        std::filesystem::create_directories(userFolder());
    }

    std::filesystem::path programFolder() const { return home.path() / "program"; }
    std::filesystem::path userFolder() const { return home.path() / "levels"; }

    // A replay file of one frame for this level name and content hash.
    std::string replayFile(const std::string& level, std::uint64_t hash) const {
        // The file is always home/run.tvr, so each call overwrites the last. A single clock entry
        // makes a readable replay.
        Replay replay;
        replay.head.level = level;
        replay.head.levelHash = hash;
        replay.addClock(100);
        const std::string file = (home.path() / "run.tvr").string();
        std::string error;
        EXPECT_TRUE(saveReplayFile(replay, file, error)) << error;
        return file;
    }

    // "tarvel" is the program name that opens each error. programFolder stands as the program's
    // folder and userFolder is the one extra level folder.
    ReplayCheck check(const std::string& file) const {
        return checkReplay(file, "tarvel", programFolder(), {userFolder()});
    }

    testing::TempFolder home;
    LevelRecord level1;
    LevelRecord ownLevel;
};

// Each case empties both folders and then lets arrange write what it needs. checkReplay accepts a
// replay only when the named level exists and its content still has the recorded hash.
TEST_F(ReplayCheckTest, AReplayIsPlayedOnlyOnTheLevelItWasRecordedOn) {
    struct Case {
        const char* name;
        std::function<std::string()> arrange; // makes the files, returns the replay file
        // Null: the replay is played; empty: refused in the reader's own words; else the end
        // of the one line.
        const char* error;
    };
    const std::vector<Case> cases = {
        {"a built-in level", [&] { return replayFile("Level 1", levelContentHash(level1)); },
         nullptr},
        {"a level of the player's own",
         [&] {
             testing::writeFile(userFolder() / "Mein Level.tvl", kOwnLevel);
             return replayFile("Mein Level", levelContentHash(ownLevel));
         },
         nullptr},
        {"a level that is not there",
         [&] { return replayFile("Mein Level", levelContentHash(ownLevel)); },
         ": das Level „Mein Level“ gibt es hier nicht"},
        // The name is printed with its control characters escaped: the terminal's title
        // stays.
        {"a level name with terminal controls",
         [&] { return replayFile("\x1b]0;PWNED\x07\x1b[2J", levelContentHash(ownLevel)); },
         ": das Level „\\x1b]0;PWNED\\x07\\x1b[2J“ gibt es hier nicht"},
        {"a built-in level changed by a file beside the program",
         [&] {
             // A level file beside the program with the built-in's name changes that level's
             // content, so level1's hash no longer matches.
             testing::writeFile(programFolder() / "Level 1.tvl", "Grav=9\n");
             return replayFile("Level 1", levelContentHash(level1));
         },
         ": das Level „Level 1“ hat sich geändert, seit das Replay aufgenommen wurde"},
        {"a level of the player's own changed since",
         [&] {
             testing::writeFile(userFolder() / "Mein Level.tvl", kOwnLevel);
             // XOR with 1 flips the lowest bit of the hash. The level file is unchanged, but the
             // recorded hash differs from it in that one bit.
             return replayFile("Mein Level", levelContentHash(ownLevel) ^ 1U);
         },
         ": das Level „Mein Level“ hat sich geändert, seit das Replay aufgenommen wurde"},
        {"a damaged file",
         [&] {
             const auto file = home.path() / "run.tvr";
             // The file begins like a replay but its body is not one. The error is in the reader's
             // own words, so only its prefix and single line are checked.
             testing::writeFile(file, "tarvel-replay 1\nwhatever\n");
             return file.string();
         },
         ""},
        {"no file", [&] { return (home.path() / "none.tvr").string(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing and recreating the folders keeps files from earlier cases, such as Mein
        // Level.tvl or Level 1.tvl, out of this one.
        std::filesystem::remove_all(programFolder());
        std::filesystem::remove_all(userFolder());
        std::filesystem::create_directories(programFolder());
        std::filesystem::create_directories(userFolder());
        const std::string file = c.arrange();
        const ReplayCheck result = check(file);
        if (c.error == nullptr) {
            EXPECT_TRUE(result.replay) << result.error;
            continue;
        }
        const std::string expected = c.error;
        EXPECT_FALSE(result.replay);
        // One line that names the program and the file first.
        EXPECT_TRUE(result.error.starts_with("tarvel: " + file + ": ")) << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
        if (!expected.empty()) {
            EXPECT_EQ(result.error, "tarvel: " + file + expected);
        }
    }
}

// levelRefusal gives nullopt when the line plays a level. Names match exactly, with case kept and
// no ".tvl". Each argument here that starts with '-' is refused as an option. A level without lane
// 0, including an empty file, is refused as having no track.
TEST_F(ReplayCheckTest, ACommandLineThatNamesNoLevelToPlayIsRefusedInOneLine) {
    testing::writeFile(userFolder() / "Mein Level.tvl", kOwnLevel);
    // Lanes but no lane 0: nothing to run on.
    testing::writeFile(userFolder() / "Leer.tvl", "Grav=5\nLine1=GGGG\n");
    testing::writeFile(userFolder() / "Nichts.tvl", "");
    const struct {
        const char* line;
        const char* refusal; // null: played
    } cases[] = {
        {"Level 1", nullptr},
        {"Mein Level", nullptr},
        {"Levle 1", "tarvel: there is no level \"Levle 1\" (tarvel --help tells where levels are)"},
        {"level 1", "tarvel: there is no level \"level 1\" (tarvel --help tells where levels are)"},
        {"/CONFIG", "tarvel: there is no level \"/CONFIG\" (tarvel --help tells where levels are)"},
        {"/tmp/fifo",
         "tarvel: there is no level \"/tmp/fifo\" (tarvel --help tells where levels are)"},
        {"Mein Level.tvl",
         "tarvel: there is no level \"Mein Level.tvl\" (tarvel --help tells where levels are)"},
        {"-h", "tarvel: -h is not an option (tarvel --help lists them)"},
        {"--frobnicate", "tarvel: --frobnicate is not an option (tarvel --help lists them)"},
        {"--HELP", "tarvel: --HELP is not an option (tarvel --help lists them)"},
        {"--help me", "tarvel: --help me is not an option (tarvel --help lists them)"},
        {"Leer", "tarvel: the level \"Leer\" has no track (no lane 0)"},
        {"Nichts", "tarvel: the level \"Nichts\" has no track (no lane 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto refusal = levelRefusal(c.line, "tarvel", programFolder(), {userFolder()});
        // ASSERT ends the test at a wrong presence. value_or prints any refusal there was.
        ASSERT_EQ(refusal.has_value(), c.refusal != nullptr) << refusal.value_or("");
        if (refusal) {
            EXPECT_EQ(*refusal, c.refusal);
        }
    }
}

} // namespace
} // namespace tarvel
