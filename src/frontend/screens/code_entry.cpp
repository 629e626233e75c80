// "Code eingeben" in the level selection: a line in the name field where the player types a
// level code or pastes it with Ctrl+V, Enter plays the level it carries, Esc goes back. A code
// that is no level is never played; its one line stays under the field until the text changes.

#include "common/language.h"
#include "common/utf8.h"
#include "frontend/screens/screens.h"
#include "levels/level_code.h"
#include "platform/key_codes.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvel {

namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kHelpText{200, 205, 225};
constexpr Rgb kReasonText{255, 170, 120};
// How much of the text the name field shows: its end, where the player types.
constexpr std::size_t kShownCharacters = 24;
// Far more than the longest code (a level of the longest lanes): a paste of anything larger
// is cut here, and the code then refused as damaged.
constexpr std::size_t kMaxTypedBytes = std::size_t{4} << 20;
constexpr std::int16_t kFieldX = 105;
constexpr std::int16_t kFieldY = 210;
constexpr std::int16_t kHelpY = 272;
constexpr std::int16_t kReasonX = 40;
constexpr std::int16_t kReasonY = 350;
constexpr std::int16_t kReasonLineHeight = 22;
// Characters of small print in a line across the screen.
constexpr std::size_t kReasonLineLength = 60;

// Inside the picture's name field, and the panel under it that it is laid on.
constexpr Rect kFieldGlass{110, 207, 530, 243};
constexpr int kPanelX = 0;
constexpr int kPanelY = 262;
constexpr int kPanelWidth = 640;
constexpr int kPanelHeight = 76;

constexpr int kEntryKeys[] = {vk::Enter, vk::Escape, vk::V, vk::Control, vk::C};

void appendTyped(std::string& text, std::string_view typed) {
    for (std::size_t at = 0; at < typed.size() && text.size() < kMaxTypedBytes;) {
        const utf8::Character c = utf8::next(typed, at);
        // Line breaks and tabs of a pasted code become blanks; other control characters (the
        // Ctrl+V itself on some keyboards) are no text.
        if (c.value == '\n' || c.value == '\r' || c.value == '\t') {
            text += ' ';
        } else if (c.value >= 0x20 && c.value != 0x7F) {
            utf8::append(text, c.value);
        }
        at += c.length;
    }
}

// The text in lines of at most kReasonLineLength characters, broken at blanks.
std::vector<std::string> wrapped(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t lineLength = 0;
    while (!text.empty()) {
        const auto blank = text.find(' ');
        const std::string_view word = text.substr(0, blank);
        const std::size_t length = utf8::count(word);
        if (lineLength > 0 && lineLength + 1 + length > kReasonLineLength) {
            lines.push_back(std::exchange(line, {}));
            lineLength = 0;
        }
        line += (lineLength > 0 ? " " : "") + std::string(word);
        lineLength += (lineLength > 0 ? 1 : 0) + length;
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// The end of the text that fits the field, with a mark that more stands before it.
std::string shownTail(const std::string& text) {
    const std::u32string all = utf8::decode(text, utf8::Broken::EachByte);
    if (all.size() <= kShownCharacters) {
        return text;
    }
    return "…" + utf8::encode(std::u32string_view(all).substr(all.size() - kShownCharacters + 1));
}

} // namespace

void Screens::takeCodeTyping() {
    // In the order typed: a Backspace takes back the character before it.
    for (const char32_t c : state_.typedkeys) {
        if (c == U'\b') {
            if (!codeText_.empty()) {
                codeText_.erase(utf8::lastStart(codeText_));
            }
        } else if (c != U'\r') {
            std::string typed;
            utf8::append(typed, c);
            appendTyped(codeText_, typed);
        }
    }
    state_.typedkeys.clear();
    const bool control = platform_.keyState(vk::Control) != 0;
    if (pressed(vk::V) && control) {
        appendTyped(codeText_, platform_.clipboardText());
    }
}

bool Screens::playCode() {
    const LevelCodeReading reading = readLevelCode(codeText_);
    if (!reading.level) {
        note_ = Note{reading.error, -1, platform_.msclock()};
        return false;
    }
    // Nothing typed here reaches the run's console.
    state_.typedkeys.clear();
    host_.playCodedLevel(*reading.level);
    state_.typedkeys.clear();
    for (const int key : kEntryKeys) {
        platform_.keyState(key);
    }
    if (std::string note = host_.takeRunNote(); !note.empty()) {
        note_ = Note{std::move(note), -1, platform_.msclock()};
    }
    return true;
}

void Screens::drawCodeEntry(std::string_view reason) {
    background(SurfaceId::Select);
    // The selection's help lines give way to the entry's, on a panel of the name field's
    // dark glass.
    drawing_.stretch(SurfaceId::Worksurf, virtualRect(kPanelX, kPanelY, kPanelWidth, kPanelHeight),
                     SurfaceId::Select, kFieldGlass, false);
    drawing_.setTextColor(SurfaceId::Worksurf, kRed);
    text(kFieldX, kFieldY, shownTail(codeText_) + "_");
    drawing_.stretch(SurfaceId::Worksurf, band(200, 50), SurfaceId::Select, Rect{0, 480, 640, 530},
                     true);
    drawing_.setTextColor(SurfaceId::Worksurf, kHelpText);
    smallText(kFieldX, kHelpY, translated("Level-Code eintippen oder mit Strg+V einfügen"));
    smallText(kFieldX, kHelpY + 22, translated("Enter: spielen     Esc: zurück"));
    if (!reason.empty()) {
        drawing_.setTextColor(SurfaceId::Worksurf, kReasonText);
        std::int16_t y = kReasonY;
        for (const std::string& line : wrapped(reason)) {
            smallText(kReasonX, y, line);
            y = static_cast<std::int16_t>(y + kReasonLineHeight);
        }
    }
    drawing_.setTextColor(SurfaceId::Worksurf, kRed);
    show();
}

void Screens::codeEntry() {
    releaseWait(vk::C);
    for (const int key : kEntryKeys) {
        platform_.keyState(key);
    }
    // The letter that opened the entry, and whatever was typed in the selection, is not code.
    state_.typedkeys.clear();
    note_.reset();
    std::string shownText = codeText_;
    while (!quitting()) {
        takeCodeTyping();
        if (codeText_ != shownText) {
            // A changed text is a new try: the reason for the last one goes.
            note_.reset();
            shownText = codeText_;
        }
        if (pressed(vk::Escape)) {
            releaseWait(vk::Escape);
            note_.reset();
            break;
        }
        if (pressed(vk::Enter) && playCode()) {
            releaseWait(vk::Enter);
            break;
        }
        drawCodeEntry(note_ ? std::string_view(note_->text) : std::string_view());
        host_.dxDoEvents();
    }
    state_.typedkeys.clear();
    forgetPresses();
}

} // namespace tarvel
