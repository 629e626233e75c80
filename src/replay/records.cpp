#include "replay/records.h"

#include "common/language.h"
#include "platform/json_file.h"
#include "platform/user_folders.h"
#include "replay/replay_file.h"

#include "common/utf8.h"

#include <cmath>
#include <cstdio>

namespace tarvel {

namespace {

bool validTime(GameTime time) {
    return std::isfinite(time.tenths()) && time.tenths() >= 0;
}

using Json = nlohmann::ordered_json;

std::optional<GameTime> storedBest(const JsonDocument& doc, std::string_view levelName,
                                   std::uint64_t contentHash) {
    const auto level = doc.root.find(recordKey(levelName));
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
                                 GameTime gameTime, bool cheatWasOn,
                                 const std::function<bool()>& keepRun) {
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
    if (keepRun && !keepRun()) {
        return {WinOutcome::NotSaved, standing};
    }
    Json& level = doc.root[recordKey(levelName)];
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

std::string recordKey(std::string_view levelName) {
    bool plain = !levelName.starts_with('/');
    for (std::size_t at = 0; plain && at < levelName.size();) {
        const utf8::Character c = utf8::next(levelName, at);
        plain = c.valid;
        at += c.length;
    }
    if (plain) {
        return std::string(levelName);
    }
    std::string key = "/";
    for (std::size_t at = 0; at < levelName.size();) {
        const utf8::Character c = utf8::next(levelName, at);
        if (c.valid && levelName[at] != '%') {
            key.append(levelName.substr(at, c.length));
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X",
                          static_cast<unsigned char>(levelName[at]));
            key += escaped;
        }
        at += c.length;
    }
    return key;
}

std::string levelNameOfKey(std::string_view key) {
    if (!key.starts_with('/')) {
        return std::string(key);
    }
    const auto hexValue = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1);
    };
    std::string name;
    for (std::size_t at = 1; at < key.size(); ++at) {
        const bool room = at + 2 < key.size();
        const int high = room ? hexValue(key[at + 1]) : -1;
        const int low = room ? hexValue(key[at + 2]) : -1;
        if (key[at] == '%' && high >= 0 && low >= 0) {
            name += static_cast<char>(high * 16 + low);
            at += 2;
        } else {
            name += key[at];
        }
    }
    return name;
}

std::string winConsoleLine(GameTime gameTime, const WinResult& result) {
    const std::string time = formatGameTime(gameTime);
    switch (result.outcome) {
    case WinOutcome::NewBest:
        return withValues(translated("Zeit %1 – neue Bestzeit!"), {time});
    case WinOutcome::NotFaster:
        return withValues(translated("Zeit %1 – %2"),
                          {time, formatBestTime(result.best.value_or(gameTime))});
    case WinOutcome::CheatRun:
        return withValues(translated("Zeit %1 – mit Cheats, zählt nicht"), {time});
    case WinOutcome::NotSaved:
        break;
    }
    return withValues(translated("Zeit %1 – nicht gespeichert"), {time});
}

} // namespace tarvel
