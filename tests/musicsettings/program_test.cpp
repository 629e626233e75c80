// tunewick as it is started: its two command-line words, and the quit signals.

#include "platform/temp_folder.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tunewick {
namespace {

namespace fs = std::filesystem;
using tarvel::testing::ChildProcess;
using tarvel::testing::environment;
using tarvel::testing::exitText;
using tarvel::testing::readFile;
using tarvel::testing::TempFolder;
using tarvel::testing::writeFile;

// `--help` and `--version` must answer with no display available. `HOME` and `XDG_CONFIG_HOME`
// point into an empty temporary folder, so any file written would show.
TEST(Program, HelpAndVersionAnswerWithoutADisplay) {
    const TempFolder home;
    // No display of any kind: a program that started Qt first would abort here.
    const std::vector<std::string> env = environment({{"DISPLAY", {}},
                                                      {"WAYLAND_DISPLAY", {}},
                                                      {"QT_QPA_PLATFORM", {}},
                                                      {"HOME", home.path().string()},
                                                      {"XDG_CONFIG_HOME", home.path().string()}});
    struct Case {
        const char* arg;
        std::vector<std::string> pieces; // what the answer holds
    };
    // `--version` expects the program name, the build version and a newline. `--help` expects the
    // usage line, the settings file's location and the stored key's name.
    for (const Case& c :
         {Case{"--version", {std::string("tunewick ") + TARVEL_VERSION + "\n"}},
          Case{"--help",
               {"Usage: tunewick", "${XDG_CONFIG_HOME:-~/.config}/WEXA2003/settings.json",
                "\"MusicPath\""}}}) {
        ChildProcess tunewick(TUNEWICK_PROGRAM, {c.arg}, env);
        ASSERT_TRUE(tunewick.started());
        const std::optional<int> status = tunewick.ended();
        // `exitText` renders the status as text, so a crash or signal prints readably in the
        // failure.
        EXPECT_EQ(exitText(status), "exit status 0") << c.arg;
        const std::string text = tunewick.output();
        for (const std::string& piece : c.pieces) {
            EXPECT_NE(text.find(piece), std::string::npos) << c.arg << " lacks " << piece << ":\n"
                                                           << text;
        }
    }
    // Asking stores nothing.
    EXPECT_TRUE(fs::is_empty(home.path()));
}

// For each quit signal, the program starts on a stored folder and receives the signal. It must
// exit with status 0, leave the settings file's content and write time unchanged, and put nothing
// else beside it.
TEST(Program, QuitSignalsCloseTheWindowAsItsCloseBoxDoes) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        const TempFolder config;
        const fs::path folder = config.path() / "WEXA2003";
        fs::create_directories(config.path() / "music");
        fs::create_directories(folder);
        const std::string stored =
            R"({"Settings": {"MusicPath": ")" + (config.path() / "music").string() + "\"}}\n";
        writeFile(folder / "settings.json", stored);
        // The remembered write time also catches a rewrite that produces identical content.
        const auto written = fs::last_write_time(folder / "settings.json");

        // The caller's platform plugin is kept if one is set, otherwise offscreen is used, so the
        // test runs without a display.
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        ChildProcess tunewick(
            TUNEWICK_PROGRAM, {},
            environment({{"XDG_CONFIG_HOME", config.path().string()},
                         {"QT_QPA_PLATFORM", platform ? platform : "offscreen"}}));
        ASSERT_TRUE(tunewick.started());
        // Once the handler is in, a signal is never lost: if the window is not up yet, the
        // request waits until its event loop runs.
        ASSERT_TRUE(tunewick.catches(signal));
        // A signal sent before the handler is installed would get the default action, which ends
        // the process by that signal instead of with status 0.
        ASSERT_EQ(::kill(tunewick.pid(), signal), 0);
        const std::optional<int> status = tunewick.ended();
        EXPECT_EQ(exitText(status), "exit status 0") << tunewick.output();

        EXPECT_EQ(readFile(folder / "settings.json"), stored);
        EXPECT_EQ(fs::last_write_time(folder / "settings.json"), written);
        // A single entry means no temporary or backup file was left next to the settings file.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
}

} // namespace
} // namespace tunewick
