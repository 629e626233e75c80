#pragma once
// UTF-8, the one way the game reads and writes it. A valid character is a well-formed sequence:
// no overlong forms, no surrogates, nothing beyond U+10FFFF, nothing cut short. Text from
// outside may still hold other bytes; how much of such a broken sequence makes one invalid
// character is the caller's choice (Broken), and an invalid character reads as U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvel::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// How much of a broken sequence is one invalid character.
enum class Broken {
    // Every byte that starts no valid sequence is a character of its own, so a valid sequence
    // after it is never swallowed.
    EachByte,
    // The lead byte and the continuation bytes after it, up to as many as the lead byte
    // announces: one character for the whole broken sequence.
    WholeSequence,
};

struct Character {
    char32_t value = kReplacement; // kReplacement for an invalid character
    std::size_t length = 1;        // in bytes, at least 1
    bool valid = false;
};

// The character that starts at byte `at`, which must lie within the text.
Character next(std::string_view text, std::size_t at, Broken broken = Broken::EachByte);

// Where the last character of a non-empty text starts, counted as next() with EachByte does:
// a valid sequence at the end stays whole, anything else is its last byte.
std::size_t lastStart(std::string_view text);

// The number of characters, counted as next() with EachByte does.
std::size_t count(std::string_view text);

// The code points of a text; an invalid character becomes U+FFFD.
std::u32string decode(std::string_view text, Broken broken);

// Appends one code point; one that is no Unicode scalar value (a surrogate, beyond U+10FFFF)
// is written as U+FFFD.
void append(std::string& out, char32_t c);
std::string encode(std::u32string_view text);

} // namespace tarvel::utf8
