// Reading a replay's text, strictly: the first thing wrong ends the reading with one line
// that says where and what.

#include "platform/key_codes.h"
#include "replay/replay_file.h"

#include "common/language.h"
#include "common/printable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace tarvel {

namespace {

// More asks of one key in a row than any frame makes.
constexpr int kMaxKeyTimes = 1 << 24;

// One text for each number, so a file written twice reads the same: "07" and "FF" fail, while "0"
// and "ff" pass. from_chars also refuses '+' and blanks, and '-' for unsigned types.
template <typename T> bool parseNumber(std::string_view text, T& value, int base = 10) {
    // One way to write each number: no leading zeros in decimal, lower-case hex digits.
    if (text.empty() || (base == 10 && text.size() > 1 && text[0] == '0') ||
        (base == 16 && text.find_first_of("ABCDEF") != std::string_view::npos)) {
        return false;
    }
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, base);
    return result.ec == std::errc() && result.ptr == end;
}

// Undoes the escaping of the writer; every code point must be at most `max`.
template <typename String> bool unescape(std::string_view text, String& out, std::uint32_t max) {
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Blanks, control bytes and non-ASCII bytes must come escaped; with a signed char, bytes
        // from 0x80 are negative and fail the first test.
        if (c <= 0x20 || c >= 0x7f) {
            return false;
        }
        if (c != '%') {
            out += static_cast<typename String::value_type>(c);
            ++i;
            continue;
        }
        // An escape is '%', lower-case hex and ';', so "%20;" is a blank and '%' itself is "%25;";
        // "%;" fails because an empty number does.
        const std::size_t close = text.find(';', i);
        std::uint32_t value = 0;
        if (close == std::string_view::npos ||
            !parseNumber(text.substr(i + 1, close - i - 1), value, 16) || value > max) {
            return false;
        }
        out += static_cast<typename String::value_type>(value);
        i = close + 1;
    }
    return true;
}

// Splits at the first `separator`; false when there is none.
bool cut(std::string_view text, char separator, std::string_view& before, std::string_view& after) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) {
        return false;
    }
    before = text.substr(0, at);
    after = text.substr(at + 1);
    return true;
}

bool readKeyRun(std::string_view text, Replay& replay) {
    std::string_view keys;
    std::string_view state;
    std::int16_t value = 0;
    // The '=' cut comes first, so a negative state such as "k65=-32768" is never mistaken for a
    // key range. "k65-67*2=1" gives keys 65 to 67, each asked twice, with state 1.
    if (!cut(text, '=', keys, state) || !parseNumber(state, value)) {
        return false;
    }
    std::string_view range = keys;
    std::string_view timesText;
    int times = 1;
    if (cut(keys, '*', range, timesText) &&
        (!parseNumber(timesText, times) || times < 1 || times > kMaxKeyTimes)) {
        return false;
    }
    std::string_view firstText = range;
    std::string_view lastText;
    int first = 0;
    int last = 0;
    const bool isRange = cut(range, '-', firstText, lastText);
    if (!parseNumber(firstText, first) || (isRange && !parseNumber(lastText, last))) {
        return false;
    }
    if (!isRange) {
        last = first;
    }
    // The range must be ascending and within the known key codes.
    if (first < 0 || last < first || last >= vk::kCount) {
        return false;
    }
    replay.addKeyRun(first, last, times, value);
    return true;
}

bool readJoystick(std::string_view text, Replay& replay) {
    // "-" records that no reading was there; otherwise "x,y,buttons".
    if (text == "-") {
        replay.addJoystick(false, {});
        return true;
    }
    std::string_view x;
    std::string_view rest;
    std::string_view y;
    std::string_view buttons;
    JoystickReading reading;
    if (!cut(text, ',', x, rest) || !cut(rest, ',', y, buttons) || !parseNumber(x, reading.x) ||
        !parseNumber(y, reading.y) || !parseNumber(buttons, reading.buttons)) {
        return false;
    }
    replay.addJoystick(true, reading);
    return true;
}

// The caller passes only non-empty tokens, so token[0] exists; the first letter picks the query
// and the rest is its value.
bool readAnswer(std::string_view token, Replay& replay) {
    const std::string_view body = token.substr(1);
    switch (token[0]) {
    case 'c': {
        std::int32_t reading = 0;
        // The comma operator adds the answer only after its text has parsed.
        return parseNumber(body, reading) && (replay.addClock(reading), true);
    }
    case 'k':
        return readKeyRun(body, replay);
    case 'm': {
        std::string_view x;
        std::string_view y;
        MousePosition p;
        return cut(body, ',', x, y) && parseNumber(x, p.x) && parseNumber(y, p.y) &&
               (replay.addMouse(p), true);
    }
    case 'j':
        return readJoystick(body, replay);
    case 't': {
        std::u32string typed;
        return unescape(body, typed, 0x10ffff) && (replay.addTyped(typed), true);
    }
    case 'b': {
        std::string text;
        return unescape(body, text, 0xff) && (replay.addClipboard(text), true);
    }
    // Flags are "0" or "1" only, so each answer has exactly one text.
    case 'l':
    case 'q':
        if (body != "0" && body != "1") {
            return false;
        }
        replay.addFlag(token[0] == 'l' ? Query::DisplayLost : Query::QuitRequested, body == "1");
        return true;
    default:
        return false;
    }
}

// The text's lines, each checked against the longest a replay has.
class Lines {
  public:
    explicit Lines(std::string_view text) : text_(text) {}

    // The next line without its '\n'; false at the end or with `error` set.
    bool next(std::string_view& line, std::string& error) {
        // The line number counts up before any check, so at() names the line that failed.
        if (at_ >= text_.size()) {
            return false;
        }
        ++number_;
        const std::size_t end = text_.find('\n', at_);
        // Every line, the last one too, must end in '\n'.
        if (end == std::string_view::npos) {
            error = at(translated("die Datei bricht ab (kein Zeilenende)"));
            return false;
        }
        line = text_.substr(at_, end - at_);
        at_ = end + 1;
        if (line.size() > kReplayMaxLineBytes) {
            error = at(translated("länger, als eine Zeile eines Replays sein kann"));
            return false;
        }
        // crLf_ lets readHead keep this message instead of calling the text no replay at all.
        if (!line.empty() && line.back() == '\r') {
            crLf_ = true;
            error = at(translated(
                "die Zeilen enden mit CR LF (die Zeilen eines Replays enden mit LF allein)"));
            return false;
        }
        return true;
    }
    // What is wrong, and in which line.
    std::string at(std::string_view what) const {
        return withValues(translated("Zeile %1: %2"), {std::to_string(number_), what});
    }
    bool atEnd() const { return at_ >= text_.size(); }
    bool crLf() const { return crLf_; }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
    int number_ = 0;
    bool crLf_ = false;
};

// The value of the head line `key`; empty with `error` set when the line is not that.
bool headLine(Lines& lines, std::string_view key, std::string_view& value, std::string& error) {
    std::string_view line;
    std::string_view name;
    if (!lines.next(line, error)) {
        // Running out of text without an error means the head is cut short.
        if (error.empty()) {
            error = lines.at(translated("die Datei bricht in ihrem Kopf ab"));
        }
        return false;
    }
    if (!cut(line, ' ', name, value) || name != key) {
        error = lines.at(withValues(translated("erwartet war „%1 …“"), {key}));
        return false;
    }
    return true;
}

bool parseFloat(std::string_view text, float& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // Infinities and NaN are refused, since no run's values hold them.
    return !text.empty() && result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// The next blank-separated word of `text`, taken off its front.
std::string_view word(std::string_view& text) {
    // At the last word, the whole rest is taken and text becomes empty; two blanks in a row give
    // an empty word.
    const std::size_t at = text.find(' ');
    const std::string_view first = text.substr(0, at);
    text = at == std::string_view::npos ? std::string_view{} : text.substr(at + 1);
    return first;
}

// "name=<number>" as the next word.
template <typename T> bool namedNumber(std::string_view& text, std::string_view name, T& value) {
    std::string_view key;
    std::string_view number;
    return cut(word(text), '=', key, number) && key == name && parseNumber(number, value);
}

// A text among others: ':' and its escaped characters.
template <typename String> bool listedText(std::string_view& text, String& out, std::uint32_t max) {
    const std::string_view listed = word(text);
    return !listed.empty() && listed[0] == ':' && unescape(listed.substr(1), out, max);
}

// The flags are read as ints so that only 0 and 1 are accepted, and the final text.empty() refuses
// extra words.
bool readSettings(std::string_view text, RunSettings& s) {
    int soundon = 0, showfps = 0, levelkeys = 0, showboxes = 0, paused = 0;
    const bool good =
        namedNumber(text, "soundon", soundon) && namedNumber(text, "viewdepth", s.viewdepth) &&
        namedNumber(text, "showfps", showfps) && namedNumber(text, "levelkeys", levelkeys) &&
        namedNumber(text, "showboxes", showboxes) &&
        namedNumber(text, "consoleheight", s.consoleheight) &&
        namedNumber(text, "paused", paused) && text.empty();
    for (const int flag : {soundon, showfps, levelkeys, showboxes, paused}) {
        if (flag != 0 && flag != 1) {
            return false;
        }
    }
    s.soundon = soundon == 1;
    s.showfps = showfps == 1;
    s.levelkeys = levelkeys == 1;
    s.showboxes = showboxes == 1;
    s.paused = paused == 1;
    return good;
}

bool readRunStart(Lines& lines, RunStart& start, std::string& error) {
    std::string_view runner, settings, console, typed, cheattick, joystick;
    if (!headLine(lines, "runner", runner, error) ||
        !headLine(lines, "settings", settings, error) ||
        !headLine(lines, "console", console, error) || !headLine(lines, "typed", typed, error) ||
        !headLine(lines, "cheattick", cheattick, error) ||
        !headLine(lines, "joystick", joystick, error)) {
        return false;
    }
    // All values are checked together, and any bad one gives the single message below.
    bool good = parseFloat(word(runner), start.yspeed) &&
                parseFloat(word(runner), start.animtime) && runner.empty() &&
                readSettings(settings, start.settings) &&
                parseNumber(word(console), start.console.consolepos);
    // Each console line is a ':' word, even an empty line (":" alone), so the word count follows
    // the number of console lines.
    for (std::string& line : start.console.consolelines) {
        good = good && listedText(console, line, 0xff);
    }
    std::string_view x, y, buttons, rest;
    good = good && console.empty() && parseNumber(cheattick, start.cheattick) &&
           cut(joystick, ',', x, rest) && cut(rest, ',', y, buttons) &&
           parseNumber(x, start.joystick.x) && parseNumber(y, start.joystick.y) &&
           parseNumber(buttons, start.joystick.buttons) &&
           listedText(typed, start.typedkeys, 0x10ffff) && typed.empty();
    if (!good) {
        error = translated("der Laufbeginn im Replay hält einen Wert, den es nicht geben kann");
    }
    return good;
}

struct HeadFields {
    std::string_view level, hash, version, outcome, frames, gametime, crashes, cheat, seed;
};

bool readHead(Lines& lines, ReplayHead& head, std::size_t& frames, std::string& error) {
    std::string_view format;
    if (!headLine(lines, kReplayMagic, format, error)) {
        // A text with CR LF endings keeps that message; any other failure at the first line means
        // the text is no replay.
        if (!lines.crLf()) {
            error =
                withValues(translated("kein Replay (es muss mit „%1“ beginnen)"), {kReplayMagic});
        }
        return false;
    }
    int version = 0;
    if (!parseNumber(format, version) || version != kReplayVersion) {
        error = withValues(translated("Replay-Format %1 ist unbekannt (dieses Programm liest %2)"),
                           {printable(format), std::to_string(kReplayVersion)});
        return false;
    }
    HeadFields f;
    if (!headLine(lines, "level", f.level, error) || !headLine(lines, "levelhash", f.hash, error) ||
        !headLine(lines, "version", f.version, error) ||
        !headLine(lines, "outcome", f.outcome, error) ||
        !headLine(lines, "frames", f.frames, error) ||
        !headLine(lines, "gametime", f.gametime, error) ||
        !headLine(lines, "crashes", f.crashes, error) ||
        !headLine(lines, "cheat", f.cheat, error) || !headLine(lines, "seed", f.seed, error)) {
        return false;
    }
    // The level hash must be exactly 16 lower-case hex digits, and the outcome and cheat fields
    // allow one spelling each.
    const bool good =
        unescape(f.level, head.level, 0xff) && f.hash.size() == 16 &&
        parseNumber(f.hash, head.levelHash, 16) && unescape(f.version, head.version, 0xff) &&
        (f.outcome == "won" || f.outcome == "left") && parseNumber(f.frames, frames) &&
        parseNumber(f.gametime, head.gameTimeMs) && parseNumber(f.crashes, head.crashes) &&
        head.crashes >= 0 && (f.cheat == "0" || f.cheat == "1") && parseNumber(f.seed, head.seed);
    if (!good) {
        error = translated("der Kopf des Replays hält einen Wert, den es nicht geben kann");
        return false;
    }
    head.won = f.outcome == "won";
    head.cheat = f.cheat == "1";
    return readRunStart(lines, head.start, error);
}

// "f<k>" alone is a frame with no answers; otherwise blank-separated answer tokens follow, and k
// must equal the frame's place.
bool readFrameLine(std::string_view line, std::size_t k, Replay& replay, std::string& error) {
    std::string_view number;
    std::string_view answers;
    if (!cut(line, ' ', number, answers)) {
        number = line;
        answers = {};
    }
    std::size_t index = 0;
    if (number.empty() || number[0] != 'f' || !parseNumber(number.substr(1), index) || index != k) {
        error = withValues(translated("erwartet war Bild f%1"), {std::to_string(k)});
        return false;
    }
    // Frame 0 needs no startFrame call; each later one is opened here before its answers are
    // added.
    if (k > 0) {
        replay.startFrame();
    }
    std::string_view token;
    std::string_view rest = answers;
    while (!rest.empty()) {
        if (!cut(rest, ' ', token, rest)) {
            token = rest;
            rest = {};
        }
        if (token.empty() || !readAnswer(token, replay)) {
            // The token is cut to 40 bytes so that the message stays one short line.
            error = withValues(translated("die Antwort „%1“ ist nicht lesbar"),
                               {printable(token.substr(0, 40))});
            return false;
        }
    }
    return true;
}

} // namespace

// The size limit is checked before any line is split.
ReplayReading readReplay(std::string_view text) {
    if (text.size() > kReplayMaxFileBytes) {
        return {std::nullopt, translated(kReplayTooLarge)};
    }
    Lines lines(text);
    Replay replay;
    std::size_t frames = 0;
    std::string error;
    if (!readHead(lines, replay.head, frames, error)) {
        return {std::nullopt, error};
    }
    // The packed answers never take more bytes than their text, and a frame line at least
    // three ("f0\n"): room for all at once, so that the reading never holds two copies.
    replay.reserve(std::min(frames, text.size() / 3), text.size());
    std::string_view line;
    std::size_t k = 0;
    // The loop stops at a line error, at the end of the text, or at the end line.
    while (lines.next(line, error) && line != kReplayEnd) {
        if (k >= frames) {
            return {std::nullopt,
                    lines.at(withValues(translated("mehr Bilder als die %1 des Kopfes"),
                                        {std::to_string(frames)}))};
        }
        if (!readFrameLine(line, k, replay, error)) {
            // Errors from readFrameLine carry no line number, so it is added here; errors from
            // lines.next already have one.
            return {std::nullopt, lines.at(error)};
        }
        ++k;
    }
    if (!error.empty()) {
        return {std::nullopt, error};
    }
    // Without the end line, line still holds the last frame line read, or is empty when no line
    // followed the head.
    if (line != kReplayEnd) {
        return {std::nullopt,
                withValues(translated("die Datei bricht nach %1 Bildern ab"), {std::to_string(k)})};
    }
    // A replay with no frames is refused even when its head says 0.
    if (k != frames || frames == 0) {
        return {std::nullopt, withValues(translated("der Kopf nennt %1 Bilder, die Datei hat %2"),
                                         {std::to_string(frames), std::to_string(k)})};
    }
    // Nothing may follow the end line, not even blank lines.
    if (!lines.atEnd()) {
        return {std::nullopt, withValues(translated("Text nach der Zeile „%1“"), {kReplayEnd})};
    }
    return {std::move(replay), {}};
}

} // namespace tarvel
