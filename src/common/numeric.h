#pragma once
// The game's number rules, in one place: reading numbers from text, whole numbers by rounding
// half to even (clamped to the target's range), cutting towards minus infinity, and Single
// (float) values that are computed in double and rounded once when stored.

#include <cstdint>
#include <string_view>

namespace tarvel {

// The leading decimal number of a text: leading blanks skipped, optional sign, digits with at
// most one decimal point, optional exponent ("e" or "E" with optional sign and digits).
// Reading stops at the first character that cannot continue the number; a text without a
// leading number reads as 0. Too large a value reads as an infinity of its sign.
double readNumber(std::string_view text);

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). A value beyond the
// type's range is clamped to it, NaN gives 0.
std::int16_t roundToInt16(double value);
std::int32_t roundToInt32(double value);

// Int(): the greatest whole number not above the value (cuts towards minus infinity).
double floorInt(double value);

// A Single stored from a double intermediate.
inline float single(double value) {
    return static_cast<float>(value);
}

} // namespace tarvel
