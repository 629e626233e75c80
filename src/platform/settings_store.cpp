/*
 * Keeps one application's settings in a JSON file; every read loads the whole file, and every
 * write loads it, changes it and saves it, so nothing is cached between calls. The path is fixed
 * once in the constructor and stays empty for an empty configuration folder or a rejected
 * application name; set and deleteSection then return false without touching disk. A section that
 * is not an object and a value that is not a string are passed over when read.
 */
#include "platform/settings_store.h"

#include "platform/json_file.h"
#include "platform/user_folders.h"

namespace tarvel {

namespace {

using Json = nlohmann::ordered_json;

// Anything that could climb out of the configuration folder or name the folder itself.
bool validApplication(std::string_view application) {
    // Example: "tarvel" is accepted; "", ".", "..", "a/b" and a name holding a null byte are
    // rejected.
    return !application.empty() && application != "." && application != ".." &&
           application.find('/') == std::string_view::npos &&
           application.find('\0') == std::string_view::npos;
}

// A section that exists but is not an object reads as missing.
const Json* findSection(const JsonDocument& doc, std::string_view section) {
    auto it = doc.root.find(std::string(section));
    if (it == doc.root.end() || !it->is_object()) {
        return nullptr;
    }
    return &*it;
}

} // namespace

SettingsStore::SettingsStore(std::string_view application)
    : SettingsStore(defaultConfigHome(), application) {}

SettingsStore::SettingsStore(const std::filesystem::path& configHome,
                             std::string_view application) {
    if (!configHome.empty() && validApplication(application)) {
        // Example: configHome "/home/u/.config" and "tarvel" give
        // "/home/u/.config/tarvel/settings.json".
        file_ = configHome / std::string(application) / "settings.json";
    }
}

std::string SettingsStore::get(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
    const JsonDocument doc = loadJsonFile(file_);
    if (const Json* values = findSection(doc, section)) {
        auto it = values->find(std::string(key));
        if (it != values->end() && it->is_string()) {
            return it->get<std::string>();
        }
    }
    return std::string(defaultValue);
}

bool SettingsStore::set(std::string_view section, std::string_view key, std::string_view value) {
    if (file_.empty()) {
        return false;
    }
    JsonDocument doc = loadJsonFile(file_);
    // operator[] creates a missing section, and a non-object found there is replaced by an empty
    // object before the key is written.
    Json& values = doc.root[std::string(section)];
    if (!values.is_object()) {
        values = Json::object();
    }
    values[std::string(key)] = std::string(value);
    return saveJsonFile(doc, file_);
}

bool SettingsStore::deleteSection(std::string_view section) {
    if (file_.empty()) {
        return false;
    }
    JsonDocument doc = loadJsonFile(file_);
    // An unreadable file is never written over: the call fails and leaves it as it is.
    if (doc.state == JsonFileState::Unreadable) {
        return false;
    }
    auto it = doc.root.find(std::string(section));
    if (it == doc.root.end()) {
        return true; // nothing to delete, nothing to write
    }
    doc.root.erase(it);
    return saveJsonFile(doc, file_);
}

std::vector<std::pair<std::string, std::string>>
SettingsStore::entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> result;
    const JsonDocument doc = loadJsonFile(file_);
    if (const Json* values = findSection(doc, section)) {
        // ordered_json keeps the order in which keys were first written; non-string values are
        // skipped.
        for (const auto& [key, value] : values->items()) {
            if (value.is_string()) {
                result.emplace_back(key, value.get<std::string>());
            }
        }
    }
    return result;
}

std::filesystem::path SettingsStore::defaultConfigHome() {
    return userFolder("XDG_CONFIG_HOME", ".config");
}

} // namespace tarvel
