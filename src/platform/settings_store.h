#pragma once
// The per-user settings store: one JSON file per application,
// ${XDG_CONFIG_HOME:-$HOME/.config}/<application>/settings.json, an object of sections, each an
// object of key/value strings in the order they were first written. Any key is allowed, the
// one-blank key included. Every change is written at once: to a temporary file in the same
// folder, flushed, then renamed over the old file. A file that cannot be parsed reads as empty
// and is kept aside as settings.json.bad before the next write replaces it.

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
    void set(std::string_view section, std::string_view key, std::string_view value);
    void deleteSection(std::string_view section);
    // All (key, value) pairs of a section in the store's order; empty if there is none.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;

    const std::filesystem::path& file() const { return file_; }

    // The user's configuration folder: $XDG_CONFIG_HOME, else $HOME/.config.
    static std::filesystem::path defaultConfigHome();

private:
    std::filesystem::path file_;
};

} // namespace tarvel
