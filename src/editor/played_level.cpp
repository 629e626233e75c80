/*
 * Derives the record the game plays from a level's content, turns a record back into content, and
 * builds the renamed, possibly shortened copies used for test play.
 */
#include "editor/played_level.h"

#include "common/numeric.h"
#include "editor/model/level_file.h"
#include "editor/model/translated_text.h"
#include "levels/level_code.h"
#include "levels/tile.h"

namespace tarvel::editor {

// Goes through the written file's bytes and the loader, so the result is what the game reads, not
// a field-by-field copy.
LevelRecord playedRecord(const LevelContent& content) {
    LevelRecord record;
    applyLevelFile(record, LevelFile(content).bytes());
    return record;
}

// Every level the editor makes has a code, and every code's level opens in it.
static_assert(static_cast<std::size_t>(kMaxRows) == kMaxCodeRows);
static_assert(kMaxNameBytes == kMaxCodeNameBytes);

LevelContent contentOfLevel(const std::string& name, const LevelRecord& record) {
    LevelContent content;
    content.name = cleanName(name);
    // The shortest Grav= number that the game reads as this gravity.
    content.grav = readNumber(gravItemText(record.grav));
    content.bgimg = record.bgimg;
    content.lanes = record.lines;
    return content;
}

// With fromRow 3, rows 0 to 2 are deleted, and a gap at the start lane of the new row 0 becomes
// 'G'. With fromRow 0 or less, only the name changes.
LevelContent testCopy(const LevelContent& content, int fromRow) {
    LevelContent copy = fromRow > 0 ? withRowsDeleted(content, 0, fromRow) : content;
    if (fromRow > 0 && isGap(copy.cell({kStartLane, 0}))) {
        copy = withCell(std::move(copy), {kStartLane, 0}, 'G');
    }
    copy.name = testName(content.name, fromRow);
    return copy;
}

// "Bridge" with fromRow 4 gives "Bridge (Test ab Reihe 5)", and an empty name becomes "Level".
std::string testName(const std::string& name, int fromRow) {
    const std::string base = name.empty() ? std::string("Level") : name;
    if (fromRow <= 0) {
        return base + translated(" (Test)");
    }
    return base + withValues(translated(" (Test ab Reihe %1)"), {std::to_string(fromRow + 1)});
}

} // namespace tarvel::editor
