/*
 * Reads the "Key=value" items of level text: itemKey matches a line's text up to and including its
 * first "=" against the fixed key texts, and ItemTexts keeps one value per key. Built-in entries
 * are split at "$" and fed through the same take(), so built-in levels and files are read alike.
 * itemsBeforeFile and builtinItems draw on the built-in catalogue; gravText, gravValue and
 * bgimgValue turn values to and from text.
 */
#include "editor/model/level_items.h"

#include "common/numeric.h"
#include "levels/catalogue.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarvel::editor {

namespace {

// Each text's index is the ItemKey it stands for: itemKey casts the index found, and keyText
// indexes by the key.
constexpr std::string_view kKeyTexts[kItemKeys] = {
    "Nam=",   "Grav=",  "BgImg=", "Line0=", "Line1=", "Line2=",
    "Line3=", "Line4=", "Line5=", "Line6=", "Line7="};

// Calls take() for every "$"-ended item of a built-in entry.
void takeEntry(ItemTexts& items, std::string_view entry) {
    while (!entry.empty()) {
        const auto end = entry.find('$');
        items.take(entry.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        entry.remove_prefix(end + 1);
    }
}

bool named(std::string_view entry, std::string_view name) {
    const std::string_view first = entry.substr(0, entry.find('$'));
    return first.starts_with("Nam=") && first.substr(4) == name;
}

} // namespace

ItemKey itemKey(std::string_view item) {
    const auto eq = item.find('=');
    if (eq == std::string_view::npos) {
        return ItemKey::Other;
    }
    // The key keeps its "=", so only an exact "Line0=" matches, not "Line0x=".
    const std::string_view key = item.substr(0, eq + 1);
    for (int k = 0; k < kItemKeys; ++k) {
        if (kKeyTexts[k] == key) {
            return static_cast<ItemKey>(k);
        }
    }
    return ItemKey::Other;
}

std::string_view keyText(ItemKey key) {
    return kKeyTexts[static_cast<std::size_t>(key)];
}

void ItemTexts::take(std::string_view item) {
    const ItemKey key = itemKey(item);
    if (key != ItemKey::Other) {
        // A later item of the same key overwrites an earlier one, so the last one read wins.
        values[static_cast<std::size_t>(key)] = std::string(item.substr(item.find('=') + 1));
    }
}

ItemTexts itemsBeforeFile(std::string_view stem) {
    ItemTexts items;
    const auto entries = builtinLevelEntries(builtinLevelText());
    for (const std::string_view entry : entries) {
        takeEntry(items, entry);
    }
    // After every entry in catalogue order, each key holds the last level's value; the same-named
    // entry is then applied again, so its values win.
    for (const std::string_view entry : entries) {
        if (named(entry, stem)) {
            takeEntry(items, entry);
        }
    }
    return items;
}

std::optional<ItemTexts> builtinItems(std::string_view name) {
    for (const std::string_view entry : builtinLevelEntries(builtinLevelText())) {
        if (named(entry, name)) {
            ItemTexts items;
            takeEntry(items, entry);
            return items;
        }
    }
    return std::nullopt;
}

std::string gravText(double grav) {
    // Whole numbers are written without a fraction, 5.0 as "5"; the 1e15 bound keeps the cast
    // within long long.
    if (std::abs(grav) < 1e15 && grav == std::trunc(grav)) {
        return std::to_string(static_cast<long long>(grav));
    }
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, grav);
    return ec == std::errc() ? std::string(buffer, end) : std::string("5");
}

double gravValue(std::string_view text) {
    return readNumber(text);
}

int bgimgValue(std::string_view text) {
    // Rounded, then clamped, so "300" gives 255 and "-2" gives 0.
    return std::clamp<std::int32_t>(roundToInt32(readNumber(text)), 0, 255);
}

} // namespace tarvel::editor
