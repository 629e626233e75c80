#include "levels/level_code.h"

#include "common/language.h"
#include "common/numeric.h"
#include "common/printable.h"
#include "common/utf8.h"
#include "levels/code_text.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

namespace tarvel {

namespace {

constexpr std::string_view kNameKey = "Nam=";
constexpr std::string_view kGravKey = "Grav=";
constexpr std::string_view kBgImgKey = "BgImg=";
constexpr std::string_view kLanesKey = "Lanes=";
// The body of the largest level a code carries: its tiles, and the lines before them with room
// to spare.
constexpr std::size_t kMaxBodyBytes = kLanes * kMaxCodeRows + kMaxCodeNameBytes + 256;
// What deflate finds before the first byte of every body: the lines every level has, and rows
// most levels have many of. Part of the code's form: changing it changes every code.
constexpr std::string_view kPackingDictionary =
    "................................................................"
    "..GGGGG...BBBBB...RRRRR...GGGGG.Nam=Level \nGrav=5\nBgImg=1\nLanes=";
// Its packed form: deflate adds a few bytes per block to what it cannot shrink.
constexpr std::size_t kCheckBytes = 4;
constexpr std::size_t kMaxCodeBytes = 1 + kMaxBodyBytes + kMaxBodyBytes / 512 + 64;
// The text of a code: five bits a letter, a dash after every five letters, and as much again
// for blanks and line breaks a chat may add.
constexpr std::size_t kMaxCodeTextBytes = (kMaxCodeBytes * 8 / 5 + 1) * 12 / 5;
// The smallest code: the kind, a deflate block and the check sum.
constexpr std::size_t kMinCodeBytes = 1 + 2 + kCheckBytes;

constexpr const char* kEmptyCode = translatable("Das ist kein Level-Code: er ist leer.");
constexpr const char* kStrayCharacter =
    translatable("Das ist kein Level-Code: das Zeichen „%1“ kommt in keinem vor.");
constexpr const char* kTooLong =
    translatable("Das ist kein Level-Code: er ist länger als jeder, den das Spiel schreibt.");
constexpr const char* kDamaged = translatable(
    "Der Level-Code ist beschädigt: ein Zeichen fehlt, ist zu viel oder ist vertippt.");
constexpr const char* kUnknownKind =
    translatable("Der Level-Code stammt aus einer neueren Version des Spiels.");
constexpr const char* kNoLevel =
    translatable("Der Level-Code enthält kein Level, das das Spiel spielen kann.");

std::uint32_t checkSum(const std::uint8_t* bytes, std::size_t size) {
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes, static_cast<uInt>(size)));
}

} // namespace

std::string gravItemText(float grav) {
    const double number = static_cast<double>(grav) * 100.0;
    std::array<char, 40> buffer{};
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer.data(), buffer.size(), "%.*g", digits, number);
        if (single(readNumber(buffer.data()) / 100.0) == grav) {
            break;
        }
    }
    return buffer.data();
}

namespace {

// The body unpacked; nothing when it is no whole deflate stream or unpacks to more than
// kMaxBodyBytes.
std::optional<std::string> unpackCodeBody(const std::uint8_t* bytes, std::size_t size) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return std::nullopt;
    }
    inflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(kPackingDictionary.data()),
                         static_cast<uInt>(kPackingDictionary.size()));
    std::string text(kMaxBodyBytes + 1, '\0');
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = reinterpret_cast<Bytef*>(text.data());
    stream.avail_out = static_cast<uInt>(text.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    text.resize(stream.total_out);
    inflateEnd(&stream);
    if (!whole || text.size() > kMaxBodyBytes) {
        return std::nullopt;
    }
    return text;
}

// Every lane fits a line of a level file: a code carries no level that no file could hold.
bool fitsLevelFile(const LevelRecord& record) {
    for (const std::string& lane : record.lines) {
        if (lane.find('\n') != std::string::npos || lane.ends_with('\r')) {
            return false;
        }
    }
    return true;
}

// One line of the body's head that starts with `key`: its value, and `body` moved past it.
std::optional<std::string_view> headLine(std::string_view& body, std::string_view key) {
    const auto end = body.find('\n');
    if (!body.starts_with(key) || end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view value = body.substr(key.size(), end - key.size());
    body.remove_prefix(end + 1);
    return value;
}

// The lane lengths of the "Lanes=" line: eight numbers, none above kMaxCodeRows.
std::optional<std::array<std::size_t, kLanes>> laneLengths(std::string_view text) {
    std::array<std::size_t, kLanes> lengths{};
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        if (k > 0) {
            if (!text.starts_with(',')) {
                return std::nullopt;
            }
            text.remove_prefix(1);
        }
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), lengths[k]);
        if (ec != std::errc() || lengths[k] > kMaxCodeRows) {
            return std::nullopt;
        }
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    return lengths;
}

// The level of a drawn level's body; nothing unless the body is exactly what a code of that
// level holds and the level can be played. Gravity and background are read as a level file's
// items are.
std::optional<CodedLevel> levelOfBody(const std::string& body) {
    std::string_view rest = body;
    const auto name = headLine(rest, kNameKey);
    const auto grav = headLine(rest, kGravKey);
    const auto bgimg = headLine(rest, kBgImgKey);
    const auto lanes = headLine(rest, kLanesKey);
    const auto lengths = lanes ? laneLengths(*lanes) : std::nullopt;
    std::size_t tiles = 0;
    for (const std::size_t length : lengths.value_or(std::array<std::size_t, kLanes>{})) {
        tiles += length;
    }
    if (!name || !grav || !bgimg || !lengths || tiles != rest.size()) {
        return std::nullopt;
    }
    CodedLevel level;
    level.name = std::string(*name);
    applyLevelItem(level.record, std::string(kGravKey) + std::string(*grav));
    applyLevelItem(level.record, std::string(kBgImgKey) + std::string(*bgimg));
    std::size_t at = 0;
    for (std::size_t row = 0; at < rest.size(); ++row) {
        for (std::size_t k = 0; k < kLanes; ++k) {
            if (row < (*lengths)[k]) {
                level.record.lines[k] += rest[at++];
            }
        }
    }
    if (codeLevelName(level.name) != level.name || level.record.lines[0].empty() ||
        !fitsLevelFile(level.record) || codeLevelBody(level.name, level.record) != body) {
        return std::nullopt;
    }
    return level;
}

} // namespace

std::string codeLevelName(std::string_view name) {
    std::string safe;
    std::size_t at = 0;
    while (at < name.size()) {
        const utf8::Character c = utf8::next(name, at);
        const bool control = c.value < 0x20 || (c.value >= 0x7F && c.value < 0xA0);
        std::string piece = c.valid && !control && c.value != '/'
                                ? std::string(name.substr(at, c.length))
                                : std::string("_");
        if (safe.size() + piece.size() > kMaxCodeNameBytes) {
            break;
        }
        safe += piece;
        at += c.length;
    }
    return safe.empty() ? std::string("Level") : safe;
}

std::string codeLevelBody(const std::string& name, const LevelRecord& record) {
    std::string body;
    std::size_t rows = 0;
    std::string lengths;
    for (const std::string& lane : record.lines) {
        rows = std::max(rows, lane.size());
        lengths += (lengths.empty() ? "" : ",") + std::to_string(lane.size());
    }
    body += std::string(kNameKey) + name + "\n";
    body += std::string(kGravKey) + gravItemText(record.grav) + "\n";
    body += std::string(kBgImgKey) + std::to_string(record.bgimg) + "\n";
    body += std::string(kLanesKey) + lengths + "\n";
    // Row by row: the tiles beside each other are alike far more often than those behind
    // each other, and deflate finds whole rows again.
    for (std::size_t row = 0; row < rows; ++row) {
        for (const std::string& lane : record.lines) {
            if (row < lane.size()) {
                body += lane[row];
            }
        }
    }
    return body;
}

std::string packCodeBody(std::string_view text) {
    z_stream stream{};
    // Raw deflate, no header of its own: the code has its kind and check sum already.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(kPackingDictionary.data()),
                         static_cast<uInt>(kPackingDictionary.size()));
    std::string packed(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? packed : std::string();
}

std::string codeOfBody(std::uint8_t kind, std::string_view body) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(1 + body.size() + kCheckBytes);
    bytes.push_back(kind);
    bytes.insert(bytes.end(), body.begin(), body.end());
    const std::uint32_t sum = checkSum(bytes.data(), bytes.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(sum >> shift));
    }
    return codeLetters(bytes);
}

LevelCodeWriting levelCode(const std::string& name, const LevelRecord& record) {
    LevelCodeWriting writing;
    if (record.lines[0].empty()) {
        writing.error = translated("Das Level hat keine Strecke (Spur 0 ist leer).");
        return writing;
    }
    for (const std::string& lane : record.lines) {
        if (lane.size() > kMaxCodeRows) {
            writing.error = withValues(translated("Eine Spur des Levels ist länger als %1 Reihen."),
                                       {std::to_string(kMaxCodeRows)});
            return writing;
        }
    }
    if (!fitsLevelFile(record)) {
        writing.error = translated("Das Level lässt sich nicht als Code schreiben: eine Spur "
                                   "enthält einen Zeilenumbruch, den keine Level-Datei halten "
                                   "kann.");
        return writing;
    }
    const CodedLevel level{codeLevelName(name), record};
    const std::string code = codeOfBody(static_cast<std::uint8_t>(LevelCodeKind::Drawn),
                                        packCodeBody(codeLevelBody(level.name, record)));
    // A gravity that no Grav= number gives (not a number, beyond every number) would read
    // back as another level: such a level gets no code.
    const LevelCodeReading back = readLevelCode(code);
    if (!back.level || *back.level != level) {
        writing.error =
            translated("Das Level lässt sich nicht als Code schreiben: seine Schwerkraft ist "
                       "keine Zahl, die eine Level-Datei halten kann.");
        return writing;
    }
    writing.code = code;
    return writing;
}

LevelCodeReading readLevelCode(std::string_view text) {
    LevelCodeReading reading;
    if (text.size() > kMaxCodeTextBytes) {
        reading.error = translated(kTooLong);
        return reading;
    }
    const CodeLettersReading letters = readCodeLetters(text);
    if (!letters.strayCharacter.empty()) {
        reading.error =
            withValues(translated(kStrayCharacter), {printable(letters.strayCharacter)});
        return reading;
    }
    if (letters.bytes && letters.bytes->empty()) {
        reading.error = translated(kEmptyCode);
        return reading;
    }
    const std::vector<std::uint8_t>* bytes = letters.bytes ? &*letters.bytes : nullptr;
    if (bytes == nullptr || bytes->size() < kMinCodeBytes) {
        reading.error = translated(kDamaged);
        return reading;
    }
    if (bytes->size() > kMaxCodeBytes) {
        reading.error = translated(kTooLong);
        return reading;
    }
    const std::size_t bodyEnd = bytes->size() - kCheckBytes;
    std::uint32_t stored = 0;
    for (std::size_t i = bodyEnd; i < bytes->size(); ++i) {
        stored = (stored << 8) | (*bytes)[i];
    }
    if (checkSum(bytes->data(), bodyEnd) != stored) {
        reading.error = translated(kDamaged);
        return reading;
    }
    if ((*bytes)[0] != static_cast<std::uint8_t>(LevelCodeKind::Drawn)) {
        reading.error = translated(kUnknownKind);
        return reading;
    }
    const auto body = unpackCodeBody(bytes->data() + 1, bodyEnd - 1);
    reading.level = body ? levelOfBody(*body) : std::nullopt;
    if (!reading.level) {
        reading.error = translated(kNoLevel);
    }
    return reading;
}

} // namespace tarvel
