// tunewick as it is started: its two command-line words, and the quit signals.

#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tunewick {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tarvel::testing::readFile;
using tarvel::testing::TempFolder;
using tarvel::testing::writeFile;

// Generous: a loaded machine starts Qt slowly, and a program that hangs still fails.
constexpr auto kDeadline = std::chrono::seconds(60);
constexpr auto kPollStep = std::chrono::milliseconds(10);

// The test's own environment with some variables set; a variable set to nothing is taken out.
std::vector<std::string>
environment(const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (!changes.contains(text.substr(0, text.find('=')))) {
            result.push_back(text);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            result.push_back(name + "=" + *value);
        }
    }
    return result;
}

// The real tunewick as a child process, its output (standard output and error) in a pipe.
// A child still running at the end is killed.
class Tunewick {
  public:
    Tunewick(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        output_ = fds[0];
        // Read only what is there, so a program that hangs cannot hang the test.
        ::fcntl(output_, F_SETFL, O_NONBLOCK);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        std::vector<std::string> argStrings = {TUNEWICK_PROGRAM};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        const std::vector<char*> argv = pointers(argStrings);
        const std::vector<char*> envp = pointers(env);
        if (::posix_spawn(&pid_, TUNEWICK_PROGRAM, &actions, nullptr, argv.data(), envp.data()) !=
            0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }
    ~Tunewick() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) {
            ::close(output_);
        }
    }
    Tunewick(const Tunewick&) = delete;
    Tunewick& operator=(const Tunewick&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Waits until the given signal has a handler of the program's own.
    bool catches(int signal) const {
        const auto end = Clock::now() + kDeadline;
        while (Clock::now() < end) {
            std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
            for (std::string line; std::getline(status, line);) {
                if (line.starts_with("SigCgt:") &&
                    (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0) {
                    return true;
                }
            }
            std::this_thread::sleep_for(kPollStep);
        }
        return false;
    }

    // The wait status once the program has ended; none if it runs past the deadline.
    std::optional<int> ended() {
        const auto end = Clock::now() + kDeadline;
        while (Clock::now() < end) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            std::this_thread::sleep_for(kPollStep);
        }
        return std::nullopt;
    }

    // What it has written so far; all of it once it has ended.
    std::string output() const {
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(output_, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

  private:
    static std::vector<char*> pointers(const std::vector<std::string>& strings) {
        std::vector<char*> result;
        for (const std::string& s : strings) {
            result.push_back(const_cast<char*>(s.c_str()));
        }
        result.push_back(nullptr);
        return result;
    }

    pid_t pid_ = -1;
    int output_ = -1;
};

std::string exitText(const std::optional<int>& status) {
    if (!status) {
        return "still running at the deadline";
    }
    if (WIFSIGNALED(*status)) {
        return std::string("killed by ") + ::strsignal(WTERMSIG(*status));
    }
    return "exit status " + std::to_string(WEXITSTATUS(*status));
}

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
    for (const Case& c :
         {Case{"--version", {std::string("tunewick ") + TARVEL_VERSION + "\n"}},
          Case{"--help",
               {"Usage: tunewick", "${XDG_CONFIG_HOME:-~/.config}/WEXA2003/settings.json",
                "\"MusicPath\""}}}) {
        Tunewick tunewick({c.arg}, env);
        ASSERT_TRUE(tunewick.started());
        const std::optional<int> status = tunewick.ended();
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
        const auto written = fs::last_write_time(folder / "settings.json");

        const char* platform = std::getenv("QT_QPA_PLATFORM");
        Tunewick tunewick({},
                          environment({{"XDG_CONFIG_HOME", config.path().string()},
                                       {"QT_QPA_PLATFORM", platform ? platform : "offscreen"}}));
        ASSERT_TRUE(tunewick.started());
        // Once the handler is in, a signal is never lost: if the window is not up yet, the
        // request waits until its event loop runs.
        ASSERT_TRUE(tunewick.catches(signal));
        ASSERT_EQ(::kill(tunewick.pid(), signal), 0);
        const std::optional<int> status = tunewick.ended();
        EXPECT_EQ(exitText(status), "exit status 0") << tunewick.output();

        EXPECT_EQ(readFile(folder / "settings.json"), stored);
        EXPECT_EQ(fs::last_write_time(folder / "settings.json"), written);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
}

} // namespace
} // namespace tunewick
