// The level file's lines: read as the game's loader splits them, written back with only the
// changed items rewritten and the missing ones added.

#include "editor/model/level_file.h"

#include "common/language.h"
#include "editor/model/level_items.h"

#include <array>

namespace tarvel::editor {

namespace {

// New files and added lines end as the game's own level files do.
constexpr std::string_view kDefaultEnding = "\r\n";

std::vector<SourceLine> splitLines(std::string_view bytes) {
    std::vector<SourceLine> lines;
    while (!bytes.empty()) {
        const auto lf = bytes.find('\n');
        std::string_view text = bytes.substr(0, lf);
        std::string ending = lf == std::string_view::npos ? "" : "\n";
        // As the loader: a CR right before the line end belongs to it, also at the file's end.
        if (text.ends_with('\r')) {
            text.remove_suffix(1);
            ending.insert(0, "\r");
        }
        lines.push_back({std::string(text), ending});
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    }
    return lines;
}

std::string laneNote(int lane, const std::string& from) {
    return withValues(translated("Die Datei hat keine Zeile „Line%1=“: die Spur ist, wie im Spiel, "
                                 "die %2; Speichern schreibt sie dazu."),
                      {std::to_string(lane), from});
}

// The value an item has in the content, as text.
std::string valueText(const LevelContent& content, ItemKey key) {
    switch (key) {
    case ItemKey::Nam:
        return content.name;
    case ItemKey::Grav:
        return gravText(content.grav);
    case ItemKey::BgImg:
        return std::to_string(content.bgimg);
    default:
        return content
            .lanes[static_cast<std::size_t>(key) - static_cast<std::size_t>(ItemKey::Line0)];
    }
}

bool itemChanged(const LevelContent& now, const LevelContent& read, ItemKey key) {
    switch (key) {
    case ItemKey::Nam:
        return now.name != read.name;
    case ItemKey::Grav:
        return now.grav != read.grav;
    case ItemKey::BgImg:
        return now.bgimg != read.bgimg;
    default:
        return valueText(now, key) != valueText(read, key);
    }
}

} // namespace

LevelFile::LevelFile() : LevelFile(newLevelContent()) {}

LevelFile::LevelFile(LevelContent content) : content(std::move(content)) {}

LevelFile LevelFile::fromBytes(std::string_view bytes, std::string_view stem) {
    LevelFile level;
    level.lines_ = splitLines(bytes);
    level.fromFile_ = true;
    ItemTexts items;
    for (const SourceLine& line : level.lines_) {
        items.take(line.text);
    }
    const ItemTexts before = itemsBeforeFile(stem);
    const std::string from =
        builtinItems(stem)
            ? withValues(translated("des eingebauten Levels „%1“ gleichen Namens"), {stem})
            : std::string(translated("des letzten eingebauten Levels"));
    LevelContent& c = level.content;
    c.name = items[ItemKey::Nam].value_or(std::string(stem));
    if (const auto& grav = items[ItemKey::Grav]) {
        c.grav = gravValue(*grav);
    } else {
        c.grav = gravValue(before[ItemKey::Grav].value_or(""));
        level.notes_.push_back(
            withValues(translated("Die Datei hat keine Zeile „Grav=“: es gilt, wie im Spiel, die "
                                  "Schwerkraft %1 (%2); Speichern schreibt sie dazu."),
                       {from, gravText(c.grav)}));
    }
    // The loader sets background 1 before it applies a file.
    c.bgimg = bgimgValue(items[ItemKey::BgImg].value_or("1"));
    for (int lane = 0; lane < kLanes; ++lane) {
        const auto key = static_cast<ItemKey>(static_cast<int>(ItemKey::Line0) + lane);
        if (const auto& text = items[key]) {
            c.lanes[static_cast<std::size_t>(lane)] = *text;
        } else {
            c.lanes[static_cast<std::size_t>(lane)] = before[key].value_or("");
            level.notes_.push_back(laneNote(lane, from));
        }
    }
    level.read_ = c;
    return level;
}

std::string LevelFile::bytes() const {
    if (!fromFile_) {
        std::string text;
        for (int k = 0; k < kItemKeys; ++k) {
            const auto key = static_cast<ItemKey>(k);
            text +=
                std::string(keyText(key)) + valueText(content, key) + std::string(kDefaultEnding);
        }
        return text;
    }
    // The line the loader reads last for each key.
    std::array<int, kItemKeys> last;
    last.fill(-1);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ItemKey key = itemKey(lines_[i].text);
        if (key != ItemKey::Other) {
            last[static_cast<std::size_t>(key)] = static_cast<int>(i);
        }
    }
    std::string ending(kDefaultEnding);
    for (const SourceLine& line : lines_) {
        if (line.ending.ends_with('\n')) {
            ending = line.ending;
            break;
        }
    }
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const SourceLine& line = lines_[i];
        const ItemKey key = itemKey(line.text);
        if (key != ItemKey::Other && last[static_cast<std::size_t>(key)] == static_cast<int>(i) &&
            itemChanged(content, read_, key)) {
            text += std::string(keyText(key)) + valueText(content, key);
        } else {
            text += line.text;
        }
        text += line.ending;
    }
    std::string added;
    for (int k = 0; k < kItemKeys; ++k) {
        const auto key = static_cast<ItemKey>(k);
        // A name or background the file leaves out is only written when it changed: the game
        // names a file by its file name and gives it background 1 anyway.
        const bool optional = key == ItemKey::Nam || key == ItemKey::BgImg;
        if (last[static_cast<std::size_t>(k)] < 0 &&
            (!optional || itemChanged(content, read_, key))) {
            added += std::string(keyText(key)) + valueText(content, key) + ending;
        }
    }
    if (!added.empty() && !lines_.empty() && !lines_.back().ending.ends_with('\n')) {
        // The last line gets its line end, so that the added lines start lines of their own.
        text.resize(text.size() - lines_.back().ending.size());
        text += ending;
    }
    return text + added;
}

LevelRecord LevelFile::record() const {
    LevelRecord record;
    record.bgimg = 1; // as the loader sets it before it applies a file
    applyLevelFile(record, bytes());
    return record;
}

} // namespace tarvel::editor
