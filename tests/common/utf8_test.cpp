/*
 * Checks UTF-8 decoding under two policies for broken input, character counting, encoding back,
 * finding the last character's start and appending single code points. Each well-formed and broken
 * case runs through all of these, and lastStart is compared with a forward walk built from next.
 */
#include "common/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvel {
namespace {

constexpr char32_t kRep = utf8::kReplacement;

// Prints each byte as two upper-case hex digits and a blank, high nibble first, so that a failing
// case's bytes are readable in the trace; 0xC3 becomes "C3 ".
std::string hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += {kDigits[b >> 4], kDigits[b & 0xF], ' '};
    }
    return out;
}

// EachByte yields one replacement per byte of a broken sequence. WholeSequence yields one for an
// overlong, surrogate or out-of-range sequence or a cut-short prefix, but the five bytes from 0xF8
// and lone continuation bytes each get their own.
TEST(Utf8, ReadsWellFormedTextAndReplacesBrokenSequences) {
    const struct {
        std::string bytes;
        std::u32string eachByte;      // Broken::EachByte; also what count() and lastStart() see
        std::u32string wholeSequence; // Broken::WholeSequence
    } cases[] = {
        {"", U"", U""},
        {"a\x7f", U"a\x7f", U"a\x7f"},
        // The first and last code point of each length.
        {"\xc2\x80\xdf\xbf", U"\u0080\u07ff", U"\u0080\u07ff"},
        {"\xe0\xa0\x80\xef\xbf\xbf", U"\u0800\uffff", U"\u0800\uffff"},
        {"\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", U"\U00010000\U0010FFFF", U"\U00010000\U0010FFFF"},
        {"\xed\x9f\xbf\xee\x80\x80", U"\ud7ff\ue000", U"\ud7ff\ue000"}, // around the surrogates
        // Overlong forms.
        {"\xc0\xaf", {kRep, kRep}, {kRep}},
        {"\xc1\xbf", {kRep, kRep}, {kRep}},
        {"\xe0\x80\x80", {kRep, kRep, kRep}, {kRep}},
        {"\xf0\x8f\xbf\xbf", {kRep, kRep, kRep, kRep}, {kRep}},
        // Surrogates and beyond U+10FFFF.
        {"\xed\xa0\x80", {kRep, kRep, kRep}, {kRep}},
        {"\xf4\x90\x80\x80", {kRep, kRep, kRep, kRep}, {kRep}},
        {"\xf5\x80\x80\x80", {kRep, kRep, kRep, kRep}, {kRep}},
        {"\xf8\x88\x80\x80\x80", {kRep, kRep, kRep, kRep, kRep}, {kRep, kRep, kRep, kRep, kRep}},
        // Bytes that start nothing, and sequences cut short by the end or by another byte.
        {"a\xffz", {U'a', kRep, U'z'}, {U'a', kRep, U'z'}},
        {"\x80\xbf", {kRep, kRep}, {kRep, kRep}},
        {"\xc3z", {kRep, U'z'}, {kRep, U'z'}},
        {"\xe2\x82", {kRep, kRep}, {kRep}},
        {"\xe2\x82z", {kRep, kRep, U'z'}, {kRep, U'z'}},
        {"\xf0\x9f\x98", {kRep, kRep, kRep}, {kRep}},
        // A valid sequence after a broken one is never swallowed.
        {"\xe2\xc3\xbc", {kRep, U'\u00fc'}, {kRep, U'\u00fc'}},
        {"\xc3\xbc\xbc", {U'\u00fc', kRep}, {U'\u00fc', kRep}},
        {"\xe2\x82\xac\x80", {U'\u20ac', kRep}, {U'\u20ac', kRep}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex(c.bytes));
        EXPECT_EQ(utf8::decode(c.bytes, utf8::Broken::EachByte), c.eachByte);
        EXPECT_EQ(utf8::decode(c.bytes, utf8::Broken::WholeSequence), c.wholeSequence);
        // count matches EachByte's length, so each broken byte counts as one character.
        EXPECT_EQ(utf8::count(c.bytes), c.eachByte.size());
        // Only cases without a replacement can round-trip, since replaced bytes cannot be
        // recovered.
        if (c.eachByte.find(kRep) == std::u32string::npos) {
            EXPECT_EQ(utf8::encode(c.eachByte), c.bytes);
        }
        if (!c.bytes.empty()) {
            // The last character's start, as reading forwards finds it.
            std::size_t last = 0;
            // next's length steps from one character start to the next, and the last start reached
            // is the reference.
            for (std::size_t at = 0; at < c.bytes.size(); at += utf8::next(c.bytes, at).length) {
                last = at;
            }
            EXPECT_EQ(utf8::lastStart(c.bytes), last);
        }
    }
}

// Surrogates and values above 0x10FFFF are written as the replacement character's three bytes
// rather than refused.
TEST(Utf8, WritesNoSurrogatesAndNothingBeyondTheLastCodePoint) {
    const struct {
        char32_t c;
        std::string bytes;
    } cases[] = {
        {U'\u00e4', "\xc3\xa4"},  {U'\U0001F600', "\xf0\x9f\x98\x80"}, {0xD800, "\xef\xbf\xbd"},
        {0xDFFF, "\xef\xbf\xbd"}, {0x110000, "\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        // Starting from "x" shows that append adds to the string instead of overwriting it.
        std::string out = "x";
        utf8::append(out, c.c);
        EXPECT_EQ(out, "x" + c.bytes) << std::hex << static_cast<unsigned>(c.c);
    }
}

} // namespace
} // namespace tarvel
