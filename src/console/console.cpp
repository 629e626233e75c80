#include "console/console.h"

#include "common/language.h"
#include "common/numeric.h"
#include "common/utf8.h"
#include "platform/key_codes.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace tarvel {

namespace {

constexpr std::string_view kPrompt = ">_";
constexpr const char* kUnknown = translatable("Unbekannter Befehl");

constexpr std::string_view kCheatLong = "glühwürm";
constexpr std::string_view kCheatShort = "µß";

constexpr std::int16_t kSnapOpen = 210;
constexpr int kSlideStep = 5;

// Lines are UTF-8, but a log line may hold anything a caller passed in: a byte that starts no
// valid sequence counts as one character of its own, so nothing here ever splits a sequence.

void dropLastChar(std::string& s) {
    if (!s.empty()) {
        s.erase(utf8::lastStart(s));
    }
}

std::string_view withoutFirstChar(std::string_view s) {
    return s.empty() ? s : s.substr(utf8::next(s, 0).length);
}

// ASCII letters and the Latin-1 capitals À to Þ (without ×) become small letters.
std::string toLower(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t length = utf8::next(out, i).length;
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

// What a command does with the text after its "=" (empty for a bare word).
using CommandAction = void (*)(ConsoleState& console, RunSettings& settings,
                               std::string_view value);

template <bool RunSettings::*Field>
void setSwitch(ConsoleState&, RunSettings& settings, std::string_view value) {
    settings.*Field = switchValue(value);
}

template <std::int16_t RunSettings::*Field>
void setNumber(ConsoleState&, RunSettings& settings, std::string_view value) {
    settings.*Field = number(value);
}

void setHeight(ConsoleState&, RunSettings& settings, std::string_view value) {
    // Heights outside 1 to 5 lines are ignored without a word.
    const double n = readNumber(value);
    if (n > 0 && n < 6) {
        settings.consoleheight = roundToInt16(n * 32 + 10);
    }
}

void setCheatMode(ConsoleState&, RunSettings& settings, std::string_view) {
    settings.cheatmode = true;
}

// "weich" the smooth fit, "scharf" the sharp scale; any other word is no command.
void setScale(ConsoleState& console, RunSettings& settings, std::string_view value) {
    const std::string word = toLower(value);
    if (word == "weich" || word == "scharf") {
        settings.sharpscale = word == "scharf";
    } else {
        consoleadd(console, translated(kUnknown));
    }
}

// The player's choice, which also ends the showing of a ghost raced on request.
void setGhost(ConsoleState&, RunSettings& settings, std::string_view value) {
    settings.ghost = switchValue(value);
    settings.raceghost = false;
}

void showHelp(ConsoleState& console, RunSettings& settings, std::string_view value);

// One row a command. A command with a value is typed as "name=value", its name in any letter
// case; one without is a bare word, typed exactly.
struct Command {
    std::string_view longName;
    std::string_view shortName;
    std::string_view alias; // a third bare word, or empty
    bool takesValue;
    CommandAction run;
    // The command's cell in the help text; empty keeps it out of the help.
    std::string_view help;
};

// Listed in the order of the help text. The blanks after "fps=[0|1]" belong to the help text
// as it has always read.
constexpr Command kCommands[] = {
    {"help", "h", "?", false, showHelp, "help, h, ?"},
    {"height", "h", {}, true, setHeight, "height=n"},
    {"viewdepth", "v", {}, true, setNumber<&RunSettings::viewdepth>, "viewdepth=nn"},
    {"sound", "s", {}, true, setSwitch<&RunSettings::soundon>, "sound=[0|1]"},
    {"level", "l", {}, true, setNumber<&RunSettings::levelstep>, "level=[+1|-1]"},
    {"fps", "f", {}, true, setSwitch<&RunSettings::showfps>, "fps=[0|1]  "},
    {"keys", "k", {}, true, setSwitch<&RunSettings::levelkeys>, "keys=[0|1]"},
    {"boxes", "b", {}, true, setSwitch<&RunSettings::showboxes>, "boxes=[0|1]"},
    {"ghost", "g", {}, true, setGhost, "ghost=[0|1]"},
    {"scale", "sc", {}, true, setScale, "scale=[weich|scharf]"},
    {"farbhilfe", "fh", {}, true, setSwitch<&RunSettings::colourAid>, "farbhilfe=[0|1]"},
    {kCheatLong, kCheatShort, {}, true, setCheatMode, {}},
};

// The help: a heading, then the cells two to a line in columns this wide; from the last of
// these lines on, cells join a line as long as they fit the console's width, and further lines
// follow (the heading then scrolls out of the log).
constexpr std::size_t kHelpColumn = 14;
constexpr std::size_t kHelpLines = 4;
// The console's width in the screen font's cells that every mode shows whole (at 1024x768 the
// hinted glyphs leave room for 38).
constexpr std::size_t kHelpWidth = 38;

void showHelp(ConsoleState& console, RunSettings&, std::string_view) {
    consoleadd(console, translated("Befehle der Tarvel-Console"));
    std::vector<std::string_view> cells;
    for (const Command& command : kCommands) {
        if (!command.help.empty()) {
            cells.push_back(command.help);
        }
    }
    std::size_t at = 0;
    for (std::size_t line = 1; at < cells.size(); ++line) {
        const std::size_t pairEnd = std::min(at + 2, cells.size());
        std::string text;
        for (std::size_t column = 0; at < cells.size(); ++at, ++column) {
            // A cell wider than its column still stands apart from the next.
            const std::size_t start =
                std::max(text.size() + (column > 0 ? 1 : 0), column * kHelpColumn);
            const bool joins = at < pairEnd || (line >= kHelpLines && column > 0 &&
                                                start + cells[at].size() <= kHelpWidth);
            if (column > 0 && !joins) {
                break;
            }
            text.resize(start, ' ');
            text += cells[at];
        }
        consoleadd(console, text);
    }
}

bool isNamed(const Command& command, std::string_view word) {
    return word == command.longName || word == command.shortName ||
           (!command.alias.empty() && word == command.alias);
}

void runCommand(ConsoleState& console, RunSettings& settings, std::string_view cmd) {
    const auto equals = cmd.find('=');
    const bool hasValue = equals != std::string_view::npos;
    const std::string word = hasValue ? toLower(cmd.substr(0, equals)) : std::string(cmd);
    const std::string_view value = hasValue ? cmd.substr(equals + 1) : std::string_view{};
    for (const Command& command : kCommands) {
        if (command.takesValue == hasValue && isNamed(command, word)) {
            command.run(console, settings, value);
            return;
        }
    }
    consoleadd(console, translated(kUnknown));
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
            utf8::append(prompt, c);
            prompt += '_';
        } else if (c == 13) {
            parseconsole(console, settings);
        } else if (c == 8) {
            if (utf8::count(prompt) > 2) {
                dropLastChar(prompt);
                dropLastChar(prompt);
                prompt += '_';
            }
        }
    }
    typedkeys.clear();
}

void consoleSlide(ConsoleState& console, const RunSettings& settings, Platform& platform) {
    // One step towards `limit`; Shift+Ctrl first jumps to `snapTo`.
    const auto step = [&console, &platform](std::int16_t snapTo, int limit) {
        const bool shift = keyPressed(platform.keyState(vk::Shift));
        const bool ctrl = keyPressed(platform.keyState(vk::Control));
        if (shift && ctrl) {
            console.consolepos = snapTo;
        }
        const int pos = console.consolepos + kSlideStep;
        console.consolepos = clampToInt16(std::min(pos, limit));
    };
    if (console.consolepos > 0 && console.consolepos < settings.consoleheight) {
        step(kSnapOpen, settings.consoleheight);
    } else if (console.consolepos < 0) {
        step(0, 0);
    }
}

} // namespace tarvel
