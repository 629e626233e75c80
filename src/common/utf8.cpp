/*
 * Decodes and encodes UTF-8. wellFormed decides whether a valid character starts at a byte. When
 * none does, next either keeps length 1 or widens the invalid character over its announced
 * continuation bytes. count, decode and lastStart all build on next, and append writes code points
 * back, replacing non-scalar values.
 */
#include "common/utf8.h"

namespace tarvel::utf8 {

namespace {

bool isContinuation(unsigned char c) {
    // Continuation bytes have the form 10xxxxxx.
    return (c & 0xC0) == 0x80;
}

unsigned char byteAt(std::string_view text, std::size_t at) {
    return static_cast<unsigned char>(text[at]);
}

// A well-formed sequence at `at`, or an invalid character of length 1.
Character wellFormed(std::string_view text, std::size_t at) {
    const unsigned char lead = byteAt(text, at);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t value = 0;
    // Only the second byte's range depends on the lead; every later byte just has to be a
    // continuation byte.
    unsigned char low = 0x80; // the range of the second byte
    unsigned char high = 0xBF;
    // C0 and C1 would only give overlong two-byte forms, so they are not accepted as leads.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        // Example: E0 80 80 would be an overlong U+0000 and is invalid, and ED A0 80 would be a
        // surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing beyond U+10FFFF
    } else {
        // Stray continuation bytes 80 to BF and leads F5 to FF land here: invalid, length 1.
        return {};
    }
    // The length is checked before any later byte is read, so a sequence cut off by the text's end
    // is invalid.
    if (at + length > text.size() || byteAt(text, at + 1) < low || byteAt(text, at + 1) > high) {
        return {};
    }
    for (std::size_t k = at + 1; k < at + length; ++k) {
        if (!isContinuation(byteAt(text, k))) {
            return {};
        }
        // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (byteAt(text, k) & 0x3F);
    }
    return {value, length, true};
}

// The lead byte and the continuation bytes after it, as many as its shape announces.
std::size_t brokenSequenceLength(std::string_view text, std::size_t at) {
    const unsigned char lead = byteAt(text, at);
    std::size_t announced = 0;
    // Only the bit shape counts here, so C0 or F5 still announce continuation bytes; F8 to FF and
    // stray continuation bytes announce none.
    if ((lead & 0xE0) == 0xC0) {
        announced = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        announced = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        announced = 3;
    }
    std::size_t length = 1;
    // Stops at the first non-continuation byte or at the text's end. Example: E2 82 41 gives
    // length 2, and the "A" stays a character of its own.
    while (length <= announced && at + length < text.size() &&
           isContinuation(byteAt(text, at + length))) {
        ++length;
    }
    return length;
}

} // namespace

Character next(std::string_view text, std::size_t at, Broken broken) {
    Character c = wellFormed(text, at);
    // Only the length widens; the value stays U+FFFD.
    if (!c.valid && broken == Broken::WholeSequence) {
        c.length = brokenSequenceLength(text, at);
    }
    return c;
}

std::size_t lastStart(std::string_view text) {
    const std::size_t end = text.size();
    // Looks back at most four bytes to the nearest non-continuation byte. A start is taken only
    // when a valid sequence from there ends exactly at the end. Example: 61 C3 A9 gives 1, while
    // "ab" breaks at "a" and gives its last byte.
    for (std::size_t back = 2; back <= 4 && back <= end; ++back) {
        const std::size_t start = end - back;
        if (!isContinuation(byteAt(text, start))) {
            if (next(text, start).length == back) {
                return start;
            }
            break;
        }
    }
    // A text of one byte skips the loop; the text must not be empty.
    return end - 1;
}

std::size_t count(std::string_view text) {
    std::size_t n = 0;
    // Each step moves at least one byte, so the loop ends.
    for (std::size_t at = 0; at < text.size(); at += next(text, at).length) {
        ++n;
    }
    return n;
}

std::u32string decode(std::string_view text, Broken broken) {
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        const Character c = next(text, at, broken);
        // One U+FFFD per invalid character. With WholeSequence a broken sequence gives a single
        // U+FFFD.
        out += c.value;
        at += c.length;
    }
    return out;
}

void append(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        c = kReplacement;
    }
    // Example: U+20AC takes the three-byte branch and is written E2 82 AC.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string encode(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        append(out, c);
    }
    return out;
}

} // namespace tarvel::utf8
