#pragma once
// One JSON object kept in a file of its own, read and written with care. Only a regular file
// of at most 1 MiB whose JSON nests at most 32 levels deep and holds an object
// is parsed; anything else reads as an empty object and is kept aside before the next save
// replaces it: as <file>.bad, the ones before it moving on to .bad.1 and .bad.2 (older ones are
// dropped). A folder or a file that cannot be opened also reads as empty but is never replaced.
// A save writes a temporary file in the same folder, flushes it and renames it over the old
// file, then removes temporary files of saves that died (older than a minute). A file that is a
// symbolic link is written through to the file it names, so the link stays.

#include <nlohmann/json.hpp>

#include <filesystem>

namespace tarvel {

enum class JsonFileState {
    Missing,    // nothing stored yet
    Good,       // parsed into an object
    Bad,        // present but not a JSON object: reads as empty, kept aside on the next save
    Unreadable, // present but cannot be read: reads as empty, never overwritten
};

struct JsonDocument {
    JsonFileState state = JsonFileState::Missing;
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
};

// An empty path reads as a missing file.
JsonDocument loadJsonFile(const std::filesystem::path& file);

// False when nothing could be written (the old file then stays as it was): an empty path, an
// unreadable old file, a text that is not UTF-8, contents over the size cap, a folder that is
// not writable.
bool saveJsonFile(const JsonDocument& doc, const std::filesystem::path& file);

} // namespace tarvel
