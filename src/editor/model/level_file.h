#pragma once
// A level as a file: the content (level_content.h) and the lines of the .tvl file it was read
// from, so that a save writes every line it did not change back byte for byte (line order,
// line ends, lines the game does not know). Opening a file, a built-in level as a template
// ("Vorlage"), saving atomically, the user's level folder.
//
// What a save normalises: each of Line0= to Line7= and Grav= that the file leaves out is added
// at its end (with the file's first line end, CR LF when it has none; a last line without its
// end gets one first), holding what the game plays when the file is chosen from the level
// selection: the lanes and gravity of the built-in level of the same name, or of the last
// built-in level. A changed item is rewritten as "Key=value" in the line that the game reads
// last for it (earlier duplicates and anything else stay as they are); Grav= is written as a
// whole number when it is one. A name or background the file leaves out is added only when it
// was changed (the game names a file by its file name and gives it background 1). A level
// without a file (new, template) is written whole: Nam=, Grav=, BgImg=, Line0= to Line7=, CR LF.

#include "editor/model/level_content.h"
#include "levels/level.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::editor {

// Level files larger than this are refused.
constexpr std::size_t kMaxLevelFileBytes = std::size_t{4} << 20;

// One line of the file as read: its text and its line end ("\r\n", "\n", "\r" or none at the
// end of the file), split as the game's loader splits.
struct SourceLine {
    std::string text;
    std::string ending;
    bool operator==(const SourceLine&) const = default;
};

class LevelFile {
  public:
    // A new level (newLevelContent), never saved.
    LevelFile();
    // Content without a file behind it (a template, a new level): its save writes every item.
    explicit LevelFile(LevelContent content);

    // Reads the bytes of a .tvl file named `stem` (its name without ".tvl"). The name is the
    // Nam= item's, else the stem. Never fails: level text is never rejected (see openLevelFile
    // for what is refused as not a level).
    static LevelFile fromBytes(std::string_view bytes, std::string_view stem);

    LevelContent content;

    // The file's bytes: the lines read, changed items rewritten, missing items added.
    std::string bytes() const;

    // The game's level record of these bytes, read by the game's loader as it reads a file:
    // what the game plays, and what the checker proves.
    LevelRecord record() const;

    // German notes on what the file left out and a save will add.
    const std::vector<std::string>& notes() const { return notes_; }

  private:
    std::vector<SourceLine> lines_;
    // The content as read, to tell which items changed.
    LevelContent read_;
    bool fromFile_ = false; // else every item is written, in a fixed order
    std::vector<std::string> notes_;
};

// Opens a level file. Nothing, with one German message, when it is missing, a folder, not a
// regular file (a FIFO, a device), larger than kMaxLevelFileBytes, unreadable, binary (holds
// NUL or other control bytes besides tab, CR and LF) or holds no LineN= line at all.
std::optional<LevelFile> openLevelFile(const std::filesystem::path& file, std::string& error);

// The names of the built-in levels, in catalogue order.
std::vector<std::string> templateNames();
// A built-in level as a template: a new level with its name, gravity, background and lanes.
std::optional<LevelFile> openTemplate(std::string_view name);

// Writes the bytes to a temporary file beside `file`, flushes it and renames it over `file`
// (creating the folder). False with a German message when that fails, or when the bytes are
// larger than kMaxLevelFileBytes (openLevelFile would refuse them); the old file then stays as
// it was.
bool saveLevelFile(const LevelFile& level, const std::filesystem::path& file, std::string& error);
// The same for any bytes.
bool saveTextFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// The game's user level folder, ${XDG_DATA_HOME:-~/.local/share}/tarvel/levels (empty when no
// home folder is known); the game lists the files in it in its level selection.
std::filesystem::path defaultLevelFolder();

// A file name for a level name: the name with "/" and control characters replaced by "_", a
// leading "." too, plus ".tvl"; "Level.tvl" for an empty name.
std::string suggestedFileName(std::string_view name);

} // namespace tarvel::editor
