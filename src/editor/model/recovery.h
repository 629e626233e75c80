#pragma once
// Unsaved changes kept when the editor ends without a window to ask (SIGTERM, SIGINT, a closed
// session): each open, modified level is written to the recovery folder, and the next start
// offers it back.

#include "editor/model/editor_document.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::editor {

// ${XDG_DATA_HOME:-~/.local/share}/tarvel/recovery (empty when no home folder is known).
std::filesystem::path recoveryFolder();

struct Recovery {
    std::filesystem::path file; // the kept level (<folder>/<stamp>.tvl)
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    // Read by describeRecovery only:
    std::filesystem::path original; // where the level was to be saved; empty when nowhere yet
    std::string name;               // the level's name
};

// Writes the document's level and its path to the folder, atomically, as <pid>-<id>.tvl and
// <pid>-<id>.origin (the path); writing the same document again replaces them.
// False with a German message when nothing could be written.
bool writeRecovery(const EditorDocument& document, std::string& error,
                   const std::filesystem::path& folder = recoveryFolder());

// The kept levels, oldest first, from the folder's entries alone: names, sizes and times, no
// file read, and files too large to open left out. A folder of more than kMaxRecoveryEntries
// entries is not ours: only that many are looked at.
constexpr int kMaxRecoveryEntries = 10000;
std::vector<Recovery> findRecoveries(const std::filesystem::path& folder = recoveryFolder());

// Reads where the kept level was to be saved and its name, for the offer to restore it.
void describeRecovery(Recovery& recovery);

// The kept level as a document that starts modified and saves to its original path; nothing,
// with the message, when its file cannot be read.
std::unique_ptr<EditorDocument> restoreRecovery(const Recovery& recovery, std::string& error);

// On a fatal error (an exception nobody catches, std::terminate) `keep` is called once, to
// keep unsaved work as a quit signal does, before the program ends as it would have; an empty
// function keeps nothing.
void keepOnFatalError(std::function<void()> keep);

// Removes a kept level (after it was restored and saved, or declined).
void discardRecovery(const Recovery& recovery);
// Removes what writeRecovery wrote for this document (once it is saved or closed).
void discardRecovery(const EditorDocument& document,
                     const std::filesystem::path& folder = recoveryFolder());

} // namespace tarvel::editor
