#pragma once
// The letters of a level code: bytes written five bits to a character in an alphabet that is
// safe to type, read out loud and paste into a chat (digits and capitals without I, L, O and U,
// which look or sound like others), in groups of five joined by dashes. Reading forgives what a
// person typing it may change: lower case, blanks, line breaks and dashes anywhere, and the
// look-alikes O for 0 and I or L for 1.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// Characters per group and the mark between groups.
inline constexpr std::size_t kCodeGroupLength = 5;
inline constexpr char kCodeGroupMark = '-';

// The bytes as code letters, grouped.
std::string codeLetters(const std::vector<std::uint8_t>& bytes);

// What reading code letters gave: the bytes, or the first character that is no code letter
// (as UTF-8, for the message), or nothing at all when only the count of letters is impossible
// (a letter too many or too few to make whole bytes).
struct CodeLettersReading {
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string strayCharacter;
};

CodeLettersReading readCodeLetters(std::string_view text);

} // namespace tarvel
