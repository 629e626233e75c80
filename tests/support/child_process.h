#pragma once
// A program of ours started as a user starts it: a child process with its own environment, its
// output gathered, and waits for its signal handlers and its end with a generous deadline.

#include <chrono>
#include <cstring>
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

namespace tarvel::testing {

using Clock = std::chrono::steady_clock;

// Generous: a loaded machine starts Qt slowly, and a program that hangs still fails.
constexpr auto kDeadline = std::chrono::seconds(60);
constexpr auto kPollStep = std::chrono::milliseconds(10);

// The test's own environment with some variables set; a variable set to nothing is taken out.
inline std::vector<std::string>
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

// A program as a child process, its output (standard output and error) in a pipe.
// A child still running at the end is killed.
class ChildProcess {
  public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& env) {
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
        std::vector<std::string> argStrings = {program};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        const std::vector<char*> argv = pointers(argStrings);
        const std::vector<char*> envp = pointers(env);
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) !=
            0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }
    ~ChildProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) {
            ::close(output_);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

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

inline std::string exitText(const std::optional<int>& status) {
    if (!status) {
        return "still running at the deadline";
    }
    if (WIFSIGNALED(*status)) {
        return std::string("killed by ") + ::strsignal(WTERMSIG(*status));
    }
    return "exit status " + std::to_string(WEXITSTATUS(*status));
}

} // namespace tarvel::testing
