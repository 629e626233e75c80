#pragma once
// The game's number rules, in one place: reading numbers from text, whole numbers by rounding
// half to even (clamped to the target's range), cutting towards minus infinity, and Single
// (float) values that are computed in double and rounded once when stored.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace tarvel {

// The leading decimal number of a text: leading blanks skipped, optional sign, digits with at
// most one decimal point, optional exponent ("e" or "E" with optional sign and digits).
// Reading stops at the first character that cannot continue the number; a text without a
// leading number reads as 0. Too large a value reads as an infinity of its sign.
double readNumber(std::string_view text);

namespace detail {

// The nearest whole number, halves to the even one, as the processor rounds in its default
// mode: below 2^52 adding and taking away 2^52 leaves exactly that, at or above it every double
// is whole. (The sign of a zero may differ from nearbyint's; as a whole number it is 0 either
// way.) Inline, since the runner's rules ask it several times a frame.
inline double nearestWhole(double value) {
    constexpr double kWhole = 4503599627370496.0; // 2^52
    if (!(std::fabs(value) < kWhole)) {
        return value;
    }
    return value < 0 ? (value - kWhole) + kWhole : (value + kWhole) - kWhole;
}

template <typename Int> Int roundClamped(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double r = nearestWhole(value);
    if (r <= static_cast<double>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    if (r >= static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(r);
}

} // namespace detail

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). A value beyond the
// type's range is clamped to it, NaN gives 0.
inline std::int16_t roundToInt16(double value) {
    return detail::roundClamped<std::int16_t>(value);
}
inline std::int32_t roundToInt32(double value) {
    return detail::roundClamped<std::int32_t>(value);
}

// Int(): the greatest whole number not above the value (cuts towards minus infinity).
double floorInt(double value);

// A Single stored from a double intermediate.
inline float single(double value) {
    return static_cast<float>(value);
}

} // namespace tarvel
