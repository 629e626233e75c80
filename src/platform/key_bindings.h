#pragma once
// The player's own keys and pad buttons. A run always sees the game's own keys (Up, Space,
// Pause, ...): the platform turns the key the player pressed into the key of its action before
// the run asks, so a recorded run holds what the rules saw and plays the same under any keys.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

// What a player can bind. The order is the order the settings screen lists them in.
enum class Action : std::uint8_t { Up, Down, Left, Right, Jump, Pause, Console };
inline constexpr std::size_t kActionCount = 7;
inline constexpr std::array<Action, kActionCount> kActions = {
    Action::Up,   Action::Down,  Action::Left,   Action::Right,
    Action::Jump, Action::Pause, Action::Console};

// The two actions a pad button can be bound to.
enum class PadAction : std::uint8_t { Jump, Pause };
inline constexpr std::size_t kPadActionCount = 2;
inline constexpr std::array<PadAction, kPadActionCount> kPadActions = {PadAction::Jump,
                                                                       PadAction::Pause};

// The pad buttons by the numbers of SDL's game-controller layer (south face button 0, Back 4,
// Start 6, the d-pad 11 to 14, ...).
namespace padbutton {
inline constexpr int South = 0;
inline constexpr int East = 1;
inline constexpr int Back = 4;
inline constexpr int Start = 6;
inline constexpr int Count = 21;
} // namespace padbutton

// The word an action has on the screens and in the help texts, in the current language.
std::string actionName(Action action);
std::string padActionName(PadAction action);

// A key the game knows by its key code: its name in settings.json ("Space", "J", "F5") and the
// one the player reads, in the current language ("Leertaste", "J", "F5"). Empty for a code the
// game does not know.
std::string_view keyId(int vk);
std::string keyName(int vk);
// The key code of a name in settings.json; none for a name the game does not know.
std::optional<int> keyOfId(std::string_view id);

std::string_view padButtonId(int button);
std::string padButtonName(int button);
std::optional<int> padButtonOfId(std::string_view id);

// Why a key or button cannot be bound to an action.
enum class BindRefusal : std::uint8_t {
    None,
    Reserved, // Esc, the mouse button, an unknown key; Back, Guide and the d-pad of the pad
    Taken,    // bound to another action
};

struct BindResult {
    BindRefusal refusal = BindRefusal::None;
    // The action that has the key already (for Taken).
    std::size_t other = 0;
};

class KeyBindings {
  public:
    // The game's own keys: the arrows, Space, Pause and Home; on the pad the south face button
    // jumps and Start pauses.
    KeyBindings();

    int key(Action action) const { return keys_[index(action)]; }
    int padButton(PadAction action) const { return pads_[index(action)]; }

    // Binds the key when no other action has it and it is no reserved key. Binding an action
    // to the key it has is no change and no refusal.
    BindResult bind(Action action, int vk);
    BindResult bindPad(PadAction action, int button);
    // The bindings of these keys and buttons, when each is bindable and no two actions share
    // one; the game's own keys otherwise (a hand-edited settings file).
    static KeyBindings fromKeys(const std::array<int, kActionCount>& keys,
                                const std::array<int, kPadActionCount>& pads);
    // Every key and button back to the game's own.
    void restoreDefaults() { *this = KeyBindings(); }
    bool isDefault() const;

    // The key code a run sees for a key pressed on the keyboard: the game key of the action it
    // is bound to (the console's key opens a closed console and closes an open one); nothing
    // for a game key of an action that now has another key; any other key as it is.
    int gameKey(int vk, bool consoleOpen) const;

    static bool reservedKey(int vk);
    static bool reservedPadButton(int button);

    friend bool operator==(const KeyBindings&, const KeyBindings&) = default;

  private:
    static std::size_t index(Action action) { return static_cast<std::size_t>(action); }
    static std::size_t index(PadAction action) { return static_cast<std::size_t>(action); }

    std::array<int, kActionCount> keys_{};
    std::array<int, kPadActionCount> pads_{};
};

// The game key a run asks about for an action (the console's key: the one that opens it).
int gameKeyOf(Action action);

// "Springen: J" and the like for every action, joined by ", ": the keys in force, for the help
// texts.
std::string boundKeysText(const KeyBindings& bindings);

} // namespace tarvel
