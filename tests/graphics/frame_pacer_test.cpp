// Frame pacing where the swap does not wait for the display: a simulated loop whose frames take
// a chosen time to draw, sleeping as the pacer says.

#include "graphics/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvel {
namespace {

constexpr double kPeriod = 1000.0 / 60;

// The times at which the swaps returned, for frames that take `draw` ms each to draw; a
// waiting swap returns at the next refresh, another one at once.
std::vector<double> swapTimes(FramePacer& pacer, const std::vector<double>& draw,
                              bool swapWaits = false) {
    std::vector<double> times;
    double now = 0;
    for (const double d : draw) {
        now += d;
        now += pacer.beforeSwap(now);
        if (swapWaits) {
            now = (static_cast<long>(now / kPeriod) + 1) * kPeriod;
        }
        times.push_back(now);
        pacer.afterSwap(now);
    }
    return times;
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
