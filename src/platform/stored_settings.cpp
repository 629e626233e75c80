/*
 * Maps each typed settings face onto named sections and keys of a SettingsStore, turning stored
 * text into typed values and back. Most readers accept only the exact texts their matching setter
 * writes, and fall back to a default for anything else, so a missing or hand-edited entry reads as
 * the default. The mode list has a set order: startModeList empties the section and writes the
 * heading, then addMode adds numbered entries, and hasModeList tests the heading to tell whether a
 * list exists. Window, ghost, sound, screen and key choices live in their own sections, so a new
 * mode list leaves them alone.
 */
#include "platform/stored_settings.h"

namespace tarvel {

namespace {

constexpr std::string_view kDisplayModeSection = "DisplayMode";
constexpr std::string_view kDefaultKey = "Default";
// The heading's key is a single blank. isMode excludes it, and hasModeList tests whether its value
// is non-empty.
constexpr std::string_view kHeadingKey = " ";
// Written only by startModeList. Its text matters only in being non-empty, which is what
// hasModeList detects.
constexpr std::string_view kHeading = "Erlaubte Grafikmodi";
constexpr std::string_view kModeKeyPrefix = "mode";

constexpr std::string_view kWindowSection = "Window";
constexpr std::string_view kWindowedKey = "Windowed";
constexpr std::string_view kScaleKey = "Scale";
constexpr std::string_view kSharpScale = "scharf";
constexpr std::string_view kSmoothScale = "weich";

constexpr std::string_view kGhostSection = "Ghost";
constexpr std::string_view kGhostShownKey = "Shown";

constexpr std::string_view kSoundSection = "Sound";
constexpr std::string_view kMusicVolumeKey = "MusicVolume";
constexpr std::string_view kEffectsVolumeKey = "EffectsVolume";
constexpr std::string_view kScreenSection = "Screen";
constexpr std::string_view kTimerKey = "Timer";
constexpr std::string_view kColourAidKey = "ColourAid";
constexpr std::string_view kLanguageKey = "Language";
// The order must match LanguageChoice: language() turns the matching index into the enum, and
// setLanguage indexes by the enum. So "auto" at 0 is Automatic.
constexpr std::string_view kLanguageIds[] = {"auto", "de", "en"};
constexpr std::string_view kKeysSection = "Keys";
// Indexed with the same i as kActions in keys() and setKeys, so the two orders must agree.
// kPadKeys pairs with kPadActions in the same way.
constexpr std::string_view kActionKeys[kActionCount] = {"Up",   "Down",  "Left",   "Right",
                                                        "Jump", "Pause", "Console"};
constexpr std::string_view kPadKeys[kPadActionCount] = {"PadJump", "PadPause"};

// This section lives in MusicSettings' own application store, not in the "Tarvel" one the other
// faces share.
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
    // An empty heading text counts the same as an absent one.
    return !store_.get(kDisplayModeSection, kHeadingKey, "").empty();
}

void DisplayModeSettings::startModeList() {
    // The default is emptied as well as the section being deleted, so defaultMode() reads empty
    // afterwards. The heading is written last, onto the fresh section.
    store_.set(kDisplayModeSection, kDefaultKey, "");
    store_.deleteSection(kDisplayModeSection);
    store_.set(kDisplayModeSection, kHeadingKey, kHeading);
}

void DisplayModeSettings::addMode(std::size_t number, std::string_view text) {
    // For example, number 3 gives the key "mode3". Adding the same number again overwrites that
    // entry.
    store_.set(kDisplayModeSection, std::string(kModeKeyPrefix) + std::to_string(number), text);
}

std::vector<std::pair<std::string, std::string>> DisplayModeSettings::entries() const {
    return store_.entries(kDisplayModeSection);
}

bool DisplayModeSettings::isMode(std::string_view key) {
    // Any key other than "Default" and the blank heading counts as a mode, even one that does not
    // start with "mode".
    return key != kDefaultKey && key != kHeadingKey;
}

std::vector<DisplayModeSettings::Entry> DisplayModeSettings::modeEntries() const {
    std::vector<Entry> result;
    for (auto& [key, text] : entries()) {
        // Only mode entries are parsed. The heading and the default keep an empty mode even if
        // their text would parse.
        std::optional<DisplayMode> mode = isMode(key) ? usableDisplayMode(text) : std::nullopt;
        // The loop binds to the elements of the temporary vector that entries() returns, which
        // lives for the whole loop. Moving its key and text out is therefore allowed.
        result.push_back({std::move(key), std::move(text), mode});
    }
    return result;
}

bool DisplayModeSettings::windowed() const {
    // Only an exact "1" means a window. "0", nothing stored, or any other text means the full
    // screen.
    return store_.get(kWindowSection, kWindowedKey, "0") == "1";
}

bool DisplayModeSettings::setWindowed(bool windowed) {
    return store_.set(kWindowSection, kWindowedKey, windowed ? "1" : "0");
}

bool DisplayModeSettings::sharpScale() const {
    // The fallback is the smooth word, so only an exact "scharf" yields true.
    return store_.get(kWindowSection, kScaleKey, kSmoothScale) == kSharpScale;
}

bool DisplayModeSettings::setSharpScale(bool sharp) {
    return store_.set(kWindowSection, kScaleKey, sharp ? kSharpScale : kSmoothScale);
}

GhostSettings::GhostSettings() : store_(DisplayModeSettings::kApplication) {}

GhostSettings::GhostSettings(SettingsStore store) : store_(std::move(store)) {}

bool GhostSettings::shown() const {
    // Anything but an exact "0" shows the ghost, including an absent entry.
    return store_.get(kGhostSection, kGhostShownKey, "1") != "0";
}

bool GhostSettings::setShown(bool shown) {
    return store_.set(kGhostSection, kGhostShownKey, shown ? "1" : "0");
}

PlayerSettings::PlayerSettings() : store_(DisplayModeSettings::kApplication) {}

PlayerSettings::PlayerSettings(SettingsStore store) : store_(std::move(store)) {}

int PlayerSettings::volume(std::string_view key) const {
    const std::string text = store_.get(kSoundSection, key, "");
    // Tries 0, 10, …, 100 against the text, so only those exact spellings count. "50" gives 50,
    // while "05", "55", "" or "loud" all give kFullVolume.
    for (int percent = 0; percent <= kFullVolume; percent += kVolumeStep) {
        if (text == std::to_string(percent)) {
            return percent;
        }
    }
    return kFullVolume;
}

bool PlayerSettings::setVolume(std::string_view key, int percent) {
    // For example, -10, 105 or 55 are refused without touching the store.
    if (percent < 0 || percent > kFullVolume || percent % kVolumeStep != 0) {
        return false;
    }
    return store_.set(kSoundSection, key, std::to_string(percent));
}

int PlayerSettings::musicVolume() const {
    return volume(kMusicVolumeKey);
}

int PlayerSettings::effectsVolume() const {
    return volume(kEffectsVolumeKey);
}

bool PlayerSettings::setMusicVolume(int percent) {
    return setVolume(kMusicVolumeKey, percent);
}

bool PlayerSettings::setEffectsVolume(int percent) {
    return setVolume(kEffectsVolumeKey, percent);
}

bool PlayerSettings::flag(std::string_view key, bool byDefault) const {
    const std::string text = store_.get(kScreenSection, key, "");
    // Only "1" and "0" are taken. An absent entry or other text such as "true" gives byDefault.
    if (text == "1" || text == "0") {
        return text == "1";
    }
    return byDefault;
}

bool PlayerSettings::timer() const {
    return flag(kTimerKey, false);
}

bool PlayerSettings::setTimer(bool shown) {
    return store_.set(kScreenSection, kTimerKey, shown ? "1" : "0");
}

bool PlayerSettings::colourAid() const {
    return flag(kColourAidKey, false);
}

bool PlayerSettings::setColourAid(bool shown) {
    return store_.set(kScreenSection, kColourAidKey, shown ? "1" : "0");
}

PlayerSettings::LanguageChoice PlayerSettings::language() const {
    const std::string text = store_.get(kScreenSection, kLanguageKey, "");
    // For example, "de" matches at index 1 and gives German. Unknown text leaves the loop and
    // reads as Automatic.
    for (std::size_t i = 0; i < std::size(kLanguageIds); ++i) {
        if (text == kLanguageIds[i]) {
            return static_cast<LanguageChoice>(i);
        }
    }
    return LanguageChoice::Automatic;
}

bool PlayerSettings::setLanguage(LanguageChoice choice) {
    return store_.set(kScreenSection, kLanguageKey, kLanguageIds[static_cast<std::size_t>(choice)]);
}

KeyBindings PlayerSettings::keys() const {
    // A key the game does not know reads as the action's own; keys that bind two actions to
    // one key leave the whole set at the game's own keys (fromKeys).
    const KeyBindings keys;
    // Holds one key per action, in kActions order, the form fromKeys takes.
    std::array<int, kActionCount> wanted{};
    for (std::size_t i = 0; i < kActionCount; ++i) {
        const std::optional<int> vk = keyOfId(store_.get(kKeysSection, kActionKeys[i], ""));
        // An id that keyOfId does not know, or a key KeyBindings reserves, falls back to that
        // action's key in the default bindings.
        wanted[i] = vk && !KeyBindings::reservedKey(*vk) ? *vk : keys.key(kActions[i]);
    }
    std::array<int, kPadActionCount> pads{};
    for (std::size_t i = 0; i < kPadActionCount; ++i) {
        // Pad buttons fall back the same way: an unknown id or a reserved button takes the default
        // binding's button.
        const std::optional<int> button = padButtonOfId(store_.get(kKeysSection, kPadKeys[i], ""));
        pads[i] = button && !KeyBindings::reservedPadButton(*button)
                      ? *button
                      : keys.padButton(kPadActions[i]);
    }
    return KeyBindings::fromKeys(wanted, pads);
}

bool PlayerSettings::setKeys(const KeyBindings& keys) {
    bool written = true;
    for (std::size_t i = 0; i < kActionCount; ++i) {
        // The store call comes before `&& written`, so every key is still written after an earlier
        // failure. The result is false if any write failed.
        written = store_.set(kKeysSection, kActionKeys[i], keyId(keys.key(kActions[i]))) && written;
    }
    for (std::size_t i = 0; i < kPadActionCount; ++i) {
        written =
            store_.set(kKeysSection, kPadKeys[i], padButtonId(keys.padButton(kPadActions[i]))) &&
            written;
    }
    return written;
}

Language languageOf(PlayerSettings::LanguageChoice choice, Language automatic) {
    switch (choice) {
    case PlayerSettings::LanguageChoice::German:
        return Language::German;
    case PlayerSettings::LanguageChoice::English:
        return Language::English;
    case PlayerSettings::LanguageChoice::Automatic:
        break;
    }
    // Only Automatic reaches here, and it yields the caller's environment language.
    return automatic;
}

MusicSettings::MusicSettings() : store_(kApplication) {}

MusicSettings::MusicSettings(SettingsStore store) : store_(std::move(store)) {}

std::string MusicSettings::musicFolder() const {
    // Returns the stored text as it is; reading "none" as no music is left to the caller.
    return store_.get(kMusicSection, kMusicFolderKey, "");
}

bool MusicSettings::setMusicFolder(std::string_view folder) {
    return store_.set(kMusicSection, kMusicFolderKey, folder);
}

} // namespace tarvel
