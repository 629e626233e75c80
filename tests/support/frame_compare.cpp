/*
 * Compares two RGB pictures pixel by pixel. compareFrames walks them in reading order and takes
 * each pixel's largest channel difference from channelDifference. It counts that pixel and keeps
 * the first pixel off at all and the first pixel off beyond the tolerance. differenceImage uses
 * the same measure to paint a darkened copy, and describe turns the counts into one failure line.
 * Pictures of different sizes are not compared pixel by pixel at all.
 */
#include "support/frame_compare.h"

#include <algorithm>
#include <cstdlib>

namespace tarvel::testing {

namespace {

// Each channel of the difference image's background is divided by this, so 100 becomes 25.
constexpr int kDarkening = 4;
constexpr std::array<std::uint8_t, 3> kBeyondColour{255, 0, 0};
constexpr std::array<std::uint8_t, 3> kWithinColour{255, 255, 0};

// The largest difference of one channel between two pixels.
int channelDifference(const std::uint8_t* a, const std::uint8_t* b) {
    // Taking the largest channel rather than a sum means a pixel off by 2 in every channel still
    // counts as off by 2, within a tolerance of 2.
    int largest = 0;
    for (int c = 0; c < 3; ++c) {
        largest = std::max(largest, std::abs(int{a[c]} - int{b[c]}));
    }
    return largest;
}

PixelDifference pixelAt(const RgbImage& expected, const RgbImage& actual, int x, int y) {
    PixelDifference p{x, y, {}, {}};
    std::copy_n(expected.at(x, y), 3, p.expected.begin());
    std::copy_n(actual.at(x, y), 3, p.actual.begin());
    return p;
}

std::string text(const PixelDifference& p) {
    const auto rgb = [](const std::array<std::uint8_t, 3>& c) {
        return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " +
               std::to_string(c[2]) + ")";
    };
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + "): " + rgb(p.actual) +
           " instead of " + rgb(p.expected);
}

} // namespace

FrameDifference compareFrames(const RgbImage& expected, const RgbImage& actual, int tolerance) {
    FrameDifference d;
    if (expected.w != actual.w || expected.h != actual.h) {
        d.sameSize = false;
        return d;
    }
    // Rows are outside and columns inside, so the first pixels kept are the first in reading
    // order: (3, 1) comes before (1, 2).
    for (int y = 0; y < expected.h; ++y) {
        for (int x = 0; x < expected.w; ++x) {
            const int off = channelDifference(expected.at(x, y), actual.at(x, y));
            if (off == 0) {
                continue;
            }
            ++d.differing;
            d.largest = std::max(d.largest, off);
            // Only the first pixel of each kind is kept; later ones only add to the counts.
            if (!d.firstDiffering) {
                d.firstDiffering = pixelAt(expected, actual, x, y);
            }
            // A pixel off by exactly the tolerance is still within it.
            if (off > tolerance) {
                ++d.beyondTolerance;
                if (!d.firstBeyond) {
                    d.firstBeyond = pixelAt(expected, actual, x, y);
                }
            }
        }
    }
    return d;
}

RgbImage differenceImage(const RgbImage& expected, const RgbImage& actual, int tolerance) {
    const bool sameSize = expected.w == actual.w && expected.h == actual.h;
    // With different sizes there is no pixel-by-pixel comparison, so the actual picture, darkened,
    // is all that is shown.
    RgbImage out = sameSize ? expected : actual;
    for (std::uint8_t& v : out.rgb) {
        v = static_cast<std::uint8_t>(v / kDarkening);
    }
    if (!sameSize) {
        return out;
    }
    for (int y = 0; y < out.h; ++y) {
        for (int x = 0; x < out.w; ++x) {
            const int off = channelDifference(expected.at(x, y), actual.at(x, y));
            if (off != 0) {
                const auto& colour = off > tolerance ? kBeyondColour : kWithinColour;
                std::copy(colour.begin(), colour.end(), out.at(x, y));
            }
        }
    }
    return out;
}

std::string describe(const FrameDifference& d) {
    if (!d.sameSize) {
        return "the frame's size differs from the reference's";
    }
    std::string s = std::to_string(d.differing) + " pixels differ, " +
                    std::to_string(d.beyondTolerance) + " beyond the tolerance; largest " +
                    "difference " + std::to_string(d.largest);
    if (d.firstDiffering) {
        s += "; first differing pixel " + text(*d.firstDiffering);
    }
    if (d.firstBeyond) {
        s += "; first beyond the tolerance " + text(*d.firstBeyond);
    }
    return s;
}

} // namespace tarvel::testing
