/*
 * Turns a TileBlock into text lines and back. blockText walks the rows from the last to the first.
 * It writes each lane as a character, "_" or "\xHH", and merges equal neighbouring rows into "
 * *count". parseBlockText reads line by line, skipping comments, blanks and header lines. For each
 * row it reads the tiles and an optional count, then checks that every row has the same width and
 * that the row limit holds. It collects the rows in text order and reverses them at the end, so
 * the last line becomes row 0. Every refusal gives a German message, prefixed with the line number
 * when it comes from a line.
 */
#include "editor/model/tile_text.h"

#include "common/language.h"
#include "levels/tile.h"

#include <charconv>
#include <cstdio>

namespace tarvel::editor {

namespace {

// Also listed in kSpecial, so a real tile with this byte is written escaped and is never read back
// as "no tile".
constexpr char kNoTileChar = '_';
constexpr std::string_view kHeaderKeys[] = {"Nam=", "Grav=", "BgImg="};
// The bytes that carry meaning in a row line: space ends the tiles, "#" starts a comment, "*"
// starts a count, "_" is no tile and "\" starts an escape. A tile with one of these bytes is
// escaped.
constexpr std::string_view kSpecial = " #*_\\";
// A text longer than this is not rows of a level.
constexpr int kMaxTextRows = kMaxRows;

// Printable ASCII (0x21 to 0x7e) minus kSpecial. So 'G' (0x47) is written as itself, while '#'
// (0x23) is written "\x23".
bool plainTileChar(int tile) {
    return tile > 0x20 && tile < 0x7f &&
           kSpecial.find(static_cast<char>(tile)) == std::string::npos;
}

// Each lane gives one character or four. Only the low byte of a tile is written.
std::string rowText(const TileBlock& block, int row) {
    std::string text;
    for (int lane = 0; lane < block.laneCount; ++lane) {
        const int tile = block.at(lane, row);
        if (tile == kNoTile) {
            text += kNoTileChar;
        } else if (plainTileChar(tile)) {
            text += static_cast<char>(tile);
        } else {
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(tile & 0xff));
            text += escaped;
        }
    }
    return text;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// CR is stripped only at the end, so a CR LF line reads like an LF one.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The tiles of one row's text, reading no further than one tile past a whole row; false with
// the reason.
bool readTiles(std::string_view text, std::vector<int>& tiles, std::string& why) {
    // The loop stops once kLanes + 1 tiles are held, which is enough for parseBlockText to call
    // the row too wide without reading the rest. An escape needs all four characters: "\x2A" gives
    // 2 * 16 + 10 = 42 and skips four in all, with the loop's own step. "\x2" or "\x4G" is
    // refused.
    for (std::size_t i = 0; i < text.size() && tiles.size() <= kLanes; ++i) {
        const char c = text[i];
        if (c == '\\') {
            const int high = i + 3 < text.size() && text[i + 1] == 'x' ? hexDigit(text[i + 2]) : -1;
            const int low = high >= 0 ? hexDigit(text[i + 3]) : -1;
            if (low < 0) {
                why = translated("„\\“ muss als „\\xHH“ (zwei Hexziffern) ein Feld angeben");
                return false;
            }
            tiles.push_back(high * 16 + low);
            i += 3;
        } else if (c == kNoTileChar) {
            tiles.push_back(kNoTile);
        } else if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) >= 0x7f) {
            why = translated("Leer- und Steuerzeichen und Zeichen außerhalb von ASCII sind keine "
                             "Felder (leerer Raum ist „.“, jedes andere Byte „\\xHH“)");
            return false;
        } else {
            tiles.push_back(static_cast<unsigned char>(c));
        }
    }
    return true;
}

// "*count" after the tiles, or 1 without it; 0 when it cannot be read.
int readCount(std::string_view rest) {
    rest = trimmed(rest);
    if (rest.empty()) {
        return 1;
    }
    if (rest.front() != '*') {
        return 0;
    }
    rest = trimmed(rest.substr(1));
    int count = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), count);
    if (ec != std::errc() || end != rest.data() + rest.size() || count < 1) {
        return 0;
    }
    return count;
}

// With no earlier row, `width` is 0 and only the first message can apply.
std::string tooWide(int width, int tileCount) {
    if (tileCount > kLanes) {
        return translated(
            "die Reihe hat mehr Felder, als höchstens 8 gehen (7 Spuren und Spur 0).");
    }
    return withValues(translated("die Reihe hat %1 Felder, die Reihen davor %2."),
                      {std::to_string(tileCount), std::to_string(width)});
}

// Only the start of an already trimmed line is checked, so a tile row never matches unless it
// begins with one of these keys.
bool isHeader(std::string_view line) {
    for (const std::string_view key : kHeaderKeys) {
        if (line.starts_with(key)) {
            return true;
        }
    }
    return false;
}

std::string where(int lineNumber) {
    return withValues(translated("Zeile %1: "), {std::to_string(lineNumber)});
}

} // namespace

// Shifting by 20 turns the byte limit into whole MiB, so 8 MiB shows as 8.
std::string tooLongText() {
    return withValues(translated("Der Text ist zu lang für Reihen eines Levels (mehr als %1 MiB)."),
                      {std::to_string(kMaxBlockTextBytes >> 20)});
}

// Runs are found by comparing the written text of rows, not their cells. For example, with rows 4,
// 3 and 2 alike, row 4 is written with " *3", then rows 1 and 0 follow, each on its own line.
std::string blockText(const TileBlock& block) {
    std::string text;
    // Written from the end of the track down to its start.
    for (int row = block.rowCount - 1; row >= 0;) {
        const std::string tiles = rowText(block, row);
        int count = 1;
        while (row - count >= 0 && rowText(block, row - count) == tiles) {
            ++count;
        }
        text += tiles;
        if (count > 1) {
            text += " *" + std::to_string(count);
        }
        text += '\n';
        // Skips the whole run, so the next pass starts at the first row that differs.
        row -= count;
    }
    return text;
}

std::optional<TileBlock> parseBlockText(std::string_view text, std::string& error) {
    if (text.size() > kMaxBlockTextBytes) {
        error = tooLongText();
        return std::nullopt;
    }
    std::vector<std::vector<int>> rows; // as written: the end first
    int width = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const auto lf = text.find('\n');
        // The last line needs no LF: without one, it takes the rest of the text.
        std::string_view line = text.substr(0, lf);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        // The comment is cut before trimming, so text after any "#" is ignored. blockText always
        // escapes "#", so no tile is lost this way.
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty() || isHeader(line)) {
            continue;
        }
        // The first space, tab or "*" ends the tiles, so "GG *3", "GG*3" and "GG\t* 3" all read
        // alike.
        const auto blank = line.find_first_of(" \t*");
        std::vector<int> tiles;
        std::string why;
        if (!readTiles(line.substr(0, blank), tiles, why)) {
            error = where(lineNumber) + why + ".";
            return std::nullopt;
        }
        const int count = blank == std::string_view::npos ? 1 : readCount(line.substr(blank));
        if (count == 0) {
            error = where(lineNumber) + translated("nach den Feldern einer Reihe darf nur "
                                                   "„*Anzahl“ stehen (eine Anzahl ab 1).");
            return std::nullopt;
        }
        const int tileCount = static_cast<int>(tiles.size());
        // A width of 0 means no row has been read yet, and the first row sets it.
        if (tileCount > kLanes || (width != 0 && tileCount != width)) {
            error = where(lineNumber) + tooWide(width, tileCount);
            return std::nullopt;
        }
        width = tileCount;
        // Never rows.size() + count: a count near the int's end would overflow past the limit.
        if (count > kMaxTextRows - static_cast<int>(rows.size())) {
            error = where(lineNumber) +
                    withValues(translated("mehr als %1 Reihen."), {std::to_string(kMaxTextRows)});
            return std::nullopt;
        }
        // The row is stored `count` times, so "GG *3" adds three equal rows.
        rows.insert(rows.end(), static_cast<std::size_t>(count), tiles);
    }
    if (rows.empty()) {
        error = translated("Der Text enthält keine Reihe von Feldern (etwa „.GGGGG.“).");
        return std::nullopt;
    }
    TileBlock block;
    block.laneCount = width;
    block.rowCount = static_cast<int>(rows.size());
    // The text lists the end first, so walking backwards puts the last line into row 0. The cells
    // are appended one row after another, in lane order.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        block.cells.insert(block.cells.end(), row->begin(), row->end());
    }
    return block;
}

} // namespace tarvel::editor
