#include "platform/key_codes.h"
#include "platform/scripted_platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace tarvel {
namespace {

using ::testing::ElementsAre;

// 100000 plus three frames of 10 gives 100030. After the step is set to 25, one frame, 5 ms
// advanced and 7 ms slept give 100030 + 25 + 5 + 7 = 100067, while the frame count rises only for
// nextFrame.
TEST(ScriptedPlatform, ClockMovesPerFrameAndWhenTimeIsSpent) {
    ScriptedPlatform platform(10, 100000);
    EXPECT_EQ(platform.msclock(), 100000);
    EXPECT_EQ(platform.frame(), 0);
    for (int i = 0; i < 3; ++i) {
        platform.nextFrame();
    }
    EXPECT_EQ(platform.msclock(), 100030);
    EXPECT_EQ(platform.frame(), 3);

    platform.setMsPerFrame(25);
    platform.nextFrame();
    platform.advanceClock(5);
    platform.sleepMs(7);
    EXPECT_EQ(platform.msclock(), 100067);
    EXPECT_EQ(platform.frame(), 4);
}

// The clock is a 32-bit value that wraps: max - 5 plus 10 is min + 4, and a negative sleep of 5
// from there wraps back to max.
TEST(ScriptedPlatform, ClockWrapsLikeA32BitCounter) {
    ScriptedPlatform platform(10, std::numeric_limits<std::int32_t>::max() - 5);
    platform.nextFrame();
    EXPECT_EQ(platform.msclock(), std::numeric_limits<std::int32_t>::min() + 4);
    platform.sleepMs(-5);
    EXPECT_EQ(platform.msclock(), std::numeric_limits<std::int32_t>::max());
}

// A wait that sleeps between its rounds, as the run start waits for the mouse button: the
// hook sees the clock after each sleep and lets the button go.
TEST(ScriptedPlatform, TheSleepHookActsInsideAWait) {
    // The hook runs after each 1 ms sleep has moved the clock, so it sees 5001, 5002, 5003 and
    // 5004. It lets the button go at 5004, which makes four sleeps, and no frame passes.
    ScriptedPlatform platform(10, 5000);
    platform.keys().keyDown(vk::LeftButton);
    int sleeps = 0;
    platform.onSleep = [&] {
        ++sleeps;
        if (platform.msclock() >= 5004) {
            platform.keys().keyUp(vk::LeftButton);
        }
    };
    while (platform.keyState(vk::LeftButton) != 0) {
        platform.sleepMs(1);
    }
    EXPECT_EQ(sleeps, 4);
    EXPECT_EQ(platform.msclock(), 5004);
    EXPECT_EQ(platform.frame(), 0);
}

TEST(ScriptedPlatform, KeysChangeOnTheirFrames) {
    ScriptedPlatform platform;
    // Changes scheduled for the current frame apply at once. Later ones wait for nextFrame to
    // reach their frame.
    platform.pressKey(0, vk::Up); // frame 0 happens at once
    platform.releaseKey(3, vk::Up);
    platform.pressKey(2, vk::Space);
    platform.releaseKey(2, vk::Space);

    EXPECT_TRUE(keyDown(platform.keyState(vk::Up)));
    EXPECT_FALSE(keyPressed(platform.keyState(vk::Space)));
    platform.nextFrame(); // 1
    EXPECT_TRUE(keyDown(platform.keyState(vk::Up)));
    EXPECT_FALSE(keyPressed(platform.keyState(vk::Space)));
    platform.nextFrame(); // 2: Space tapped within the frame
    // Space went down and up within frame 2, so only the pressed bit is set, and the next query
    // clears it.
    EXPECT_EQ(platform.keyState(vk::Space), 0x0001);
    EXPECT_EQ(platform.keyState(vk::Space), 0);
    platform.nextFrame(); // 3
    EXPECT_FALSE(keyPressed(platform.keyState(vk::Up)));
}

// Actions for one frame run in the order they were scheduled. One added during a run for the
// current frame runs in that same pass, and one added for a later frame joins the end of that
// frame's list. "late" is scheduled for frame 1 once frame 2 is already reached, and it runs at
// the following nextFrame.
TEST(ScriptedPlatform, ActionsRunInScheduledOrderAndPastFramesAtOnce) {
    ScriptedPlatform platform;
    std::vector<std::string> log;
    platform.at(2, [&] { log.push_back("2a"); });
    platform.at(1, [&] {
        log.push_back("1");
        platform.at(1, [&] { log.push_back("1 nested"); });
        platform.at(2, [&] { log.push_back("2c"); });
    });
    platform.at(2, [&] { log.push_back("2b"); });
    platform.nextFrame();
    platform.nextFrame();
    platform.at(1, [&] { log.push_back("late"); });
    platform.nextFrame();
    EXPECT_THAT(log, ElementsAre("1", "1 nested", "2a", "2b", "2c", "late"));
}

TEST(ScriptedPlatform, TypedTextArrivesAtTheNextPump) {
    ScriptedPlatform platform;
    platform.typeText(1, U"ab");
    platform.typeText(1, U"\u00e4\r");
    std::u32string typed = U"x";
    // Text scheduled for frame 1 is not delivered while frame 0 is current.
    platform.pumpMessages(typed);
    EXPECT_EQ(typed, U"x");

    platform.nextFrame();
    platform.pumpMessages(typed);
    // pumpMessages appends to the caller's string rather than replacing it, and each piece of
    // typed text is delivered only once. pumps counts every call, here three.
    EXPECT_EQ(typed, U"xab\u00e4\r");
    platform.pumpMessages(typed);
    EXPECT_EQ(typed, U"xab\u00e4\r");
    EXPECT_EQ(platform.pumps, 3);
}

TEST(ScriptedPlatform, JoystickReadingOnlyWhenPresent) {
    ScriptedPlatform platform;
    JoystickReading reading{111, 222, 3};
    // Without a joystick, readJoystick returns false and leaves the reading's fields as they were.
    EXPECT_FALSE(platform.readJoystick(reading));
    EXPECT_EQ(reading.x, 111);
    EXPECT_EQ(reading.y, 222);
    EXPECT_EQ(reading.buttons, 3u);

    platform.joystick = JoystickReading{32767, 0, 2};
    EXPECT_TRUE(platform.readJoystick(reading));
    EXPECT_EQ(reading.x, 32767);
    EXPECT_EQ(reading.y, 0);
    EXPECT_EQ(reading.buttons, 2u);
}

// The message box text is stored, and exitProcess throws instead of ending the test process.
TEST(ScriptedPlatform, ExitThrowsAndMessagesAreKept) {
    ScriptedPlatform platform;
    platform.messageBox("Fehler");
    EXPECT_THAT(platform.messages, ElementsAre("Fehler"));
    try {
        platform.exitProcess(3);
        FAIL() << "exitProcess returned";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 3);
    }
}

} // namespace
} // namespace tarvel
