// SIGTERM, SIGINT and SIGHUP become a quit request the program sees, instead of ending it.

#include "platform/quit_signal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>

namespace tarvel {
namespace {

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

TEST(QuitSignal, EachSignalIsNotedAndWakesAWaitingLoop) {
    quitsignal::install();
    quitsignal::install(); // twice changes nothing
    ASSERT_GE(quitsignal::notifyFd(), 0);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        quitsignal::reset();
        EXPECT_FALSE(quitsignal::raised());
        EXPECT_FALSE(readable(quitsignal::notifyFd()));
        // The process lives on: the handler only notes the signal.
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(quitsignal::raised());
        EXPECT_TRUE(readable(quitsignal::notifyFd()));
    }
    quitsignal::reset();
    EXPECT_FALSE(quitsignal::raised());
}

} // namespace
} // namespace tarvel
