// A frame against its reference: small differences are counted but pass, anything beyond the
// tolerance fails and is shown where it is.

#include "support/frame_compare.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvel::testing {
namespace {

// With this, a difference of 2 levels passes and 3 fails in every case below.
constexpr int kTolerance = 2;

// A uniform picture with every channel at 100, so each change below shows as 100 plus its amount.
RgbImage grey(int w, int h) {
    RgbImage image(w, h);
    std::fill(image.rgb.begin(), image.rgb.end(), std::uint8_t{100});
    return image;
}

TEST(FrameCompare, CountsEveryDifferenceAndFailsOnlyBeyondTheTolerance) {
    struct Change {
        int x, y, channel, by;
    };
    struct Case {
        const char* what;
        std::vector<Change> changes;
        bool passes;
        std::size_t differing, beyond;
        int largest;
        int firstX, firstY; // the first differing pixel in reading order; -1: none
    };
    // Each case sets one channel to 100 plus `by`. For example, -3 gives 97, off by 3 and beyond
    // the tolerance of 2, so that case fails though only one pixel differs. In the second case (3,
    // 1) is the first differing pixel because row 1 is read before row 2.
    const Case cases[] = {
        {"the same", {}, true, 0, 0, 0, -1, -1},
        {"a level up and down", {{3, 1, 0, 1}, {1, 2, 2, -1}}, true, 2, 0, 1, 3, 1},
        {"two levels everywhere it differs", {{0, 0, 1, 2}, {4, 3, 0, -2}}, true, 2, 0, 2, 0, 0},
        {"three levels", {{2, 2, 1, -3}}, false, 1, 1, 3, 2, 2},
        {"a lost tile among small ones", {{1, 0, 0, 1}, {2, 3, 2, 90}}, false, 2, 1, 90, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RgbImage expected = grey(5, 4);
        RgbImage actual = expected;
        for (const Change& change : c.changes) {
            actual.at(change.x, change.y)[change.channel] =
                static_cast<std::uint8_t>(100 + change.by);
        }
        const FrameDifference d = compareFrames(expected, actual, kTolerance);
        EXPECT_EQ(d.passes(), c.passes) << describe(d);
        EXPECT_EQ(d.differing, c.differing);
        EXPECT_EQ(d.beyondTolerance, c.beyond);
        EXPECT_EQ(d.largest, c.largest);
        // There is no first differing pixel exactly when the case expects none (firstX of -1), and
        // its coordinates are checked only when one exists.
        ASSERT_EQ(d.firstDiffering.has_value(), c.firstX >= 0);
        if (d.firstDiffering) {
            EXPECT_EQ(d.firstDiffering->x, c.firstX);
            EXPECT_EQ(d.firstDiffering->y, c.firstY);
        }
    }
}

// The pictures are 5 x 4 against 4 x 5, the same number of pixels, so only the sizes themselves
// tell them apart.
TEST(FrameCompare, ADifferentSizeFails) {
    const FrameDifference d = compareFrames(grey(5, 4), grey(4, 5), kTolerance);
    EXPECT_FALSE(d.passes());
    EXPECT_EQ(describe(d), "the frame's size differs from the reference's");
}

TEST(FrameCompare, TheDifferenceImageMarksWherePixelsDiffer) {
    const RgbImage expected = grey(3, 1);
    RgbImage actual = expected;
    actual.at(1, 0)[0] = 102; // within the tolerance
    actual.at(2, 0)[2] = 0;   // beyond it
    // Pixel 0 is unchanged and shows 100 / 4 = 25. Pixel 1 is off by 2, within the tolerance, so
    // it is yellow. Pixel 2 is off by 100, so it is red and gives the largest difference.
    const RgbImage diff = differenceImage(expected, actual, kTolerance);
    const auto pixel = [&](int x) {
        const std::uint8_t* p = diff.at(x, 0);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(0), (std::vector<int>{25, 25, 25})); // darkened
    EXPECT_EQ(pixel(1), (std::vector<int>{255, 255, 0}));
    EXPECT_EQ(pixel(2), (std::vector<int>{255, 0, 0}));
    const FrameDifference d = compareFrames(expected, actual, kTolerance);
    // The message gives the actual colour first, then the reference's.
    EXPECT_EQ(describe(d), "2 pixels differ, 1 beyond the tolerance; largest difference 100; "
                           "first differing pixel (1, 0): (102, 100, 100) instead of "
                           "(100, 100, 100); first beyond the tolerance (2, 0): (100, 100, 0) "
                           "instead of (100, 100, 100)");
}

} // namespace
} // namespace tarvel::testing
