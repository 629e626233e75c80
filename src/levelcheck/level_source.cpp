#include "levelcheck/level_source.h"

#include "levels/tile.h"
#include "levels/track.h"

#include "common/printable.h"
#include "levels/catalogue.h"
#include "levels/level_code.h"
#include "platform/folder_listing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace tarvel::levelcheck {

namespace fs = std::filesystem;

namespace {

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::optional<std::string> readFile(const fs::path& path, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        // A link that loops, a folder that may not be searched: the system says which.
        error = "cannot read " + path.string() + ": " + ec.message();
        return std::nullopt;
    }
    if (!fs::exists(status)) {
        error = (fs::is_symlink(fs::symlink_status(path, ec)) ? "a link that leads to no file: "
                                                              : "no such level file: ") +
                path.string();
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        error = "not a level file (not an ordinary file): " + path.string();
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path.string() + ": " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxLevelFileBytes) {
        error = path.string() + " is " + std::to_string(size) +
                " bytes; level files of more than " + std::to_string(kMaxLevelFileBytes) +
                " bytes are not read";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    return bytes;
}

// Which fields of the record a level file writes, found with the game's own reading: the file
// is applied over two records that differ in every field, and what it writes ends up the same
// in both.
struct WrittenFields {
    std::array<bool, 8> lanes{};
    bool grav = false;
};

WrittenFields writtenFields(std::string_view bytes) {
    LevelRecord a;
    LevelRecord b;
    for (std::size_t k = 0; k < a.lines.size(); ++k) {
        a.lines[k] = "a";
        b.lines[k] = "b";
    }
    a.grav = 1;
    b.grav = 2;
    applyLevelFile(a, bytes);
    applyLevelFile(b, bytes);
    WrittenFields written;
    for (std::size_t k = 0; k < a.lines.size(); ++k) {
        written.lanes[k] = a.lines[k] == b.lines[k];
    }
    written.grav = a.grav == b.grav;
    return written;
}

// The name item of the last built-in entry: the level whose lanes a catalogue build leaves.
std::string lastBuiltinName(std::string_view builtins) {
    const std::vector<std::string_view> entries = builtinLevelEntries(builtins);
    if (entries.empty()) {
        return {};
    }
    const std::string_view first = entries.back().substr(0, entries.back().find('$'));
    return first.starts_with("Nam=") ? std::string(first.substr(4)) : std::string();
}

// The built-in entries called `name` (names are unique, so one at most).
std::vector<std::string_view> builtinsNamed(std::string_view builtins, const std::string& name) {
    const std::string nameItem = "Nam=" + name;
    std::vector<std::string_view> found;
    for (const std::string_view entry : builtinLevelEntries(builtins)) {
        if (entry.substr(0, entry.find('$')) == nameItem) {
            found.push_back(entry);
        }
    }
    return found;
}

// What the game makes of the items a level file leaves out. `before` says whose values the
// record held when the file was applied.
void noteMissingItems(NamedLevel& level, const WrittenFields& written, const std::string& before) {
    std::string missing;
    int count = 0;
    for (std::size_t k = 0; k < written.lanes.size(); ++k) {
        if (!written.lanes[k]) {
            missing += std::string(count++ == 0 ? "" : ", ") + "\"Line" + std::to_string(k) + "=\"";
        }
    }
    if (count > 0) {
        level.notes.push_back("the file has no " + std::string(count == 1 ? "line " : "lines ") +
                              missing +
                              ": the game keeps those lanes of the level loaded before it; "
                              "checked with the lanes of " +
                              before);
    }
    if (!written.grav) {
        std::ostringstream grav;
        grav << level.record.grav;
        level.notes.push_back("the file has no \"Grav=\" line: the game keeps the gravity of the "
                              "level loaded before it; checked with " +
                              grav.str() + ", that of " + before);
    }
}

std::string tileLabel(int tile) {
    if (tile >= 0x21 && tile < 0x7f) {
        return std::string(1, static_cast<char>(tile));
    }
    if (tile == ' ') {
        return "' '";
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(tile));
    return buf;
}

std::string tileMeaning(int tile) {
    const TileKind& kind = tileKind(tile);
    if (kind.stack > 0) {
        return std::string(kind.name) + " " + std::to_string(kind.stack);
    }
    return kind.name;
}

} // namespace

LevelSource::LevelSource(std::string builtins) : builtins_(std::move(builtins)) {}

std::vector<std::string> LevelSource::names() const {
    LevelRecord record;
    LevelLoader loader(record, "tarvel-levelcheck", executableFolder());
    if (!builtins_.empty()) {
        loader.builtins = builtins_;
    }
    loader.loadlevel("");
    return loader.levelnames();
}

namespace {

// A level file must write lanes; the items it leaves out come from the level applied before
// it, which the level's notes tell. False with the error when it writes no lane.
bool checkFileItems(NamedLevel& level, const std::string& bytes, std::string_view builtins,
                    const std::string& lastBuiltin, std::string& error) {
    const WrittenFields written = writtenFields(bytes);
    if (std::none_of(written.lanes.begin(), written.lanes.end(), [](bool w) { return w; })) {
        error = "\"" + printable(level.name) +
                "\" has no \"Line0=\" to \"Line7=\" line: the game "
                "would play the lanes of the level loaded before it";
        return false;
    }
    const bool overBuiltin = !builtinsNamed(builtins, level.name).empty();
    noteMissingItems(level, written,
                     overBuiltin
                         ? "the built-in level \"" + printable(level.name) + "\" of the same name"
                         : lastBuiltin);
    return true;
}

} // namespace

std::optional<NamedLevel> LevelSource::load(std::string_view argument, std::string& error) const {
    NamedLevel level;
    LevelLoader loader(level.record, "tarvel-levelcheck", executableFolder());
    if (!builtins_.empty()) {
        loader.builtins = builtins_;
    }
    // The level selection rebuilds the catalogue each time it opens, so a chosen level is
    // applied over the record as the last built-in level left it.
    loader.loadlevel("");
    const std::string lastBuiltin = "\"" + lastBuiltinName(loader.builtins) +
                                    "\" (the last built-in level), as when chosen from the "
                                    "level selection";

    const fs::path path{std::string(argument)};
    std::error_code ec;
    std::optional<std::string> bytes; // the level file, when there is one
    // A link counts as a file even when it leads nowhere, so that the answer says what it is.
    if (fs::exists(fs::symlink_status(path, ec)) || endsWith(argument, ".tvl")) {
        bytes = readFile(path, error);
        if (!bytes) {
            return std::nullopt;
        }
        level.name = path.stem().string();
        // Beside the game, a file named like a built-in level is applied over that level.
        for (const std::string_view entry : builtinsNamed(loader.builtins, level.name)) {
            applyBuiltinLevel(level.record, entry);
        }
        level.record.bgimg = 1;
        applyLevelFile(level.record, *bytes);
    } else {
        if (argument.empty()) {
            error = "no level named";
            return std::nullopt;
        }
        const std::vector<std::string>& known = loader.levelnames();
        if (std::find(known.begin(), known.end(), argument) == known.end()) {
            error = "no built-in level or level file is called \"" + printable(argument) + "\"";
            return std::nullopt;
        }
        level.name = std::string(argument);
        const fs::path beside = loader.apppath / (level.name + ".tvl");
        if (fs::is_regular_file(beside, ec)) {
            std::string ignored;
            bytes = readFile(beside, ignored);
        }
        // The game's own load, which also finds the file beside the program.
        loader.loadlevel(level.name);
    }
    if (bytes && !checkFileItems(level, *bytes, loader.builtins, lastBuiltin, error)) {
        return std::nullopt;
    }
    if (level.record.lines[0].empty()) {
        error = "lane 0 of \"" + printable(level.name) + "\" is empty: the level has no length";
        return std::nullopt;
    }
    return level;
}

std::optional<NamedLevel> loadCode(std::string_view code, std::string& error) {
    LevelCodeReading reading = readLevelCode(code);
    if (!reading.level) {
        error = reading.error;
        return std::nullopt;
    }
    return NamedLevel{std::move(reading.level->name), reading.level->record, {}};
}

std::string levelInfo(const NamedLevel& level) {
    const LevelRecord& r = level.record;
    std::ostringstream out;
    out << "Name:       " << level.name << "\n";
    out << "Gravity:    " << r.grav << " (Grav=" << std::lround(r.grav * 100.0) << ")"
        << (jumpingLevel(r) ? "" : ", too strong to jump") << "\n";
    out << "Background: " << static_cast<int>(r.bgimg)
        << (r.bgimg == 1 || r.bgimg == 2 ? "" : " (no such picture)") << "\n";
    out << "Length:     " << r.lines[0].size() << " rows\n";
    out << "Lanes:     ";
    for (std::size_t k = 0; k < r.lines.size(); ++k) {
        out << " " << k << ":" << r.lines[k].size();
    }
    out << "\n";
    std::array<long long, 256> counts{};
    for (std::size_t k = 1; k < r.lines.size(); ++k) {
        for (const char c : r.lines[k]) {
            ++counts[static_cast<unsigned char>(c)];
        }
    }
    out << "Tiles of lanes 1 to 7:\n";
    // The alphabet in its usual order first, then anything else.
    const std::string order = ".123456789TBGRgbrO<> ";
    std::vector<int> tiles;
    for (const char c : order) {
        tiles.push_back(static_cast<unsigned char>(c));
    }
    for (int t = 0; t < 256; ++t) {
        if (order.find(static_cast<char>(t)) == std::string::npos) {
            tiles.push_back(t);
        }
    }
    for (const int t : tiles) {
        if (counts[static_cast<std::size_t>(t)] == 0) {
            continue;
        }
        out << "  " << std::left << std::setw(5) << tileLabel(t) << std::setw(22) << tileMeaning(t)
            << std::right << std::setw(7) << counts[static_cast<std::size_t>(t)] << "\n";
    }
    const LevelCodeWriting code = levelCode(level.name, r);
    if (code.code.empty()) {
        out << "Code:       none: " << code.error << "\n";
    } else {
        out << "Code:       " << code.code << " (" << code.code.size() << " characters)\n";
    }
    for (const std::string& note : level.notes) {
        out << "Note: " << note << "\n";
    }
    return out.str();
}

} // namespace tarvel::levelcheck
