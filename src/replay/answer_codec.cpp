/*
 * Packs replay answers into a byte vector and unpacks them again. Each answer is a tag byte, with
 * the Query in its low three bits plus flag bits, followed by its numbers as base-128 varints, low
 * bits first; signed numbers are zigzag-mapped first. The append functions write answers, and read
 * decodes one from a given offset and reports where the next begins, so a caller walks the buffer
 * by passing next back as at. Text is not copied out: read records where it starts and its length,
 * and typedText decodes Typed characters from there later.
 */
#include "replay/answer_codec.h"

namespace tarvel::answer_codec {

namespace {

// The tag byte: the query in the low three bits, then flags.
constexpr std::uint8_t kQueryBits = 0x07;
// kFlag and kRange share the same bit, which is allowed because they belong to different queries.
constexpr std::uint8_t kFlag = 0x08;  // DisplayLost, QuitRequested: true; Joystick: present
constexpr std::uint8_t kRange = 0x08; // Key: lastKey follows
constexpr std::uint8_t kTimes = 0x10; // Key: times follows

// Seven bits per byte, low bits first, with the high bit set on every byte but the last. For
// example, 300 gives 0xAC 0x02, and a 32-bit value takes at most five bytes.
void appendVarint(Bytes& out, std::uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// Small numbers of either sign in few bytes: 0, -1, 1, -2, ... become 0, 1, 2, 3, ...
void appendSigned(Bytes& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // For example, -3 gives 0xFFFFFFFA XOR all ones, which is 5, and 3 gives 6.
    appendVarint(out, (bits << 1) ^ (value < 0 ? 0xffffffffU : 0U));
}

std::uint32_t readVarint(const Bytes& in, std::size_t& at) {
    std::uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
        // Reads until a byte without the high bit and leaves at just past it.
        const std::uint8_t byte = in[at++];
        value |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
}

std::int32_t readSigned(const Bytes& in, std::size_t& at) {
    const std::uint32_t bits = readVarint(in, at);
    // The inverse mapping: 5 gives 2 with its low bit set, the mask is all ones, and the result is
    // ~2 = -3.
    return static_cast<std::int32_t>((bits >> 1) ^ (0U - (bits & 1U)));
}

std::uint8_t tagOf(Query query) {
    // Query's eight enumerators are 0 to 7, so they fit the three tag bits.
    return static_cast<std::uint8_t>(query);
}

} // namespace

void append(Bytes& out, const Answer& a) {
    std::uint8_t tag = tagOf(a.query);
    switch (a.query) {
    case Query::Clock:
        out.push_back(tag);
        appendSigned(out, a.value);
        return;
    case Query::Key:
        // A flag is set only when its field differs from read's default. A single key asked once
        // therefore costs three bytes for a small value: tag, key and value.
        tag |= (a.lastKey != a.firstKey ? kRange : 0) | (a.times != 1 ? kTimes : 0);
        out.push_back(tag);
        // Keys are written as one byte each, so only keys 0 to 255 come back unchanged.
        out.push_back(static_cast<std::uint8_t>(a.firstKey));
        if ((tag & kRange) != 0) {
            out.push_back(static_cast<std::uint8_t>(a.lastKey));
        }
        if ((tag & kTimes) != 0) {
            appendVarint(out, static_cast<std::uint32_t>(a.times));
        }
        appendSigned(out, a.value);
        return;
    case Query::Mouse:
        out.push_back(tag);
        appendSigned(out, a.mouse.x);
        appendSigned(out, a.mouse.y);
        return;
    case Query::Joystick:
        // An absent joystick is the tag alone; its position and buttons are written only when
        // present.
        out.push_back(static_cast<std::uint8_t>(tag | (a.value != 0 ? kFlag : 0)));
        if (a.value != 0) {
            appendSigned(out, a.joystick.x);
            appendSigned(out, a.joystick.y);
            appendVarint(out, a.joystick.buttons);
        }
        return;
    case Query::DisplayLost:
    case Query::QuitRequested:
        out.push_back(static_cast<std::uint8_t>(tag | (a.value != 0 ? kFlag : 0)));
        return;
    case Query::Typed:
        // Through append, a Typed or Clipboard answer is written with empty text; answers with
        // text go through appendTyped and appendClipboard.
        appendTyped(out, {});
        return;
    case Query::Clipboard:
        appendClipboard(out, {});
        return;
    }
}

void appendTyped(Bytes& out, std::u32string_view typed) {
    out.push_back(tagOf(Query::Typed));
    // The count is in code points, and each code point is its own varint, so the byte size varies.
    appendVarint(out, static_cast<std::uint32_t>(typed.size()));
    for (const char32_t c : typed) {
        appendVarint(out, static_cast<std::uint32_t>(c));
    }
}

void appendClipboard(Bytes& out, std::string_view text) {
    out.push_back(tagOf(Query::Clipboard));
    // Clipboard text is a byte count followed by the raw bytes.
    appendVarint(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

Answer read(const Bytes& in, std::size_t at, std::size_t& next) {
    const std::uint8_t tag = in[at++];
    // The flags are tested on the same tag below.
    Answer a{.query = static_cast<Query>(tag & kQueryBits)};
    switch (a.query) {
    case Query::Clock:
        a.value = readSigned(in, at);
        break;
    case Query::Key:
        a.firstKey = in[at++];
        // A missing range or times flag restores lastKey = firstKey and times = 1, the values
        // append left out.
        a.lastKey = (tag & kRange) != 0 ? in[at++] : a.firstKey;
        a.times = (tag & kTimes) != 0 ? static_cast<int>(readVarint(in, at)) : 1;
        a.value = readSigned(in, at);
        break;
    case Query::Mouse:
        a.mouse.x = readSigned(in, at);
        a.mouse.y = readSigned(in, at);
        break;
    case Query::Joystick:
        a.value = (tag & kFlag) != 0 ? 1 : 0;
        if (a.value != 0) {
            a.joystick.x = readSigned(in, at);
            a.joystick.y = readSigned(in, at);
            a.joystick.buttons = readVarint(in, at);
        }
        break;
    case Query::DisplayLost:
    case Query::QuitRequested:
        a.value = (tag & kFlag) != 0 ? 1 : 0;
        break;
    case Query::Typed:
        a.textLength = readVarint(in, at);
        // textStart points at the first character's varint. The loop must decode each one to find
        // the end, because their sizes vary.
        a.textStart = static_cast<std::uint32_t>(at);
        for (std::uint32_t i = 0; i < a.textLength; ++i) {
            readVarint(in, at);
        }
        break;
    case Query::Clipboard:
        a.textLength = readVarint(in, at);
        a.textStart = static_cast<std::uint32_t>(at);
        // Clipboard bytes have a fixed size, so the text is skipped by its length.
        at += a.textLength;
        break;
    }
    next = at;
    return a;
}

std::u32string typedText(const Bytes& in, const Answer& answer) {
    std::u32string text;
    text.reserve(answer.textLength);
    std::size_t at = answer.textStart;
    for (std::uint32_t i = 0; i < answer.textLength; ++i) {
        // Decodes textLength varints starting at textStart, the position read recorded.
        text += static_cast<char32_t>(readVarint(in, at));
    }
    return text;
}

} // namespace tarvel::answer_codec
