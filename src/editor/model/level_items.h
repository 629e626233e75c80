#pragma once
// The items of a level text as the game's loader takes them (the last of each key wins), kept
// as their texts. Used inside the model only.

#include "editor/model/level_content.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel::editor {

// The keys the loader knows; Nam= names a built-in level only.
enum class ItemKey { Nam, Grav, BgImg, Line0, Other = Line0 + kLanes };
constexpr int kItemKeys = static_cast<int>(ItemKey::Other);

// The key of a line (up to and including its "="), or Other.
ItemKey itemKey(std::string_view item);
std::string_view keyText(ItemKey key);

struct ItemTexts {
    std::array<std::optional<std::string>, kItemKeys> values;

    void take(std::string_view item);
    const std::optional<std::string>& operator[](ItemKey key) const {
        return values[static_cast<std::size_t>(key)];
    }
};

// What the game's level selection holds before it applies a file named `stem`: the catalogue
// build leaves the last built-in level, then the built-in level of that name is applied.
ItemTexts itemsBeforeFile(std::string_view stem);

// The items of a built-in level by its name.
std::optional<ItemTexts> builtinItems(std::string_view name);

// The value text of an item as the editor writes it.
std::string gravText(double grav);

// Gravity and background as the loader reads their texts.
double gravValue(std::string_view text);
int bgimgValue(std::string_view text);

} // namespace tarvel::editor
