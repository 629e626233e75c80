// The text form of a replay: a head of "key value" lines, one line per frame, "end".

#include "replay/replay_file.h"

#include <charconv>
#include <type_traits>

namespace tarvel {

namespace {

// 24 bytes hold any 64-bit integer this writes: at most 20 characters in decimal with a sign, or
// 16 digits in hex.
template <typename T> void appendNumber(std::string& out, T value, int base = 10) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, base);
    out.append(buffer, result.ptr);
}

// A separator or a token's letter, then a number.
template <typename T> void appendAfter(std::string& out, char before, T value) {
    out += before;
    appendNumber(out, value);
}

// Visible ASCII other than '%' stands for itself; anything else is "%<hex>;".
void appendEscaped(std::string& out, std::uint32_t c) {
    // A blank is escaped too, because it separates tokens, and '%' is escaped because it always
    // opens an escape. The hex has no fixed width, so ';' closes it: a blank gives "%20;".
    if (c > 0x20 && c < 0x7f && c != '%') {
        out += static_cast<char>(c);
        return;
    }
    out += '%';
    appendNumber(out, c, 16);
    out += ';';
}

void appendBytes(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        // Cast through unsigned char so a byte above 0x7f is escaped as that byte's value, not a
        // sign-extended one.
        appendEscaped(out, static_cast<unsigned char>(c));
    }
}

// Each answer becomes one blank-free token: a letter for its query, then its fields.
void appendAnswer(std::string& out, const Replay& replay, const Answer& a) {
    switch (a.query) {
    case Query::Clock:
        appendAfter(out, 'c', a.value);
        break;
    case Query::Key:
        appendAfter(out, 'k', a.firstKey);
        // The range and the count are written only when they differ from a single key pressed
        // once. For example, keys 37 to 40, 3 times, value 1 gives "k37-40*3=1", while key 37 once
        // with value 1 gives "k37=1".
        if (a.lastKey != a.firstKey) {
            appendAfter(out, '-', a.lastKey);
        }
        if (a.times != 1) {
            appendAfter(out, '*', a.times);
        }
        appendAfter(out, '=', a.value);
        break;
    case Query::Mouse:
        appendAfter(out, 'm', a.mouse.x);
        appendAfter(out, ',', a.mouse.y);
        break;
    case Query::Joystick:
        // A zero value writes "j-" with no reading after it.
        if (a.value == 0) {
            out += "j-";
            break;
        }
        appendAfter(out, 'j', a.joystick.x);
        appendAfter(out, ',', a.joystick.y);
        appendAfter(out, ',', a.joystick.buttons);
        break;
    case Query::Typed:
        out += 't';
        // Typed characters are escaped as whole code points, so U+20AC gives "%20ac;".
        for (const char32_t c : replay.typed(a)) {
            appendEscaped(out, c);
        }
        break;
    case Query::Clipboard:
        out += 'b';
        appendBytes(out, replay.clipboard(a));
        break;
    case Query::DisplayLost:
    case Query::QuitRequested:
        // Both flags share one form: their letter followed by 0 or 1.
        out += a.query == Query::DisplayLost ? 'l' : 'q';
        out += a.value != 0 ? '1' : '0';
        break;
    }
}

void appendHeadLine(std::string& out, std::string_view key, std::string_view value) {
    out.append(key);
    out += ' ';
    out.append(value);
    out += '\n';
}

std::string numberText(std::int64_t value) {
    std::string text;
    appendNumber(text, value);
    return text;
}

std::string escapedText(std::string_view bytes) {
    std::string text;
    appendBytes(text, bytes);
    return text;
}

// The shortest text that reads back to the same float.
std::string floatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A text among others on one line: ':' and the escaped characters, so that an empty text
// still shows.
template <typename String> void appendListed(std::string& out, const String& text) {
    out += " :";
    for (const auto c : text) {
        // Cast to the unsigned form of the string's character type so a byte above 0x7f is not
        // negative, while char32_t passes unchanged.
        appendEscaped(out, static_cast<std::make_unsigned_t<typename String::value_type>>(c));
    }
}

void appendRunStart(std::string& out, const RunStart& start) {
    // The runner line holds two floats separated by a blank.
    appendHeadLine(out, "runner", floatText(start.yspeed) + ' ' + floatText(start.animtime));
    const RunSettings& s = start.settings;
    std::string settings;
    settings += "soundon=" + numberText(s.soundon);
    settings += " viewdepth=" + numberText(s.viewdepth);
    settings += " showfps=" + numberText(s.showfps);
    settings += " levelkeys=" + numberText(s.levelkeys);
    settings += " showboxes=" + numberText(s.showboxes);
    settings += " consoleheight=" + numberText(s.consoleheight);
    settings += " paused=" + numberText(s.paused);
    appendHeadLine(out, "settings", settings);
    // The console line is the position, then one " :" token per console line, so empty lines still
    // count.
    std::string console = numberText(start.console.consolepos);
    for (const std::string& line : start.console.consolelines) {
        appendListed(console, line);
    }
    appendHeadLine(out, "console", console);
    std::string typed;
    appendListed(typed, start.typedkeys);
    // With no typed keys the value is just ":", so the line never ends empty.
    appendHeadLine(out, "typed", std::string_view(typed).substr(1)); // without the blank
    appendHeadLine(out, "cheattick", numberText(start.cheattick));
    const JoystickReading& j = start.joystick;
    appendHeadLine(out, "joystick",
                   numberText(j.x) + ',' + numberText(j.y) + ',' + numberText(j.buttons));
}

} // namespace

// Zero-padded to 16 lowercase hex digits: a hash of 0xabc gives "0000000000000abc".
std::string levelHashText(std::uint64_t hash) {
    std::string text;
    appendNumber(text, hash, 16);
    return std::string(16 - text.size(), '0') + text;
}

std::string writeReplay(const Replay& replay) {
    const ReplayHead& h = replay.head;
    std::string out;
    // The magic and format version come first, followed by the head lines in a fixed order.
    appendHeadLine(out, kReplayMagic, numberText(kReplayVersion));
    appendHeadLine(out, "level", escapedText(h.level));
    appendHeadLine(out, "levelhash", levelHashText(h.levelHash));
    appendHeadLine(out, "version", escapedText(h.version));
    appendHeadLine(out, "outcome", h.won ? "won" : "left");
    appendHeadLine(out, "frames", numberText(static_cast<std::int64_t>(replay.frameCount())));
    appendHeadLine(out, "gametime", numberText(h.gameTimeMs));
    appendHeadLine(out, "crashes", numberText(h.crashes));
    appendHeadLine(out, "cheat", h.cheat ? "1" : "0");
    appendHeadLine(out, "seed", numberText(static_cast<std::int64_t>(h.seed)));
    appendRunStart(out, h.start);
    // Each frame line is "f" with its index, then its answers, each preceded by a blank.
    for (std::size_t k = 0; k < replay.frameCount(); ++k) {
        out += 'f';
        appendNumber(out, k);
        for (std::size_t at = replay.frameBegin(k); at < replay.frameEnd(k);) {
            out += ' ';
            appendAnswer(out, replay, replay.answerAt(at, at));
        }
        out += '\n';
    }
    // The end marker gets its own line after the last frame.
    out.append(kReplayEnd);
    out += '\n';
    return out;
}

} // namespace tarvel
