#include "replay/records.h"

#include "platform/json_file.h"
#include "platform/user_folders.h"
#include "replay/replay_file.h"

#include <cmath>

namespace tarvel {

namespace {

bool validTime(GameTime time) {
    return std::isfinite(time.tenths()) && time.tenths() >= 0;
}

using Json = nlohmann::ordered_json;

std::optional<GameTime> storedBest(const JsonDocument& doc, std::string_view levelName,
                                   std::uint64_t contentHash) {
    const auto level = doc.root.find(std::string(levelName));
    if (level == doc.root.end() || !level->is_object()) {
        return std::nullopt;
    }
    const auto entry = level->find(levelHashText(contentHash));
    if (entry == level->end() || !entry->is_number()) {
        return std::nullopt;
    }
    const GameTime time = GameTime::fromTenths(entry->get<double>());
    return validTime(time) ? std::optional<GameTime>(time) : std::nullopt;
}

} // namespace

RecordsStore::RecordsStore() : RecordsStore(defaultDataHome()) {}

RecordsStore::RecordsStore(const std::filesystem::path& dataHome) {
    if (!dataHome.empty()) {
        file_ = dataHome / "tarvel" / "records.json";
    }
}

std::optional<GameTime> RecordsStore::best(std::string_view levelName,
                                           std::uint64_t contentHash) const {
    return storedBest(loadJsonFile(file_), levelName, contentHash);
}

WinResult RecordsStore::offerWin(std::string_view levelName, std::uint64_t contentHash,
                                 GameTime gameTime, bool cheatWasOn) {
    if (cheatWasOn) {
        return {WinOutcome::CheatRun, std::nullopt};
    }
    JsonDocument doc = loadJsonFile(file_);
    const std::optional<GameTime> standing = storedBest(doc, levelName, contentHash);
    // A time below zero or NaN cannot come from a run's frame times; it is never stored.
    if (!validTime(gameTime)) {
        return {WinOutcome::NotSaved, standing};
    }
    if (standing && !gameTime.fasterThan(*standing)) {
        return {WinOutcome::NotFaster, standing};
    }
    Json& level = doc.root[std::string(levelName)];
    if (!level.is_object()) {
        level = Json::object();
    }
    level[levelHashText(contentHash)] = gameTime.tenths();
    if (!saveJsonFile(doc, file_)) {
        return {WinOutcome::NotSaved, standing};
    }
    return {WinOutcome::NewBest, gameTime};
}

std::filesystem::path RecordsStore::defaultDataHome() {
    return userFolder("XDG_DATA_HOME", ".local/share");
}

std::string winConsoleLine(GameTime gameTime, const WinResult& result) {
    const std::string head = "Zeit " + formatGameTime(gameTime) + " – ";
    switch (result.outcome) {
    case WinOutcome::NewBest:
        return head + "neue Bestzeit!";
    case WinOutcome::NotFaster:
        return head + formatBestTime(result.best.value_or(gameTime));
    case WinOutcome::CheatRun:
        return head + "mit Cheats, zählt nicht";
    case WinOutcome::NotSaved:
        break;
    }
    return head + "nicht gespeichert";
}

} // namespace tarvel
