#pragma once
// Level codes: a level, its name, gravity, background and all eight lanes, as a short text that
// a level maker posts in a chat and a player types or pastes to play it. The code's bytes are
//   kind (one byte) | body | CRC-32 of kind and body (four bytes, most significant first)
// written in code letters (code_text.h). Kind 1 is a drawn level: its body is the lines
// "Nam=NAME", "Grav=G" and "BgImg=B" of a level file, "Lanes=" with the eight lanes' lengths,
// and then the tiles row by row (lane 0 to 7, each while it lasts), packed with raw deflate
// and a dictionary of its own. Other kinds may carry other bodies (a generated level's seed and
// settings); a code of a kind this game does not know is refused as one from a newer game.
//
// Reading is hardened: the text and the packed body have caps before anything is unpacked, the
// unpacking stops at the largest level text a code can carry, the check sum must hold, and the
// body must be exactly the body a code of that level holds (its items read by the level
// file's own reading), with a track, and lanes that a level file can hold and no longer than a
// code carries. A code that fails any
// of this is refused with one line, never played.

#include "levels/level.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

enum class LevelCodeKind : std::uint8_t {
    Drawn = 1,
};

// The longest lane a code carries: the editor's longest level.
inline constexpr std::size_t kMaxCodeRows = 100000;
// The longest level name a code carries, in bytes; longer names are cut at a character's start.
inline constexpr std::size_t kMaxCodeNameBytes = 64;

// A level as a code carries it.
struct CodedLevel {
    std::string name;
    LevelRecord record;
    friend bool operator==(const CodedLevel&, const CodedLevel&) = default;
};

// The name a code gives a level of that name: control characters and "/" become "_", a long
// name is cut to kMaxCodeNameBytes, an empty one becomes "Level".
std::string codeLevelName(std::string_view name);

// The gravity as its Grav= number: the shortest that reads back as exactly this gravity (a
// gravity that is no number gives one that does not).
std::string gravItemText(float grav);

// The code of a level, or the one German line (through translated()) that says why the level
// cannot be written as one: it has no track, a lane longer than kMaxCodeRows, a lane no line
// of a level file can hold (a line break in it, a CR at its end), or a gravity no level file
// can hold (not a number).
struct LevelCodeWriting {
    std::string code;
    std::string error;
};
LevelCodeWriting levelCode(const std::string& name, const LevelRecord& record);

// The level of a code, or the one line that says why the text is no code of a level.
struct LevelCodeReading {
    std::optional<CodedLevel> level;
    std::string error;
};
LevelCodeReading readLevelCode(std::string_view text);

// The body of a drawn level's code, before packing (exposed for the tests of the reading).
std::string codeLevelBody(const std::string& name, const LevelRecord& record);
// A code of any kind around any body, with its check sum (tests: codes no writer makes).
std::string codeOfBody(std::uint8_t kind, std::string_view body);
// The body packed as a drawn level's code packs it.
std::string packCodeBody(std::string_view text);

} // namespace tarvel
