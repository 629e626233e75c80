// tarvel-edit as it is started: its command-line words, the quit signals, and files that are
// not levels given on the command line.

#include "editor/command_line.h"
#include "platform/temp_folder.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace tarvel::editor {
namespace {

namespace fs = std::filesystem;
using testing::ChildProcess;
using testing::environment;
using testing::exitText;
using testing::TempFolder;

// Builds the child's environment for tests that open the window. Data and config both point into
// the test's temporary folder, so recovery files and settings land there. The Qt platform stays as
// the caller set it and falls back to offscreen, so no display is needed.
std::vector<std::string> windowEnvironment(const fs::path& data) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return environment({{"XDG_DATA_HOME", data.string()},
                        {"XDG_CONFIG_HOME", data.string()},
                        {"QT_QPA_PLATFORM", platform ? platform : "offscreen"}});
}

// Help and version must answer without any window system and without touching the data folders.
// The display variables get no value, and HOME and XDG_DATA_HOME point at an empty folder that
// must still be empty at the end.
TEST(Program, HelpAndVersionAnswerWithoutADisplay) {
    const TempFolder home;
    const std::vector<std::string> env = environment({{"DISPLAY", {}},
                                                      {"WAYLAND_DISPLAY", {}},
                                                      {"QT_QPA_PLATFORM", {}},
                                                      {"HOME", home.path().string()},
                                                      {"XDG_DATA_HOME", home.path().string()}});
    struct Case {
        const char* arg;
        std::vector<std::string> pieces;
    };
    // Each case names one option and the pieces its output must contain. --version must print the
    // exact version line, newline included. --help only has to mention the usage line, the levels
    // folder, the F5 key and the verdict word.
    for (const Case& c :
         {Case{"--version", {std::string("tarvel-edit ") + TARVEL_VERSION + "\n"}},
          Case{"--help",
               {"Usage: tarvel-edit", "${XDG_DATA_HOME:-~/.local/share}/tarvel/levels", "F5",
                "Gewinnbar"}}}) {
        ChildProcess edit(TARVEL_EDIT_PROGRAM, {c.arg}, env);
        ASSERT_TRUE(edit.started());
        EXPECT_EQ(exitText(edit.ended()), "exit status 0") << c.arg;
        const std::string text = edit.output();
        for (const std::string& piece : c.pieces) {
            EXPECT_NE(text.find(piece), std::string::npos) << c.arg << " lacks " << piece;
        }
    }
    // An empty home shows that neither option created a data or config folder on its way out.
    EXPECT_TRUE(fs::is_empty(home.path()));
}

// The words after the program's name are ours, never Qt's options; "--" ends the options.
TEST(Program, EveryWordIsAFileNameAndDoubleDashEndsTheOptions) {
    // Each case pairs an argv with the file fileArgument should pick, or none. "-reverse" stays a
    // file name even without "--". A lone "--" yields no file, and a second "--" after the first
    // is itself the file name.
    const struct {
        std::vector<const char*> argv;
        std::optional<fs::path> file;
    } cases[] = {
        {{"tarvel-edit"}, std::nullopt},           {{"tarvel-edit", "mein.tvl"}, "mein.tvl"},
        {{"tarvel-edit", "-reverse"}, "-reverse"}, {{"tarvel-edit", "--", "-reverse"}, "-reverse"},
        {{"tarvel-edit", "--", "--"}, "--"},       {{"tarvel-edit", "--"}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Streaming argv.back() names the failing case, since the last word is the one under test.
        EXPECT_EQ(fileArgument(static_cast<int>(c.argv.size()), c.argv.data()), c.file)
            << c.argv.back();
    }
    // After "--", --version is a file name: the window opens instead of the version.
    const TempFolder data;
    ChildProcess edit(TARVEL_EDIT_PROGRAM, {"--", "--version"}, windowEnvironment(data.path()));
    ASSERT_TRUE(edit.started());
    // The signal is sent only once the child catches SIGTERM. Under the default action it would
    // die by the signal instead of exiting with status 0.
    ASSERT_TRUE(edit.catches(SIGTERM));
    ASSERT_EQ(::kill(edit.pid(), SIGTERM), 0);
    EXPECT_EQ(exitText(edit.ended()), "exit status 0") << edit.output();
    // The version string must be absent from the output, proving "--version" after "--" was taken
    // as a level name and not as the option.
    EXPECT_EQ(edit.output().find(TARVEL_VERSION), std::string::npos) << edit.output();
}

TEST(Program, QuitSignalsCloseTheWindowAndAnUntouchedLevelLeavesNothing) {
    // SIGTERM and SIGINT each get a fresh data folder and a fresh editor; the scoped trace names
    // the signal in any failure.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(::strsignal(signal));
        const TempFolder data;
        ChildProcess edit(TARVEL_EDIT_PROGRAM, {}, windowEnvironment(data.path()));
        ASSERT_TRUE(edit.started());
        ASSERT_TRUE(edit.catches(signal));
        ASSERT_EQ(::kill(edit.pid(), signal), 0);
        EXPECT_EQ(exitText(edit.ended()), "exit status 0") << edit.output();
        // With nothing edited, quitting may leave at most an empty recovery folder; any file
        // inside it fails the check.
        EXPECT_FALSE(fs::exists(data.path() / "tarvel" / "recovery") &&
                     !fs::is_empty(data.path() / "tarvel" / "recovery"));
    }
}

// A kept level is laid into the recovery folder before the start, so the editor finds it and
// offers it. Ending the program by signal at that point must not discard it.
TEST(Program, AQuitSignalWhileTheKeptLevelIsOfferedKeepsItForTheNextStart) {
    const TempFolder data;
    const fs::path kept = data.path() / "tarvel" / "recovery" / "4711-1.tvl";
    fs::create_directories(kept.parent_path());
    testing::writeFile(kept, "Nam=Halb fertig\r\nGrav=5\r\nLine0=...\r\nLine4=GGG\r\n");
    // The companion file shares the level's name with the extension replaced by .origin, and is
    // written empty.
    testing::writeFile(fs::path(kept).replace_extension(".origin"), "");
    ChildProcess edit(TARVEL_EDIT_PROGRAM, {}, windowEnvironment(data.path()));
    ASSERT_TRUE(edit.started());
    ASSERT_TRUE(edit.catches(SIGTERM));
    // "Wiederherstellen?" is up, or about to be: the signal answers it and the editor ends.
    ASSERT_EQ(::kill(edit.pid(), SIGTERM), 0);
    EXPECT_EQ(exitText(edit.ended()), "exit status 0") << edit.output();
    EXPECT_TRUE(fs::exists(kept));
}

// Three inputs that are no readable level. One is a named pipe, which a blocking open or read
// would wait on forever. One is a file with a NUL and control bytes after a plausible line. The
// last is the data folder itself. Each run must still end with status 0 after SIGTERM.
TEST(Program, AFileThatIsNoLevelIsRefusedWithoutHanging) {
    const TempFolder data;
    const fs::path fifo = data.path() / "pipe.tvl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The explicit length 11 keeps the bytes after the embedded NUL: "Line1=GG" is 8 characters,
    // plus \0, \x01 and \x02. A plain char-pointer constructor would stop at the NUL.
    testing::writeFile(data.path() / "binary.tvl", std::string("Line1=GG\0\x01\x02", 11));
    for (const fs::path& file : {fifo, data.path() / "binary.tvl", data.path()}) {
        SCOPED_TRACE(file);
        ChildProcess edit(TARVEL_EDIT_PROGRAM, {file.string()}, windowEnvironment(data.path()));
        ASSERT_TRUE(edit.started());
        ASSERT_TRUE(edit.catches(SIGTERM));
        // The refusal is up (or the window is): the signal closes it and the program ends.
        ASSERT_EQ(::kill(edit.pid(), SIGTERM), 0);
        EXPECT_EQ(exitText(edit.ended()), "exit status 0") << edit.output();
    }
}

} // namespace
} // namespace tarvel::editor
