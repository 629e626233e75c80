/*
 * Keeps a modified document's level as <pid>-<id>.tvl next to a .origin file that holds its save
 * path, finds such kept levels by listing the folder, and turns one back into a document.
 * writeRecovery writes the .origin before the level. findRecoveries looks only at folder entries
 * and sorts them oldest first. describeRecovery and restoreRecovery then read the origin and
 * re-read the level under the original's stem. keepOnFatalError installs a terminate handler that
 * calls the keep function at most once and then hands on to the handler that was there before.
 * discardRecovery removes both files of a pair.
 */
#include "editor/model/recovery.h"

#include "common/language.h"
#include "platform/regular_file.h"
#include "platform/user_folders.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <unistd.h>

namespace tarvel::editor {

namespace fs = std::filesystem;

namespace {

// The two files of a kept pair share their path and differ only in this extension.
constexpr std::string_view kLevelExtension = ".tvl";
constexpr std::string_view kOriginExtension = ".origin";
// A path and a name; anything longer is not ours.
constexpr std::size_t kMaxOriginBytes = 64 * 1024;

// The path is taken by value and changed in place, so "dir/4711-3.tvl" becomes
// "dir/4711-3.origin".
fs::path withExtension(fs::path file, std::string_view extension) {
    file.replace_extension(extension);
    return file;
}

// The kept level, named as its original, so that a file without Nam= keeps its name and what it
// leaves out is filled in from the same place.
std::optional<LevelFile> readKept(const Recovery& recovery, std::string& error) {
    // The level is first read from its kept file. When an original path is known, its bytes are
    // parsed again with the original's stem as the name, so an original of "levels/bridge.tvl"
    // gives "bridge".
    auto level = openLevelFile(recovery.file, error);
    if (level && !recovery.original.empty()) {
        level = LevelFile::fromBytes(level->bytes(), recovery.original.stem().string());
    }
    return level;
}

// Any result but FileRead::Read leaves `original` unchanged, and the error code is not looked at.
// This covers a missing file, an unreadable one, or one over kMaxOriginBytes.
void readOrigin(Recovery& recovery) {
    std::string origin;
    int code = 0;
    if (readRegularFile(withExtension(recovery.file, kOriginExtension), kMaxOriginBytes, origin,
                        code) == FileRead::Read) {
        recovery.original = origin;
    }
}

// Built from the process id and the document id. Two editor processes never share a name, and
// writing the same document again overwrites its own pair. For example, pid 4711 and id 3 give
// "4711-3.tvl".
fs::path keptFile(const EditorDocument& document, const fs::path& folder) {
    return folder / (std::to_string(::getpid()) + "-" + std::to_string(document.id()) +
                     std::string(kLevelExtension));
}

} // namespace

// An empty result is refused by writeRecovery and skipped by the folder-taking discardRecovery.
fs::path recoveryFolder() {
    const fs::path data = userFolder("XDG_DATA_HOME", ".local/share");
    return data.empty() ? fs::path() : data / "tarvel" / "recovery";
}

bool writeRecovery(const EditorDocument& document, std::string& error, const fs::path& folder) {
    if (folder.empty()) {
        error = translated(
            "Es gibt keinen Ordner für die Wiederherstellung (kein Home-Ordner bekannt).");
        return false;
    }
    const fs::path file = keptFile(document, folder);
    // The origin first: its level is what findRecoveries looks for, so a recovery is never
    // found half written.
    return saveTextFile(withExtension(file, kOriginExtension), document.path().string(), error) &&
           saveLevelFile(document.level(), file, error);
}

std::vector<Recovery> findRecoveries(const fs::path& folder) {
    std::vector<Recovery> found;
    std::error_code ec;
    int entries = 0;
    for (fs::directory_iterator it(folder, ec), end;
         !ec && it != end && ++entries <= kMaxRecoveryEntries; it.increment(ec)) {
        const fs::path& file = it->path();
        if (file.extension() != kLevelExtension || !it->is_regular_file(ec)) {
            continue;
        }
        Recovery recovery;
        recovery.file = file;
        // `ec` is shared with the loop condition: a time or size that cannot be read drops this
        // entry, and the clear below keeps that error from ending the whole scan.
        recovery.time = it->last_write_time(ec);
        recovery.size = it->file_size(ec);
        if (!ec && recovery.size <= kMaxLevelFileBytes) {
            found.push_back(std::move(recovery));
        }
        ec.clear();
    }
    // The sort is stable, so kept levels with equal times stay in the order the folder listed
    // them.
    std::stable_sort(found.begin(), found.end(),
                     [](const Recovery& a, const Recovery& b) { return a.time < b.time; });
    return found;
}

// Errors are ignored here: an unreadable level leaves `name` empty and the offer can still be
// shown.
void describeRecovery(Recovery& recovery) {
    readOrigin(recovery);
    std::string ignored;
    if (const auto level = readKept(recovery, ignored)) {
        recovery.name = level->content.name;
    }
}

std::unique_ptr<EditorDocument> restoreRecovery(const Recovery& found, std::string& error) {
    // A copy, so the caller's list of recoveries is not changed by the origin read here.
    Recovery recovery = found;
    readOrigin(recovery);
    auto level = readKept(recovery, error);
    if (!level) {
        return nullptr;
    }
    return std::make_unique<EditorDocument>(std::move(*level), recovery.original, true);
}

namespace {

// Shared by keepOnFatalError and the terminate handler.
std::function<void()> keepOnFatal;
std::terminate_handler endAsBefore = nullptr;

// The atomic exchange lets only the first call run `keep`, even if terminate is reached again from
// another thread or from inside `keep`. Exceptions from `keep` are swallowed so the handler still
// goes on to end the program.
[[noreturn]] void keepThenEnd() {
    static std::atomic<bool> kept{false};
    if (!kept.exchange(true) && keepOnFatal) {
        try {
            keepOnFatal();
        } catch (...) {
            // Nothing more can be kept.
        }
    }
    if (endAsBefore != nullptr) {
        endAsBefore(); // the C++ library's: it names the exception and aborts
    }
    std::abort();
}

} // namespace

void keepOnFatalError(std::function<void()> keep) {
    keepOnFatal = std::move(keep);
    const std::terminate_handler before = std::set_terminate(keepThenEnd);
    // A second call would otherwise record keepThenEnd as its own predecessor, and the handler
    // would call itself without end.
    if (before != keepThenEnd) {
        endAsBefore = before;
    }
}

// Errors are ignored, so a pair that is already partly or wholly gone is no failure.
void discardRecovery(const Recovery& recovery) {
    std::error_code ec;
    fs::remove(recovery.file, ec);
    fs::remove(withExtension(recovery.file, kOriginExtension), ec);
}

// The name is built again from this process's pid and the document id, so only this process's pair
// is removed.
void discardRecovery(const EditorDocument& document, const fs::path& folder) {
    if (!folder.empty()) {
        Recovery kept;
        kept.file = keptFile(document, folder);
        discardRecovery(kept);
    }
}

} // namespace tarvel::editor
