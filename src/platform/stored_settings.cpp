#include "platform/stored_settings.h"

namespace tarvel {

namespace {

constexpr std::string_view kDisplayModeSection = "DisplayMode";
constexpr std::string_view kDefaultKey = "Default";
constexpr std::string_view kHeadingKey = " ";
constexpr std::string_view kHeading = "Erlaubte Grafikmodi";
constexpr std::string_view kModeKeyPrefix = "mode";

constexpr std::string_view kWindowSection = "Window";
constexpr std::string_view kWindowedKey = "Windowed";
constexpr std::string_view kScaleKey = "Scale";
constexpr std::string_view kSharpScale = "scharf";
constexpr std::string_view kSmoothScale = "weich";

constexpr std::string_view kGhostSection = "Ghost";
constexpr std::string_view kGhostShownKey = "Shown";

constexpr std::string_view kMusicSection = "Settings";
constexpr std::string_view kMusicFolderKey = "MusicPath";

} // namespace

DisplayModeSettings::DisplayModeSettings() : store_(kApplication) {}

DisplayModeSettings::DisplayModeSettings(SettingsStore store) : store_(std::move(store)) {}

std::string DisplayModeSettings::defaultMode() const {
    return store_.get(kDisplayModeSection, kDefaultKey, "");
}

bool DisplayModeSettings::setDefaultMode(std::string_view text) {
    return store_.set(kDisplayModeSection, kDefaultKey, text);
}

bool DisplayModeSettings::hasModeList() const {
    return !store_.get(kDisplayModeSection, kHeadingKey, "").empty();
}

void DisplayModeSettings::startModeList() {
    store_.set(kDisplayModeSection, kDefaultKey, "");
    store_.deleteSection(kDisplayModeSection);
    store_.set(kDisplayModeSection, kHeadingKey, kHeading);
}

void DisplayModeSettings::addMode(std::size_t number, std::string_view text) {
    store_.set(kDisplayModeSection, std::string(kModeKeyPrefix) + std::to_string(number), text);
}

std::vector<std::pair<std::string, std::string>> DisplayModeSettings::entries() const {
    return store_.entries(kDisplayModeSection);
}

bool DisplayModeSettings::isMode(std::string_view key) {
    return key != kDefaultKey && key != kHeadingKey;
}

std::vector<DisplayModeSettings::Entry> DisplayModeSettings::modeEntries() const {
    std::vector<Entry> result;
    for (auto& [key, text] : entries()) {
        std::optional<DisplayMode> mode = isMode(key) ? usableDisplayMode(text) : std::nullopt;
        result.push_back({std::move(key), std::move(text), mode});
    }
    return result;
}

bool DisplayModeSettings::windowed() const {
    return store_.get(kWindowSection, kWindowedKey, "0") == "1";
}

bool DisplayModeSettings::setWindowed(bool windowed) {
    return store_.set(kWindowSection, kWindowedKey, windowed ? "1" : "0");
}

bool DisplayModeSettings::sharpScale() const {
    return store_.get(kWindowSection, kScaleKey, kSmoothScale) == kSharpScale;
}

bool DisplayModeSettings::setSharpScale(bool sharp) {
    return store_.set(kWindowSection, kScaleKey, sharp ? kSharpScale : kSmoothScale);
}

GhostSettings::GhostSettings() : store_(DisplayModeSettings::kApplication) {}

GhostSettings::GhostSettings(SettingsStore store) : store_(std::move(store)) {}

bool GhostSettings::shown() const {
    return store_.get(kGhostSection, kGhostShownKey, "1") != "0";
}

bool GhostSettings::setShown(bool shown) {
    return store_.set(kGhostSection, kGhostShownKey, shown ? "1" : "0");
}

MusicSettings::MusicSettings() : store_(kApplication) {}

MusicSettings::MusicSettings(SettingsStore store) : store_(std::move(store)) {}

std::string MusicSettings::musicFolder() const {
    return store_.get(kMusicSection, kMusicFolderKey, "");
}

bool MusicSettings::setMusicFolder(std::string_view folder) {
    return store_.set(kMusicSection, kMusicFolderKey, folder);
}

} // namespace tarvel
