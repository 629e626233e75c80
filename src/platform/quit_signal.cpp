#include "platform/quit_signal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tarvel::quitsignal {

namespace {

std::atomic<bool> signalled{false};
// Written from the handler, so plain ints set once before the handlers go in.
int pipeRead = -1;
int pipeWrite = -1;
std::atomic<bool> installed{false};

static_assert(std::atomic<bool>::is_always_lock_free, "the handler may only touch lock-free state");

extern "C" void onQuitSignal(int) {
    const int saved = errno;
    signalled.store(true);
    if (pipeWrite >= 0) {
        const char byte = 'q';
        // A full pipe already says it: the result does not matter.
        [[maybe_unused]] const ssize_t n = ::write(pipeWrite, &byte, 1);
    }
    errno = saved;
}

} // namespace

void install() {
    if (installed.exchange(true)) {
        return;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        pipeRead = fds[0];
        pipeWrite = fds[1];
    }
    struct sigaction action {};
    action.sa_handler = &onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
}

bool raised() {
    return signalled.load();
}

int notifyFd() {
    return pipeRead;
}

void reset() {
    signalled.store(false);
    if (pipeRead >= 0) {
        char buffer[64];
        while (::read(pipeRead, buffer, sizeof buffer) > 0) {
        }
    }
}

} // namespace tarvel::quitsignal
