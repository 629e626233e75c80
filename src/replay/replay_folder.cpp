/*
 * Saves finished runs and best runs as replay files under one folder and keeps the run files to a
 * bounded count. saveRun picks the first free name built by runFileName, writes it through save,
 * and only after a good write calls pruneRuns, which removes the oldest other files that
 * parseRunName accepts. saveBest writes one file per level name and content into the best
 * subfolder and is never pruned. Every failure, thrown or reported, comes back as a one-line
 * ReplaySave error built by errorLine.
 */
#include "replay/replay_folder.h"

#include "common/printable.h"
#include "common/utf8.h"
#include "replay/records.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

namespace tarvel {

namespace fs = std::filesystem;

namespace {

// Both run and best files end in this, and parseRunName uses its length to find where a run name's
// slug stops.
constexpr std::string_view kExtension = ".tvr";
// "yyyymmdd-hhmmss-mmm"
constexpr std::size_t kStampLength = 19;
// Far more runs than can end in one millisecond.
constexpr int kMaxNumber = 9999;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSlugChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c) || c == '-' || c == '_';
}

// False, not out of range, when the text is too short, so parseRunName can test these positions
// before it checks the length.
bool digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    return text.size() >= at + count &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at),
                       text.begin() + static_cast<std::ptrdiff_t>(at + count), isDigit);
}

// A run file's time stamp and the number its name carries (1 when none); parseRunName gives
// nullopt for any other name.
struct RunName {
    std::string_view stamp;
    int number = 1;
};

// Takes only runFileName's shapes: a stamp, an optional number, '_' and a slug. A stamp followed
// by "-12_Level_1.tvr" gives number 12, and one followed by "_Level_1.tvr" gives 1. Only the digit
// layout is checked, not whether the stamp is a real date and time.
std::optional<RunName> parseRunName(std::string_view name) {
    if (!name.ends_with(kExtension) || !digitsAt(name, 0, 8) || !digitsAt(name, 9, 6) ||
        !digitsAt(name, 16, 3) || name.size() < kStampLength + 1 || name[8] != '-' ||
        name[15] != '-') {
        return std::nullopt;
    }
    RunName run{name.substr(0, kStampLength)};
    std::size_t at = kStampLength;
    if (name[at] == '-') {
        std::size_t end = at + 1;
        while (end < name.size() && isDigit(name[end])) {
            ++end;
        }
        const std::string_view digits = name.substr(at + 1, end - at - 1);
        // Numbers are written only from 2 on and without leading zeros, so "-1", "-02" and five
        // digits are other names, not runs; each run has exactly one name.
        if (digits.empty() || digits.size() > 4 || digits[0] == '0') {
            return std::nullopt;
        }
        run.number = std::stoi(std::string(digits));
        if (run.number < 2) {
            return std::nullopt;
        }
        at = end;
    }
    // Both forms go on with '_' and a slug; since the extension holds no '_', the slug is all that
    // lies between.
    if (at >= name.size() || name[at] != '_') {
        return std::nullopt;
    }
    const std::string_view slug = name.substr(at + 1, name.size() - at - 1 - kExtension.size());
    if (slug.empty() || slug.size() > kSlugLength ||
        !std::all_of(slug.begin(), slug.end(), isSlugChar)) {
        return std::nullopt;
    }
    return run;
}

// FNV-1a over the name's bytes: two names of the same slug get best files of their own.
std::uint32_t nameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    // Bytes are taken as unsigned so that non-ASCII bytes hash the same whether char is signed or
    // not.
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

// The slug alone can collide: "Level 1" and "Level?1" both give "Level_1". The hash of the full
// name, as eight zero-padded lower-case hex digits, tells them apart, and the level hash tells
// contents apart.
std::string bestFileName(const ReplayHead& head) {
    char nameKey[9];
    std::snprintf(nameKey, sizeof nameKey, "%08x", static_cast<unsigned>(nameHash(head.level)));
    return levelSlug(head.level) + "_" + levelHashText(head.levelHash) + "_" + nameKey +
           std::string(kExtension);
}

// The reason first: a console line shows only its start.
std::string errorLine(std::string_view reason, const fs::path& path) {
    return std::string(reason) + " (" + printable(path.string()) + ")";
}

// Creates the folder; the error line when it cannot be.
std::string makeFolder(const fs::path& folder) {
    // An empty path means no data folder could be placed, so create_directories is never asked to
    // make one.
    if (folder.empty()) {
        return "no data folder is known";
    }
    std::error_code ec;
    // An existing folder is not an error here, so this runs before every save.
    fs::create_directories(folder, ec);
    if (ec) {
        return errorLine(ec.message(), folder);
    }
    return {};
}

} // namespace

ReplayFolder::ReplayFolder() : ReplayFolder(RecordsStore::defaultDataHome()) {}

// With an empty data home folder_ stays empty, and every save fails with the "no data folder" line
// instead of writing under a relative path.
ReplayFolder::ReplayFolder(const fs::path& dataHome) {
    if (!dataHome.empty()) {
        folder_ = dataHome / "tarvel" / "replays";
    }
}

// The first name with nothing at it, not even a dangling link (symlink_status does not follow
// links), is written; a status other than not_found skips the name. Pruning follows only a good
// save, so a failed save never costs an older run.
ReplaySave ReplayFolder::saveRun(const Replay& replay,
                                 std::chrono::system_clock::time_point endedAt) {
    try {
        if (std::string error = makeFolder(folder_); !error.empty()) {
            return {{}, std::move(error)};
        }
        const std::string slug = levelSlug(replay.head.level);
        for (int number = 1; number <= kMaxNumber; ++number) {
            const fs::path file = folder_ / runFileName(endedAt, slug, number);
            std::error_code ec;
            if (fs::symlink_status(file, ec).type() != fs::file_type::not_found) {
                continue;
            }
            ReplaySave result = save(replay, file);
            if (result.saved()) {
                pruneRuns(file);
            }
            return result;
        }
        // Reached only when all kMaxNumber names of this millisecond and slug are taken.
        return {{}, errorLine("no free file name", folder_)};
    } catch (const std::exception& e) {
        return {{}, e.what()};
    }
}

// Writes over any earlier best of the same name; whether this run is faster than that one is not
// compared here.
ReplaySave ReplayFolder::saveBest(const Replay& replay) {
    if (!replay.head.won || replay.head.cheat) {
        return {{}, "only a win without cheats is a best run"};
    }
    try {
        // bestFolder() of an empty folder_ would be the relative "best", so the empty path goes on
        // to makeFolder's error instead.
        const fs::path folder = folder_.empty() ? fs::path() : bestFolder();
        if (std::string error = makeFolder(folder); !error.empty()) {
            return {{}, std::move(error)};
        }
        return save(replay, folder / bestFileName(replay.head));
    } catch (const std::exception& e) {
        return {{}, e.what()};
    }
}

fs::path ReplayFolder::bestFile(const ReplayHead& head) const {
    return folder_.empty() ? fs::path() : bestFolder() / bestFileName(head);
}

ReplaySave ReplayFolder::save(const Replay& replay, const fs::path& file) {
    std::string error;
    if (saveReplayFile(replay, file.string(), error)) {
        return {file, {}};
    }
    // A write cut short (a full disk) leaves its temporary file behind.
    std::error_code ec;
    // The removal's own error is ignored: the failed write is what gets reported.
    fs::remove(file.string() + ".part", ec);
    return {{}, errorLine("cannot be written", file)};
}

// Keeps kRunsKept run files counting the one just saved. With 100 others present the surplus is
// 100 + 1 - 100 = 1 and the first in age order goes; with 99 others nothing goes. Only regular
// files with run names count, so links, folders and other files stay, and a folder that cannot be
// listed to its end prunes nothing.
void ReplayFolder::pruneRuns(const fs::path& justSaved) {
    const std::string savedName = justSaved.filename().string();
    const auto saved = parseRunName(savedName);
    if (!saved) {
        return;
    }
    // A name of a time after the run just saved comes from a clock that was ahead: its age is
    // unknown, and it counts as older than every run named up to now.
    const auto ageOrder = [&saved](const RunName& run) {
        // Tuples sort false before true, so names of an ahead clock come first, then by stamp,
        // then by number within one millisecond. The stamp is copied because it views the loop's
        // local name, which is gone before sorting.
        return std::make_tuple(run.stamp <= saved->stamp, std::string(run.stamp), run.number);
    };
    std::vector<std::pair<decltype(ageOrder(*saved)), fs::path>> runs;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto run = parseRunName(name);
        std::error_code statusError;
        if (run && it->path() != justSaved &&
            it->symlink_status(statusError).type() == fs::file_type::regular) {
            runs.emplace_back(ageOrder(*run), it->path());
        }
    }
    // The run just saved is never among those removed.
    if (ec || runs.size() < kRunsKept) {
        return;
    }
    std::sort(runs.begin(), runs.end());
    const std::size_t surplus = runs.size() + 1 - kRunsKept;
    for (std::size_t i = 0; i < surplus; ++i) {
        // A failed removal is left in ec and ignored; the remaining surplus files are still
        // removed.
        fs::remove(runs[i].second, ec);
    }
}

// "Level 1" gives "Level_1", and "Über" gives "_ber" because the two-byte Ü is one character. The
// length cap counts output characters, and an empty name gives "_" so that parseRunName always
// finds a slug.
std::string levelSlug(std::string_view levelName) {
    std::string slug;
    for (std::size_t at = 0; at < levelName.size() && slug.size() < kSlugLength;) {
        const utf8::Character c = utf8::next(levelName, at);
        slug += c.length == 1 && isSlugChar(levelName[at]) ? levelName[at] : '_';
        at += c.length;
    }
    return slug.empty() ? "_" : slug;
}

std::string runFileName(std::chrono::system_clock::time_point endedAt, std::string_view slug,
                        int number) {
    using namespace std::chrono;
    // Floors to milliseconds, so a run ending at 20:26:58.1239 gets "…-202658-123". Number 3 then
    // adds "-3" before "_<slug>.tvr", while number 1 adds nothing.
    const auto ms = floor<milliseconds>(endedAt);
    const auto day = floor<days>(ms);
    const year_month_day date(day);
    const hh_mm_ss time(ms - day);
    char stamp[40];
    std::snprintf(
        stamp, sizeof stamp, "%04d%02u%02u-%02d%02d%02d-%03d", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
        static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    std::string name = stamp;
    if (number > 1) {
        name += "-" + std::to_string(number);
    }
    return name + "_" + std::string(slug) + std::string(kExtension);
}

bool isRunFileName(std::string_view name) {
    return parseRunName(name).has_value();
}

} // namespace tarvel
