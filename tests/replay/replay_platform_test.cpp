// Playing a replay's answers back: a run that asks something else than was recorded is told
// apart, and from then on every loop is asked to end.

#include "platform/key_codes.h"
#include "replay/replay_platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarvel {
namespace {

// Frame 0: the clock, Escape; frame 1: a pump that typed "x", the joystick, a quit request.
Replay twoFrames() {
    Replay r;
    r.addClock(500);
    r.addKey(vk::Escape, 1);
    r.startFrame();
    r.addTyped(U"x");
    r.addJoystick(true, {.x = 1, .y = 2, .buttons = 3});
    r.addFlag(Query::QuitRequested, false);
    return r;
}

void askFrame0(ReplayPlatform& p) {
    EXPECT_EQ(p.msclock(), 500);
    EXPECT_EQ(p.keyState(vk::Escape), 1);
}

void askFrame1(ReplayPlatform& p) {
    std::u32string typed = U"a";
    p.pumpMessages(typed);
    EXPECT_EQ(typed, U"ax");
    JoystickReading reading;
    EXPECT_TRUE(p.readJoystick(reading));
    EXPECT_EQ(reading.buttons, 3u);
    EXPECT_FALSE(p.quitRequested());
}

TEST(ReplayPlatform, ServesTheRecordingAndNotesWhereTheRunLeavesIt) {
    struct Case {
        const char* name;
        std::function<void(ReplayPlatform&)> run;
        const char* divergence; // empty: the run asked exactly what was recorded
    };
    const std::vector<Case> cases = {
        {"the same questions",
         [](ReplayPlatform& p) {
             askFrame0(p);
             p.frameStarts();
             askFrame1(p);
         },
         ""},
        {"another key",
         [](ReplayPlatform& p) {
             p.msclock();
             p.keyState(vk::Space);
         },
         "frame 0: the run asked key 32, the recording answers key 27"},
        {"another query", [](ReplayPlatform& p) { p.mousePosition(); },
         "frame 0: the run asked the mouse, the recording answers the clock"},
        {"a question too many",
         [](ReplayPlatform& p) {
             askFrame0(p);
             p.msclock();
         },
         "frame 0: the run asked the clock after the frame's last answer"},
        {"a question too few",
         [](ReplayPlatform& p) {
             p.msclock();
             p.frameStarts();
         },
         "frame 0: the run asked less than the recording holds"},
        {"a frame too many",
         [](ReplayPlatform& p) {
             askFrame0(p);
             p.frameStarts();
             askFrame1(p);
             p.frameStarts();
         },
         "frame 2: the run goes on after the recording ends"},
        {"a frame too few", [](ReplayPlatform& p) { askFrame0(p); },
         "frame 0: the run ended before the recording does"},
    };
    const Replay replay = twoFrames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayPlatform platform(replay);
        c.run(platform);
        const bool clean = platform.finish();
        EXPECT_EQ(platform.divergence(), c.divergence);
        EXPECT_EQ(clean, std::string(c.divergence).empty());
        if (!clean) {
            // Every loop of the run leaves, and nothing is answered any more.
            EXPECT_TRUE(platform.quitRequested());
            EXPECT_EQ(platform.keyState(vk::Escape), 0);
            EXPECT_EQ(platform.divergence(), c.divergence); // the first divergence stays
        }
    }
}

// The longest key runs a replay may hold: every key asked 2^24 times in a row is more asks
// than an int counts (the sanitizer build once caught the overflow here).
TEST(ReplayPlatform, TheLongestKeyRunsAreServedKeyByKey) {
    const struct {
        int firstKey;
        int lastKey;
        int askedKey; // asked after the first key's first answer
        const char* divergence;
    } cases[] = {
        {0, 255, 0, ""},
        {0, 255, 1, "frame 0: the run asked key 1, the recording answers key 0"},
        {128, 255, 128, ""},
    };
    for (const auto& c : cases) {
        Replay replay;
        replay.addKeyRun(c.firstKey, c.lastKey, 1 << 24, 7);
        ReplayPlatform p(replay);
        EXPECT_EQ(p.keyState(c.firstKey), 7);
        p.keyState(c.askedKey);
        EXPECT_EQ(p.divergence(), c.divergence);
    }
}

} // namespace
} // namespace tarvel
