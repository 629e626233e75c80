#pragma once
// The settings the programs keep in the per-user store, each through a typed face that knows
// its application, section and keys, so that those names are written down only here.

#include "common/display_mode.h"
#include "common/language.h"
#include "platform/key_bindings.h"
#include "platform/settings_store.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvel {

// The display modes of the store of "Tarvel", section "DisplayMode": the heading " ", the
// allowed modes "mode<n>" from the dialog's last refresh (n the enumeration number), and the
// "Default" the game starts in without the dialog; and the choice of a window or the full
// screen.
class DisplayModeSettings {
  public:
    static constexpr std::string_view kApplication = "Tarvel";

    // The user's store.
    DisplayModeSettings();
    explicit DisplayModeSettings(SettingsStore store);

    // The stored default; empty when there is none.
    std::string defaultMode() const;
    bool setDefaultMode(std::string_view text);

    // True when a list of allowed modes has been stored (its heading is there).
    bool hasModeList() const;
    // Starts a new list: the default and every mode stored before are gone.
    void startModeList();
    void addMode(std::size_t number, std::string_view text);

    // Every entry of the section in the store's order, the heading and the default among them.
    std::vector<std::pair<std::string, std::string>> entries() const;
    // True for an entry that holds a mode (neither the heading nor the default).
    static bool isMode(std::string_view key);

    // An entry of the section read once for the options screen: its text, and the mode it
    // names when it is a mode entry whose text names a usable mode (`usableDisplayMode`). The
    // heading, the default and a mode entry edited into anything else have none.
    struct Entry {
        std::string key;
        std::string text;
        std::optional<DisplayMode> mode;
    };
    // Every entry of the section in the store's order, as entries() lists them.
    std::vector<Entry> modeEntries() const;

    // Whether the game shows a window rather than the full screen: "Windowed" of section
    // "Window", "1" for a window. Nothing stored (older stores) means the full screen. The
    // section is its own so that a new mode list leaves the choice alone.
    bool windowed() const;
    bool setWindowed(bool windowed);

    // Whether the picture is scaled sharp (a whole factor, nearest sampling): "Scale" of
    // section "Window", "scharf" or "weich". Nothing stored (older stores) or any other word
    // means "weich", the smooth fit.
    bool sharpScale() const;
    bool setSharpScale(bool sharp);

    // The store these settings live in (the other faces of "Tarvel" share it).
    const SettingsStore& store() const { return store_; }

  private:
    SettingsStore store_;
};

// Whether a run shows the level's best run as a ghost: "Shown" of section "Ghost" in the store
// of "Tarvel", "0" for not. Nothing stored (older stores) means shown.
class GhostSettings {
  public:
    // The user's store.
    GhostSettings();
    explicit GhostSettings(SettingsStore store);

    bool shown() const;
    // False when nothing could be written.
    bool setShown(bool shown);

  private:
    SettingsStore store_;
};

// The player's choices of the settings screen in the store of "Tarvel": the volumes (section
// "Sound", "0" to "100" in steps of ten), the timer and the colour aid ("1" or "0", section
// "Screen"), the language ("auto", "de" or "en", section "Screen") and the keys (section
// "Keys": each action's key by its id, "PadJump" and "PadPause" the pad's buttons). Nothing
// stored, or anything else than these values, reads as the default; keys that would bind two
// actions to one key read as the game's own keys.
class PlayerSettings {
  public:
    static constexpr int kVolumeStep = 10;
    static constexpr int kFullVolume = 100;
    enum class LanguageChoice : std::uint8_t { Automatic, German, English };

    // The user's store.
    PlayerSettings();
    explicit PlayerSettings(SettingsStore store);

    int musicVolume() const;
    int effectsVolume() const;
    // False when nothing could be written, or the volume is no step from 0 to 100.
    bool setMusicVolume(int percent);
    bool setEffectsVolume(int percent);

    bool timer() const;
    bool setTimer(bool shown);
    bool colourAid() const;
    bool setColourAid(bool shown);

    LanguageChoice language() const;
    bool setLanguage(LanguageChoice choice);

    KeyBindings keys() const;
    bool setKeys(const KeyBindings& keys);

  private:
    int volume(std::string_view key) const;
    bool setVolume(std::string_view key, int percent);
    bool flag(std::string_view key, bool byDefault) const;

    SettingsStore store_;
};

// The language the choice means: the environment's when automatic.
Language languageOf(PlayerSettings::LanguageChoice choice, Language automatic);

// The music folder of the store of "WEXA2003", key "MusicPath" of section "Settings": empty or
// "none" for no music. tunewick writes it, the game reads it.
class MusicSettings {
  public:
    static constexpr std::string_view kApplication = "WEXA2003";

    // The user's store.
    MusicSettings();
    explicit MusicSettings(SettingsStore store);

    std::string musicFolder() const;
    // False when nothing could be written.
    bool setMusicFolder(std::string_view folder);

  private:
    SettingsStore store_;
};

} // namespace tarvel
