#include "console/console.h"

#include "common/numeric.h"
#include "platform/key_codes.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdlib>

namespace tarvel {

namespace {

constexpr std::string_view kPrompt = ">_";
constexpr std::string_view kUnknown = "Unbekannter Befehl";

constexpr std::string_view kCheatLong = "glühwürm";
constexpr std::string_view kCheatShort = "µß";

constexpr std::int16_t kSnapOpen = 210;
constexpr int kSlideStep = 5;

// --- UTF-8, one character at a time ---------------------------------------------------------
// Lines are UTF-8, but a log line may hold anything a caller passed in: a byte that starts no
// valid sequence counts as one character of its own, so nothing here ever splits a sequence.

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

std::size_t charLength(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = at(i);
    std::size_t length = 1;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing beyond U+10FFFF
    } else {
        return 1;
    }
    if (i + length > s.size() || at(i + 1) < low || at(i + 1) > high) {
        return 1;
    }
    for (std::size_t k = i + 2; k < i + length; ++k) {
        if (!isContinuation(at(k))) {
            return 1;
        }
    }
    return length;
}

std::size_t charCount(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); i += charLength(s, i)) {
        ++count;
    }
    return count;
}

void dropLastChar(std::string& s) {
    if (s.empty()) {
        return;
    }
    const std::size_t end = s.size();
    for (std::size_t back = 2; back <= 4 && back <= end; ++back) {
        const std::size_t start = end - back;
        if (!isContinuation(static_cast<unsigned char>(s[start]))) {
            if (charLength(s, start) == back) {
                s.erase(start);
                return;
            }
            break;
        }
    }
    s.pop_back();
}

std::string_view withoutFirstChar(std::string_view s) {
    return s.empty() ? s : s.substr(charLength(s, 0));
}

void appendUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// ASCII letters and the Latin-1 capitals À to Þ (without ×) become small letters.
std::string toLower(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t length = charLength(out, i);
        const auto c = static_cast<unsigned char>(out[i]);
        if (length == 1 && c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
        } else if (length == 2 && c == 0xC3) {
            const auto second = static_cast<unsigned char>(out[i + 1]);
            if (second >= 0x80 && second <= 0x9E && second != 0x97) {
                out[i + 1] = static_cast<char>(second + 0x20);
            }
        }
        i += length;
    }
    return out;
}

// Every printable character but the blank. Beyond Latin-1 this keeps out what the prompt
// cannot show as a character of its own: invalid code points, blanks, line breaks, and the
// invisible format and direction controls that would scramble the line.
bool acceptedInPrompt(char32_t c) {
    if (c < 33 || c == 127 || (c >= 128 && c <= 159)) {
        return false;
    }
    if (c <= 255) {
        return true;
    }
    struct Range {
        char32_t first;
        char32_t last;
    };
    static constexpr Range kRejected[] = {
        {0x1680, 0x1680}, {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x206F}, {0x3000, 0x3000},
        {0xD800, 0xDFFF}, {0xFDD0, 0xFDEF}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0xE0000, 0xE007F},
    };
    if (c > 0x10FFFF || (c & 0xFFFE) == 0xFFFE) {
        return false;
    }
    return std::none_of(std::begin(kRejected), std::end(kRejected),
                        [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// --- Commands -------------------------------------------------------------------------------

std::int16_t number(std::string_view value) {
    return roundToInt16(readNumber(value));
}

bool switchValue(std::string_view value) {
    return value != "0";
}

bool matches(std::string_view key, std::string_view longName, std::string_view shortName) {
    return key == longName || key == shortName;
}

void showHelp(ConsoleState& console) {
    consoleadd(console, "Befehle der Tarvel-Console");
    consoleadd(console, "help, h, ?    height=n");
    consoleadd(console, "viewdepth=nn  sound=[0|1]");
    consoleadd(console, "level=[+1|-1] fps=[0|1]  ");
    consoleadd(console, "keys=[0|1]    boxes=[0|1]");
}

void runCommand(ConsoleState& console, RunSettings& settings, std::string_view cmd) {
    const auto equals = cmd.find('=');
    if (equals == std::string_view::npos) {
        if (cmd == "h" || cmd == "?" || cmd == "help") {
            showHelp(console);
        } else {
            consoleadd(console, kUnknown);
        }
        return;
    }
    const std::string key = toLower(cmd.substr(0, equals));
    const std::string_view value = cmd.substr(equals + 1);
    if (matches(key, kCheatLong, kCheatShort)) {
        settings.cheatmode = true;
    } else if (matches(key, "viewdepth", "v")) {
        settings.viewdepth = number(value);
    } else if (matches(key, "sound", "s")) {
        settings.soundon = switchValue(value);
    } else if (matches(key, "level", "l")) {
        settings.levelstep = number(value);
    } else if (matches(key, "boxes", "b")) {
        settings.showboxes = switchValue(value);
    } else if (matches(key, "fps", "f")) {
        settings.showfps = switchValue(value);
    } else if (matches(key, "keys", "k")) {
        settings.levelkeys = switchValue(value);
    } else if (matches(key, "height", "h")) {
        // Heights outside 1 to 5 lines are ignored without a word.
        const double n = readNumber(value);
        if (n > 0 && n < 6) {
            settings.consoleheight = roundToInt16(n * 32 + 10);
        }
    } else {
        consoleadd(console, kUnknown);
    }
}

std::int16_t clampToInt16(int value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

} // namespace

void consoleadd(ConsoleState& console, std::string_view text) {
    auto& lines = console.consolelines;
    std::move(lines.begin() + 1, lines.begin() + 5, lines.begin());
    lines[4] = std::string(text);
    lines[5] = std::string(kPrompt);
}

void parseconsole(ConsoleState& console, RunSettings& settings) {
    auto& lines = console.consolelines;
    std::move(lines.begin() + 1, lines.end(), lines.begin());
    dropLastChar(lines[4]); // the cursor
    lines[5] = std::string(kPrompt);

    // Output scrolls the echo away, so work on a copy.
    const std::string echo = lines[4];
    std::string_view rest = withoutFirstChar(echo);
    while (!rest.empty()) {
        std::string_view cmd;
        const auto bar = rest.find('|');
        if (bar != std::string_view::npos) {
            cmd = rest.substr(0, bar);
            rest = rest.substr(bar + 1);
        } else {
            cmd = rest;
            rest = {};
        }
        runCommand(console, settings, cmd);
    }
}

void consoleOpenCloseKeys(ConsoleState& console, Platform& platform, std::u32string& typedkeys) {
    if (keyPressed(platform.keyState(vk::Home)) && console.consolepos <= 0) {
        console.consolepos = clampToInt16(std::abs(int{console.consolepos}) + 1);
        typedkeys.clear();
    }
    if (keyPressed(platform.keyState(vk::End)) && console.consolepos > 0) {
        console.consolepos = clampToInt16(1 - int{console.consolepos});
    }
}

void ensurePrompt(ConsoleState& console) {
    if (console.consolelines[5].empty()) {
        console.consolelines[5] = std::string(kPrompt);
    }
}

void consoleTyping(ConsoleState& console, RunSettings& settings, std::u32string& typedkeys) {
    for (const char32_t c : typedkeys) {
        std::string& prompt = console.consolelines[5];
        if (acceptedInPrompt(c)) {
            dropLastChar(prompt);
            appendUtf8(prompt, c);
            prompt += '_';
        } else if (c == 13) {
            parseconsole(console, settings);
        } else if (c == 8) {
            if (charCount(prompt) > 2) {
                dropLastChar(prompt);
                dropLastChar(prompt);
                prompt += '_';
            }
        }
    }
    typedkeys.clear();
}

void consoleSlide(ConsoleState& console, const RunSettings& settings, Platform& platform) {
    const auto snap = [&platform] {
        const bool shift = keyPressed(platform.keyState(vk::Shift));
        const bool ctrl = keyPressed(platform.keyState(vk::Control));
        return shift && ctrl;
    };
    if (console.consolepos > 0 && console.consolepos < settings.consoleheight) {
        if (snap()) {
            console.consolepos = kSnapOpen;
        }
        const int pos = console.consolepos + kSlideStep;
        console.consolepos = clampToInt16(std::min(pos, int{settings.consoleheight}));
    } else if (console.consolepos < 0) {
        if (snap()) {
            console.consolepos = 0;
        }
        const int pos = console.consolepos + kSlideStep;
        console.consolepos = clampToInt16(std::min(pos, 0));
    }
}

} // namespace tarvel
