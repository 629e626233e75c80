#pragma once
// The per-user settings store: one JSON file per application,
// ${XDG_CONFIG_HOME:-$HOME/.config}/<application>/settings.json, an object of sections, each an
// object of key/value strings in the order they were first written. Any key is allowed, the
// one-blank key included. Every change is written at once: to a temporary file in the same
// folder, flushed, then renamed over the old file; the next save removes temporary files of
// saves that died (older than a minute). A settings.json that is a symbolic link is written
// through to the file it names, so the link stays. Only a regular file of at most 1 MiB whose
// JSON nests at most 32 levels deep is parsed; anything else, and a file that cannot be parsed,
// reads as empty and is kept aside before the next write replaces it: as settings.json.bad, the
// ones before it moving on to .bad.1 and .bad.2 (older ones are dropped). A folder or a file
// that cannot be opened also reads as empty but is never replaced. Values that are not strings
// read as absent. An application name that is empty or would leave the configuration folder
// ("/", "..") names no store: reads give the defaults and writes do nothing.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvel {

class SettingsStore {
  public:
    // The store of one application under the user's configuration folder.
    explicit SettingsStore(std::string_view application);
    // The store of one application under a given configuration folder (tests).
    SettingsStore(const std::filesystem::path& configHome, std::string_view application);

    std::string get(std::string_view section, std::string_view key,
                    std::string_view defaultValue = {}) const;
    // Both return false when nothing could be written (the old file then stays as it was), for
    // example when the folder is not writable or a text is not valid UTF-8.
    bool set(std::string_view section, std::string_view key, std::string_view value);
    bool deleteSection(std::string_view section);
    // All (key, value) pairs of a section in the store's order; empty if there is none.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;

    // Empty for an invalid application name.
    const std::filesystem::path& file() const { return file_; }

    // The user's configuration folder: $XDG_CONFIG_HOME, else $HOME/.config.
    static std::filesystem::path defaultConfigHome();

  private:
    std::filesystem::path file_;
};

} // namespace tarvel
