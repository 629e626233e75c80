#include "platform/sdl/box_quit_watch.h"

#include "platform/quit_signal.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace tarvel {

namespace {

// How often the watcher looks again while a quit is pending: the box's process may not have
// been started yet when the signal came.
constexpr int kRetryMs = 20;

// The parent's process id from /proc/<pid>/stat; -1 when it cannot be read.
pid_t parentOf(const char* pid) {
    const std::string path = std::string("/proc/") + pid + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0) {
        return -1;
    }
    buffer[n] = '\0';
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, so read from the
    // last closing one.
    const std::string stat(buffer);
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    char state = 0;
    int ppid = -1;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) != 2) {
        return -1;
    }
    return ppid;
}

} // namespace

int killChildProcesses() {
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) {
        return 0;
    }
    const pid_t self = ::getpid();
    int killed = 0;
    while (const dirent* entry = ::readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) {
            continue;
        }
        if (parentOf(entry->d_name) == self && ::kill(std::stoi(entry->d_name), SIGKILL) == 0) {
            ++killed;
        }
    }
    ::closedir(proc);
    return killed;
}

BoxQuitWatch::BoxQuitWatch() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return; // no watcher: the box behaves as before
    }
    stopRead_ = fds[0];
    stopWrite_ = fds[1];
    thread_ = std::thread([this] { watch(); });
}

BoxQuitWatch::~BoxQuitWatch() {
    if (thread_.joinable()) {
        const char byte = 's';
        [[maybe_unused]] const ssize_t n = ::write(stopWrite_, &byte, 1);
        thread_.join();
    }
    if (stopRead_ >= 0) {
        ::close(stopRead_);
        ::close(stopWrite_);
    }
}

void BoxQuitWatch::watch() {
    // The quit pipe is only looked at, never read: the program's own loops still need to see
    // the request after the box.
    const int quitFd = quitsignal::notifyFd();
    for (;;) {
        const bool quitting = quitsignal::raised();
        if (quitting) {
            killChildProcesses();
        }
        pollfd fds[2] = {{stopRead_, POLLIN, 0}, {quitFd, POLLIN, 0}};
        const nfds_t count = quitting || quitFd < 0 ? 1 : 2;
        const int ready = ::poll(fds, count, quitting ? kRetryMs : -1);
        if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
            return;
        }
    }
}

} // namespace tarvel
