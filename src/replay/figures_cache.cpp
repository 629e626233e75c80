/*
 * Reads and writes per-level star and medal figures in one JSON file, keyed by the level's hash
 * text. Every call loads the whole file. find looks up one entry and checks it. store rewrites the
 * file with that entry at the end and drops the oldest entries beyond kMaxLevels. A file whose
 * measure differs, or whose levels is not an object, counts as holding nothing, so store then
 * starts from an empty levels object.
 */
#include "replay/figures_cache.h"

#include "platform/json_file.h"
#include "platform/user_folders.h"
#include "replay/replay_file.h"

namespace tarvel {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kMeasureKey = "measure";
constexpr const char* kLevelsKey = "levels";
// Upper bound for a medal time: 86,400,000 ms. A larger or negative time makes the field invalid.
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

// The levels object of a file of this measure; null when there is none.
const Json* levelsOf(const JsonDocument& doc) {
    const auto measure = doc.root.find(kMeasureKey);
    const auto levels = doc.root.find(kLevelsKey);
    if (measure == doc.root.end() || !measure->is_number_integer() ||
        measure->get<std::int64_t>() != FiguresCache::kMeasure || levels == doc.root.end() ||
        !levels->is_object()) {
        return nullptr;
    }
    return &*levels;
}

std::optional<GameTime> medalTimeField(const Json& entry, const char* key) {
    const auto field = entry.find(key);
    if (field == entry.end() || !field->is_number_integer()) {
        return std::nullopt;
    }
    const std::int64_t ms = field->get<std::int64_t>();
    if (ms < 0 || ms > kDayMs) {
        return std::nullopt;
    }
    // The file holds milliseconds and GameTime takes tenths, so 41200 ms becomes 412 tenths.
    return GameTime::fromTenths(static_cast<double>(ms) / 100.0);
}

std::optional<LevelFigures> figuresOf(const Json& entry) {
    if (!entry.is_object()) {
        return std::nullopt;
    }
    const auto stars = entry.find("stars");
    // Stars outside 1 to 5, or non-integer stars, reject the whole entry.
    if (stars == entry.end() || !stars->is_number_integer() || stars->get<std::int64_t>() < 1 ||
        stars->get<std::int64_t>() > 5) {
        return std::nullopt;
    }
    LevelFigures figures;
    figures.stars = stars->get<int>();
    const auto gold = medalTimeField(entry, "gold");
    const auto silver = medalTimeField(entry, "silver");
    const auto bronze = medalTimeField(entry, "bronze");
    // If any medal key is present, all three must be valid integers. One missing or malformed
    // medal rejects the entry rather than dropping only the medals.
    const bool any = entry.contains("gold") || entry.contains("silver") || entry.contains("bronze");
    if (gold && silver && bronze) {
        // Medals must not get faster from gold down to bronze; an entry that breaks this order is
        // rejected.
        if (silver->fasterThan(*gold) || bronze->fasterThan(*silver)) {
            return std::nullopt;
        }
        figures.medals = MedalTimes{*gold, *silver, *bronze};
    } else if (any) {
        return std::nullopt;
    }
    return figures;
}

Json entryOf(const LevelFigures& figures) {
    Json entry = Json::object();
    entry["stars"] = figures.stars;
    if (figures.medals) {
        // Written in milliseconds; medalTimeField divides by 100 on the way back.
        entry["gold"] = figures.medals->gold.milliseconds();
        entry["silver"] = figures.medals->silver.milliseconds();
        entry["bronze"] = figures.medals->bronze.milliseconds();
    }
    return entry;
}

} // namespace

FiguresCache::FiguresCache() : FiguresCache(defaultCacheHome()) {}

FiguresCache::FiguresCache(const std::filesystem::path& cacheHome) {
    if (!cacheHome.empty()) {
        // An empty cacheHome leaves file_ empty, and store then returns false at once.
        file_ = cacheHome / "tarvel" / "figures.json";
    }
}

std::optional<LevelFigures> FiguresCache::find(std::uint64_t contentHash) const {
    const JsonDocument doc = loadJsonFile(file_);
    const Json* levels = levelsOf(doc);
    if (levels == nullptr) {
        return std::nullopt;
    }
    const auto entry = levels->find(levelHashText(contentHash));
    return entry == levels->end() ? std::nullopt : figuresOf(*entry);
}

bool FiguresCache::store(std::uint64_t contentHash, const LevelFigures& figures) const {
    if (file_.empty()) {
        return false;
    }
    JsonDocument doc = loadJsonFile(file_);
    Json levels = Json::object();
    if (const Json* kept = levelsOf(doc)) {
        levels = *kept;
    }
    const std::string key = levelHashText(contentHash);
    // Erasing first moves a stored-again level to the end of the ordered object, so begin() is
    // always the oldest entry.
    levels.erase(key);
    // The `>=` leaves room for the new entry. With 2000 levels kept, one is dropped, leaving 1999
    // plus the new one.
    while (levels.size() >= static_cast<std::size_t>(kMaxLevels)) {
        levels.erase(levels.begin());
    }
    levels[key] = entryOf(figures);
    // The root is rebuilt from scratch, so any other top-level keys in the file are not kept.
    doc.root = Json::object();
    doc.root[kMeasureKey] = kMeasure;
    doc.root[kLevelsKey] = std::move(levels);
    return saveJsonFile(doc, file_);
}

std::filesystem::path FiguresCache::defaultCacheHome() {
    // Yields $XDG_CACHE_HOME itself if absolute, else .cache under the home folder; it is empty
    // when neither is known.
    return userFolder("XDG_CACHE_HOME", ".cache");
}

} // namespace tarvel
