#include "levels/level.h"

#include "common/numeric.h"

#include <algorithm>
#include <cstdint>

namespace tarvel {

namespace {

constexpr std::string_view kLaneKeyPrefix = "Line";

} // namespace

void applyLevelItem(LevelRecord& record, std::string_view item) {
    const auto eq = item.find('=');
    if (eq == std::string_view::npos) {
        return;
    }
    const std::string_view key = item.substr(0, eq + 1);
    const std::string_view value = item.substr(eq + 1);

    if (key == "Grav=") {
        record.grav = single(readNumber(value) / 100.0);
    } else if (key == "BgImg=") {
        // The record holds a byte: numbers beyond it are clamped rather than wrapped, so -3
        // and 300 both end up as a picture number without a picture (no background).
        const std::int32_t n = roundToInt32(readNumber(value));
        record.bgimg = static_cast<std::uint8_t>(std::clamp<std::int32_t>(n, 0, 255));
    } else if (key.size() == kLaneKeyPrefix.size() + 2 && key.starts_with(kLaneKeyPrefix) &&
               key[4] >= '0' && key[4] <= '7') {
        record.lines[static_cast<std::size_t>(key[4] - '0')] = std::string(value);
    }
    // "Nam=" only names a catalogue entry; every other key is skipped.
}

void applyBuiltinLevel(LevelRecord& record, std::string_view text) {
    while (!text.empty()) {
        const auto end = text.find('$');
        // A tail without its closing "$" still counts as an item.
        applyLevelItem(record, text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

void applyLevelFile(LevelRecord& record, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        // A CR right before the line end belongs to the line break, also at the end of a file
        // whose last line has no LF.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        applyLevelItem(record, line);
        if (lf == std::string_view::npos) {
            break;
        }
        bytes.remove_prefix(lf + 1);
    }
}

} // namespace tarvel
