#pragma once
// Level codes: a level, its name, gravity, background and all eight lanes, as a short text that
// a level maker posts in a chat and a player types or pastes to play it. The code's bytes are
//   kind (one byte) | body | CRC-32 of kind and body (four bytes, most significant first)
// written in code letters (code_text.h). Kind 1 is a drawn level: its body is the level as
// level-file text (Nam=, Grav=, BgImg=, Line0= to Line7=, one per line) packed with raw
// deflate. Other kinds may carry other bodies (a generated level's seed and settings); a code
// of a kind this game does not know is refused as one from a newer game.
//
// Reading is hardened: the text and the packed body have caps before anything is unpacked, the
// unpacking stops at the largest level text a code can carry, the check sum must hold, and the
// level text is read by the level file's own reading and must be exactly the text a code of
// that level holds. A code that fails any of this is refused with one line, never played.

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

// The code of a level, or the one German line (through translated()) that says why the level
// cannot be written as one: it has no track, a lane longer than kMaxCodeRows, or a lane the
// level file text cannot hold exactly (a line break in it).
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

// The level text of a drawn level's code (exposed for the tests of the reading).
std::string codeLevelText(const std::string& name, const LevelRecord& record);
// A code of any kind around any body, with its check sum (tests: codes no writer makes).
std::string codeOfBody(std::uint8_t kind, std::string_view body);
// The body packed as a drawn level's code packs it.
std::string packCodeBody(std::string_view text);

} // namespace tarvel
