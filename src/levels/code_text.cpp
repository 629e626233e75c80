/*
 * Turns bytes into text of code letters, five bits to a letter, and reads such text back into
 * bytes. Writing takes the bits of each byte highest first, puts a group mark between groups of
 * kCodeGroupLength letters, and fills the last letter with zero bits. Reading looks each byte up
 * in a table built at compile time. It skips spaces, line ends and group marks, takes lower case
 * and look-alike letters, and collects the bits into bytes again. A stray character, or leftover
 * bits that writing would not have left, give a reading without bytes.
 */
#include "levels/code_text.h"

#include "common/utf8.h"

#include <array>

namespace tarvel {

namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kBitsPerLetter = 5;
constexpr int kNoLetter = -1;
constexpr int kSeparator = -2;

// The value of each byte as a code letter, kSeparator for what reading skips.
constexpr std::array<int, 256> letterValues() {
    std::array<int, 256> values{};
    for (int& v : values) {
        v = kNoLetter;
    }
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        const auto upper = static_cast<unsigned char>(kAlphabet[i]);
        values[upper] = static_cast<int>(i);
        if (upper >= 'A' && upper <= 'Z') {
            values[upper - 'A' + 'a'] = static_cast<int>(i);
        }
    }
    // Set after the alphabet, so these look-alikes read as the digits they resemble.
    for (const char lookAlike : {'O', 'o'}) {
        values[static_cast<unsigned char>(lookAlike)] = 0;
    }
    for (const char lookAlike : {'I', 'i', 'L', 'l'}) {
        values[static_cast<unsigned char>(lookAlike)] = 1;
    }
    // Set last, so these bytes are always skipped.
    for (const char skipped : {' ', '\t', '\r', '\n', kCodeGroupMark}) {
        values[static_cast<unsigned char>(skipped)] = kSeparator;
    }
    return values;
}

constexpr std::array<int, 256> kLetterValues = letterValues();

// The character of the text that starts at byte `at`, whole even when it is UTF-8 of several
// bytes.
std::string characterAt(std::string_view text, std::size_t at) {
    // utf8::next gives the length of a character of several bytes, so the report shows the whole
    // character, not a single byte of it.
    return std::string(text.substr(at, utf8::next(text, at).length));
}

} // namespace

std::string codeLetters(const std::vector<std::uint8_t>& bytes) {
    std::string letters;
    std::uint32_t buffer = 0;
    int bits = 0;
    const auto put = [&letters](std::uint32_t value) {
        // A mark comes before each letter that starts a new group. With a group length of 4, the
        // mark comes when 4 letters are written (5 % 5 == 0), and again at size 9.
        if (!letters.empty() && (letters.size() + 1) % (kCodeGroupLength + 1) == 0) {
            letters += kCodeGroupMark;
        }
        // buffer >> bits can have more than five bits once bits is small, so only the low five are
        // kept.
        letters += kAlphabet[value & 0x1Fu];
    };
    for (const std::uint8_t byte : bytes) {
        // For a single byte 0xFF: 8 bits give the letter value 31 with 3 bits left. The end then
        // pads 0b111 to 0b11100, which is 28, so one byte makes two letters.
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= kBitsPerLetter) {
            bits -= kBitsPerLetter;
            put(buffer >> bits);
        }
        // Only the bits not yet written stay in the buffer, so it never holds more than 12 bits.
        buffer &= (1u << bits) - 1u;
    }
    if (bits > 0) {
        put(buffer << (kBitsPerLetter - bits));
    }
    return letters;
}

CodeLettersReading readCodeLetters(std::string_view text) {
    CodeLettersReading reading;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * kBitsPerLetter / 8);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int value = kLetterValues[static_cast<unsigned char>(text[i])];
        if (value == kSeparator) {
            continue;
        }
        if (value == kNoLetter) {
            reading.strayCharacter = characterAt(text, i);
            return reading;
        }
        // bits is below 8 before each letter, so one letter can complete at most one byte.
        buffer = (buffer << kBitsPerLetter) | static_cast<std::uint32_t>(value);
        bits += kBitsPerLetter;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(buffer >> bits));
            buffer &= (1u << bits) - 1u;
        }
    }
    // Writing leaves fewer than five bits over, all zero; anything else is a letter too many or
    // a letter lost.
    if (bits >= kBitsPerLetter || buffer != 0) {
        // Two letters are 10 bits, which make one byte with 2 bits left that must be zero. Three
        // letters leave 7 bits, a whole letter that writing never adds, so that text is refused.
        return reading;
    }
    reading.bytes = std::move(bytes);
    return reading;
}

} // namespace tarvel
