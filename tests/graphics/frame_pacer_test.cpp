// Frame pacing where the swap does not wait for the display: a simulated loop whose frames take
// a chosen time to draw, sleeping as the pacer says.

#include "graphics/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvel {
namespace {

constexpr double kPeriod = 1000.0 / 60;

// A frame of the simulated loop: the time it takes to draw, the swap's own time, and how late
// the wait before the swap wakes up.
struct Frame {
    double draw = 0;
    double swap = 0;
    double wakeLate = 0;
};

// The times at which the swaps returned; a waiting swap returns at the next refresh, another
// one after its own time.
std::vector<double> swapTimes(FramePacer& pacer, const std::vector<Frame>& frames,
                              bool swapWaits = false) {
    std::vector<double> times;
    double now = 0;
    for (const Frame& f : frames) {
        now += f.draw;
        now += pacer.beforeSwap(now) + f.wakeLate + f.swap;
        if (swapWaits) {
            now = (static_cast<long>(now / kPeriod) + 1) * kPeriod;
        }
        times.push_back(now);
        pacer.afterSwap(now);
    }
    return times;
}

// Frames that take `draw` ms each to draw, and whose swap takes no time.
std::vector<double> swapTimes(FramePacer& pacer, const std::vector<double>& draw,
                              bool swapWaits = false) {
    std::vector<Frame> frames;
    for (const double d : draw) {
        frames.push_back({d});
    }
    return swapTimes(pacer, frames, swapWaits);
}

double shortestInterval(const std::vector<double>& times, std::size_t from) {
    double shortest = 1e9;
    for (std::size_t i = from + 1; i < times.size(); ++i) {
        shortest = std::min(shortest, times[i] - times[i - 1]);
    }
    return shortest;
}

TEST(FramePacer, OffNeverWaits) {
    FramePacer pacer;
    pacer.setMode(FramePacer::Mode::Off, kPeriod);
    const auto times = swapTimes(pacer, std::vector<double>(100, 1.0));
    EXPECT_DOUBLE_EQ(times.back(), 100.0);
    EXPECT_FALSE(pacer.pacing());
}

TEST(FramePacer, WithoutVsyncFramesKeepToTheRefreshRate) {
    FramePacer pacer;
    pacer.setMode(FramePacer::Mode::Always, kPeriod);
    // Fast frames, then three slow ones, then fast again.
    std::vector<double> draw(60, 2.0);
    draw.insert(draw.end(), 3, 40.0);
    draw.insert(draw.end(), 60, 2.0);
    const auto times = swapTimes(pacer, draw);

    // 60 fast frames last 59 periods from the first swap.
    EXPECT_NEAR(times[59] - times[0], 59 * kPeriod, 1e-6);
    // Slow frames are not made up for with a burst of fast ones afterwards.
    EXPECT_GE(shortestInterval(times, 0), kPeriod - 1e-6);
    EXPECT_NEAR(times.back() - times[62], 60 * kPeriod, 1e-6);
}

// Paced frames whose swap takes time of its own (handing the picture to the X server) and
// whose wait may wake late: the swaps keep to slots one period apart, so the returns do too;
// a late one is a single missed frame, and the frames after it land on their slots again.
struct SlotCase {
    const char* name;
    // Applied to frame 60 of 120, each drawn in 6 ms with a swap of 3 ms.
    Frame odd;
    int missed;
    double shortest;
};

TEST(FramePacer, PacedSwapsLandOnTheirSlots) {
    const SlotCase cases[] = {
        {"steady frames", {6, 3}, 0, kPeriod},
        {"a wait that wakes 4 ms late", {6, 3, 4}, 1, kPeriod - 4},
        {"a swap that stalls 5 ms", {6, 8}, 1, kPeriod - 5},
        {"a frame drawn 4 ms too slowly", {6 + kPeriod - 9 + 4, 3}, 1, kPeriod},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer;
        pacer.setMode(FramePacer::Mode::Always, kPeriod);
        std::vector<Frame> frames(120, Frame{6, 3});
        frames[60] = c.odd;
        const auto times = swapTimes(pacer, frames);

        int missed = 0;
        for (std::size_t i = 1; i < times.size(); ++i) {
            missed += times[i] - times[i - 1] > kPeriod + 1 ? 1 : 0;
        }
        EXPECT_EQ(missed, c.missed);
        EXPECT_NEAR(shortestInterval(times, 0), c.shortest, 1e-6);
        // Before the odd frame and from the one after it, the returns are one period apart.
        EXPECT_NEAR(times[59] - times[0], 59 * kPeriod, 1e-6);
        EXPECT_NEAR(times[119] - times[61], 58 * kPeriod, 1e-6);
    }
}

TEST(FramePacer, ASwapThatReturnsAtOnceIsFoundOut) {
    FramePacer pacer;
    pacer.setMode(FramePacer::Mode::Detect, kPeriod);
    const auto times = swapTimes(pacer, std::vector<double>(120, 1.0));
    EXPECT_TRUE(pacer.pacing());
    // Unpaced only while the fast swaps are counted.
    const std::size_t found = FramePacer::kFastSwapsToPace;
    EXPECT_NEAR(times[found] - times[0], found * 1.0, 1e-6);
    EXPECT_GE(shortestInterval(times, found), kPeriod - 1e-6);
}

TEST(FramePacer, AWaitingSwapIsLeftAlone) {
    FramePacer pacer;
    pacer.setMode(FramePacer::Mode::Detect, kPeriod);
    // Every fifth frame misses its refresh and the next comes right after it.
    std::vector<double> draw;
    for (int i = 0; i < 300; ++i) {
        draw.push_back(i % 5 == 4 ? 18.0 : 3.0);
    }
    swapTimes(pacer, draw, true);
    EXPECT_FALSE(pacer.pacing());
}

} // namespace
} // namespace tarvel
