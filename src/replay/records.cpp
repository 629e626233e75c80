/*
 * Reads and writes records.json. Every query loads the whole file again, so the store keeps only
 * the file's path between calls. storedRecords turns one entry into a LevelRecords, and entryOf
 * writes one back. offerWin loads the document, changes the one entry and saves the whole
 * document. recordKey and levelNameOfKey map level names to and from the file's keys.
 */
#include "replay/records.h"

#include "common/language.h"
#include "platform/json_file.h"
#include "platform/user_folders.h"
#include "replay/replay_file.h"

#include "common/utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tarvel {

namespace {

// Both tests are needed: isfinite refuses NaN, which fails every comparison, and also refuses
// infinities, so a huge number in the file reads as no record.
bool validTime(GameTime time) {
    return std::isfinite(time.tenths()) && time.tenths() >= 0;
}

using Json = nlohmann::ordered_json;

constexpr const char* kTimeKey = "time";
constexpr const char* kMedalKey = "medal";

// An entry is the time alone, or an object of the time and the medal.
LevelRecords storedRecords(const JsonDocument& doc, std::string_view levelName,
                           std::uint64_t contentHash) {
    // The lookup uses the record key, the same form offerWin writes, so a name that is not valid
    // UTF-8 still finds its entry.
    const auto level = doc.root.find(recordKey(levelName));
    if (level == doc.root.end() || !level->is_object()) {
        return {};
    }
    const auto entry = level->find(levelHashText(contentHash));
    if (entry == level->end()) {
        return {};
    }
    // time starts as the entry itself, for the plain-number form. The object form replaces it with
    // its "time" field, or with null when that field is missing. An object that holds only a medal
    // therefore reads as no record at all.
    const Json* time = &*entry;
    Medal medal = Medal::None;
    if (entry->is_object()) {
        const auto timeField = entry->find(kTimeKey);
        time = timeField == entry->end() ? nullptr : &*timeField;
        const auto medalField = entry->find(kMedalKey);
        if (medalField != entry->end() && medalField->is_string()) {
            medal = medalOfKey(medalField->get_ref<const std::string&>());
        }
    }
    if (time == nullptr || !time->is_number()) {
        return {};
    }
    const GameTime best = GameTime::fromTenths(time->get<double>());
    if (!validTime(best)) {
        return {};
    }
    return {best, medal};
}

// With no medal the entry stays a plain number, so a record that never won a medal keeps the older
// layout.
Json entryOf(GameTime time, Medal medal) {
    if (medal == Medal::None) {
        return time.tenths();
    }
    Json entry = Json::object();
    entry[kTimeKey] = time.tenths();
    entry[kMedalKey] = medalKey(medal);
    return entry;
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
    return records(levelName, contentHash).best;
}

LevelRecords RecordsStore::records(std::string_view levelName, std::uint64_t contentHash) const {
    return storedRecords(loadJsonFile(file_), levelName, contentHash);
}

WinResult RecordsStore::offerWin(std::string_view levelName, std::uint64_t contentHash,
                                 GameTime gameTime, bool cheatWasOn,
                                 const std::function<bool()>& keepRun, Medal earned) {
    if (cheatWasOn) {
        return {WinOutcome::CheatRun, std::nullopt, std::nullopt};
    }
    // The file is read only after the cheat check, which is why a cheat run's result carries no
    // best and no previous time.
    JsonDocument doc = loadJsonFile(file_);
    const LevelRecords kept = storedRecords(doc, levelName, contentHash);
    const std::optional<GameTime> standing = kept.best;
    // unchanged reports the stored best as both best and previous, with newMedal false. Every path
    // that writes nothing after the cheat check returns it.
    const WinResult unchanged{WinOutcome::NotSaved, standing, standing, kept.medal};
    // A time below zero or NaN cannot come from a run's frame times; it is never stored.
    if (!validTime(gameTime)) {
        return unchanged;
    }
    const bool faster = !standing || gameTime.fasterThan(*standing);
    const bool betterMedal = earned > kept.medal;
    if (!faster && !betterMedal) {
        return {WinOutcome::NotFaster, standing, standing, kept.medal};
    }
    // keepRun is asked only for a faster time. Example: the standing time is 420.0 tenths with no
    // medal, and a run of 430.0 earns a medal. keepRun is skipped, 420.0 stays the best, and the
    // medal is stored beside it.
    if (faster && keepRun && !keepRun()) {
        return unchanged;
    }
    Json& level = doc.root[recordKey(levelName)];
    if (!level.is_object()) {
        level = Json::object();
    }
    // Neither part of the entry can get worse: a slower run keeps the standing time, and max keeps
    // the better medal.
    const GameTime best = faster ? gameTime : *standing;
    const Medal medal = std::max(earned, kept.medal);
    level[levelHashText(contentHash)] = entryOf(best, medal);
    // On a failed save the document was changed only in memory, so nothing is kept.
    if (!saveJsonFile(doc, file_)) {
        return unchanged;
    }
    return {faster ? WinOutcome::NewBest : WinOutcome::NotFaster, best, standing, medal,
            betterMedal};
}

std::filesystem::path RecordsStore::defaultDataHome() {
    return userFolder("XDG_DATA_HOME", ".local/share");
}

std::string recordKey(std::string_view levelName) {
    // A name is its own key only if it does not begin with '/' and every character decodes as
    // valid UTF-8. The loop stops at the first invalid character.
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
        // In the escaped form '%' is escaped too, so every '%' in such a key starts an escape.
        // Example: "a%" followed by the byte FF becomes "/a%25%FF".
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
    // Decoding skips the leading '/' and turns '%' plus two upper-case hex digits into one byte. A
    // '%' without two such digits is copied as it stands. The check on room makes sure key[at + 1]
    // and key[at + 2] exist before they are read. Example: "/a%25%FF" gives 'a', then 2*16+5 =
    // 0x25 ('%'), then the byte 0xFF.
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

namespace {

// "0,41 s schneller als die Bestzeit": the difference of the times as the game shows them
// (whole hundredths, cut); empty when they show the same.
std::string differenceWords(GameTime gameTime, GameTime best) {
    // Both times are cut to whole hundredths first, so the difference matches what is shown.
    // Example: 41,900 ms and 42,310 ms give 4190 and 4231. They are 41 apart, written as 0, the
    // decimal mark and 41, and %02d keeps the leading zero.
    const std::int32_t shown = gameTime.milliseconds() / 10;
    const std::int32_t shownBest = best.milliseconds() / 10;
    if (shown == shownBest) {
        return {};
    }
    const std::int32_t apart = std::abs(shown - shownBest);
    char number[24];
    std::snprintf(number, sizeof number, "%d%c%02d", static_cast<int>(apart / 100), decimalMark(),
                  static_cast<int>(apart % 100));
    return shown < shownBest ? withValues(translated("%1 s schneller als die Bestzeit"), {number})
                             : withValues(translated("%1 s langsamer als die Bestzeit"), {number});
}

} // namespace

std::string winConsoleLine(GameTime gameTime, const WinResult& result) {
    const std::string time = formatGameTime(gameTime);
    switch (result.outcome) {
    case WinOutcome::NewBest: {
        const std::string faster =
            result.previous ? differenceWords(gameTime, *result.previous) : std::string();
        return faster.empty() ? withValues(translated("Zeit %1 – neue Bestzeit!"), {time})
                              : withValues(translated("Zeit %1 – %2"), {time, faster});
    }
    case WinOutcome::NotFaster: {
        // value_or(gameTime) compares the time with itself when no best is known, which gives the
        // equal-time words.
        const std::string slower = differenceWords(gameTime, result.best.value_or(gameTime));
        return slower.empty() ? withValues(translated("Zeit %1 – genau die Bestzeit"), {time})
                              : withValues(translated("Zeit %1 – %2"), {time, slower});
    }
    case WinOutcome::CheatRun:
        return withValues(translated("Zeit %1 – mit Cheats, zählt nicht"), {time});
    case WinOutcome::NotSaved:
        break;
    }
    return withValues(translated("Zeit %1 – nicht gespeichert"), {time});
}

} // namespace tarvel
