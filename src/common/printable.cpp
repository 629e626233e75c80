/*
 * Escapes text for a terminal by decoding it with utf8::next, where each byte that starts no valid
 * sequence is a character of its own. Each character is copied, doubled (a backslash) or written
 * as hex bytes.
 */
#include "common/printable.h"

#include "common/utf8.h"

namespace tarvel {

namespace {

bool isControl(char32_t c) {
    // Compared on the code point, so a valid two-byte C1 character is escaped byte by byte as
    // well.
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

void appendHex(std::string& out, unsigned char byte) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xf];
}

} // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const utf8::Character c = utf8::next(text, at);
        const std::string_view bytes = text.substr(at, c.length);
        at += c.length;
        // Doubling the backslash keeps a literal "\x41" in the text apart from an escape this
        // function writes.
        if (c.valid && c.value == '\\') {
            out += "\\\\";
        } else if (c.valid && !isControl(c.value)) {
            out += bytes;
        } else {
            for (const char byte : bytes) {
                appendHex(out, static_cast<unsigned char>(byte));
            }
        }
    }
    return out;
}

} // namespace tarvel
