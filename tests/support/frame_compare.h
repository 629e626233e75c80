#pragma once
// A captured frame against its reference picture, pixel for pixel: how many pixels differ at
// all, how many by more than a tolerance, the largest difference and where it starts.

#include "support/png_image.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tarvel::testing {

struct PixelDifference {
    int x = 0;
    int y = 0;
    std::array<std::uint8_t, 3> expected{};
    std::array<std::uint8_t, 3> actual{};
};

struct FrameDifference {
    bool sameSize = true;
    std::size_t differing = 0;       // pixels with any channel off by any amount
    std::size_t beyondTolerance = 0; // pixels with a channel off by more than the tolerance
    int largest = 0;                 // the largest difference of one channel
    std::optional<PixelDifference> firstDiffering;
    std::optional<PixelDifference> firstBeyond;

    bool passes() const { return sameSize && beyondTolerance == 0; }
};

// Pixels whose every channel is within `tolerance` levels of the reference count as the same
// picture (they are still counted as differing).
FrameDifference compareFrames(const RgbImage& expected, const RgbImage& actual, int tolerance);

// The reference darkened to a quarter, pixels off by more than the tolerance in red and those
// off by less in yellow. Pictures of different sizes give the actual one darkened.
RgbImage differenceImage(const RgbImage& expected, const RgbImage& actual, int tolerance);

// One line for a test's failure message: counts, largest difference, first pixels.
std::string describe(const FrameDifference& d);

} // namespace tarvel::testing
