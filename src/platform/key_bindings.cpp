/*
 * Key codes are mapped to the ids stored in settings.json and to the words a player reads, through
 * the tables below. KeyBindings holds one key per action and one pad button per pad action, and
 * keeps them bindable and distinct through bind, bindPad and fromKeys. gameKey then turns a
 * pressed key into the game key of its action, so a run only ever sees the game's own codes.
 */
#include "platform/key_bindings.h"

#include "common/language.h"
#include "platform/key_codes.h"

#include <algorithm>

namespace tarvel {

namespace {

// A key's stored id and the word a player reads (German, translated when shown); letters and
// digits are their own words and not in this table.
struct NamedKey {
    int vk;
    const char* id;
    const char* german;
};

// namedKey searches this table from the top and returns the first entry with the code. Punctuation
// keys use their symbol as both the stored id and the word shown, and are not marked translatable.
constexpr NamedKey kNamedKeys[] = {
    {vk::Backspace, "Backspace", translatable("Rücktaste")},
    {vk::Tab, "Tab", translatable("Tab")},
    {vk::Enter, "Enter", translatable("Eingabe")},
    {vk::Shift, "Shift", translatable("Umschalt")},
    {vk::Control, "Ctrl", translatable("Strg")},
    {vk::Alt, "Alt", translatable("Alt")},
    {vk::Pause, "Pause", translatable("Pause")},
    {vk::Escape, "Escape", translatable("Esc")},
    {vk::Space, "Space", translatable("Leertaste")},
    {vk::PageUp, "PageUp", translatable("Bild auf")},
    {vk::PageDown, "PageDown", translatable("Bild ab")},
    {vk::End, "End", translatable("Ende")},
    {vk::Home, "Home", translatable("Pos1")},
    {vk::Left, "Left", translatable("Pfeil links")},
    {vk::Up, "Up", translatable("Pfeil hoch")},
    {vk::Right, "Right", translatable("Pfeil rechts")},
    {vk::Down, "Down", translatable("Pfeil runter")},
    {vk::Insert, "Insert", translatable("Einfg")},
    {vk::Delete, "Delete", translatable("Entf")},
    {vk::KeypadMultiply, "Keypad*", translatable("Ziffernblock *")},
    {vk::KeypadAdd, "Keypad+", translatable("Ziffernblock +")},
    {vk::KeypadSubtract, "Keypad-", translatable("Ziffernblock -")},
    {vk::KeypadDecimal, "Keypad.", translatable("Ziffernblock ,")},
    {vk::KeypadDivide, "Keypad/", translatable("Ziffernblock /")},
    {vk::Semicolon, ";", ";"},
    {vk::Equals, "=", "="},
    {vk::Comma, ",", ","},
    {vk::Minus, "-", "-"},
    {vk::Period, ".", "."},
    {vk::Slash, "/", "/"},
    {vk::Backquote, "`", "`"},
    {vk::LeftBracket, "[", "["},
    {vk::Backslash, "\\", "\\"},
    {vk::RightBracket, "]", "]"},
    {vk::Quote, "'", "'"},
};

// keyId indexes this with vk - vk::F1, so F1 to F12 must be consecutive codes (112 to 123).
constexpr const char* kFunctionIds[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                        "F7", "F8", "F9", "F10", "F11", "F12"};
constexpr const char* kKeypadIds[] = {"Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4",
                                      "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9"};
// The digits sit at 0 to 9 and the letters at 10 to 35. keyId finds 'J' (74) at 10 + 74 - 65 = 19.
constexpr const char* kLetterAndDigitIds[] = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "G", "H",
    "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};

// SDL's game-controller buttons in its order: stored id and the word on the screen.
struct NamedButton {
    const char* id;
    const char* german;
};
// Sized by padbutton::Count so that a button's number is its index here. reservedPadButton relies
// on Guide at 5 and the d-pad at 11 to 14.
constexpr NamedButton kPadButtons[padbutton::Count] = {
    {"a", "A"},
    {"b", "B"},
    {"x", "X"},
    {"y", "Y"},
    {"back", translatable("Zurück-Knopf")},
    {"guide", translatable("Home-Knopf")},
    {"start", "Start"},
    {"leftstick", translatable("linker Stick")},
    {"rightstick", translatable("rechter Stick")},
    {"leftshoulder", "LB"},
    {"rightshoulder", "RB"},
    {"dpup", translatable("Steuerkreuz hoch")},
    {"dpdown", translatable("Steuerkreuz runter")},
    {"dpleft", translatable("Steuerkreuz links")},
    {"dpright", translatable("Steuerkreuz rechts")},
    {"misc1", "Misc"},
    {"paddle1", "P1"},
    {"paddle2", "P2"},
    {"paddle3", "P3"},
    {"paddle4", "P4"},
    {"touchpad", "Touchpad"},
};

// Indexed by the Action's value, so the order must follow the Action enum.
constexpr const char* kActionWords[kActionCount] = {
    translatable("Schneller"), translatable("Bremsen"),  translatable("Links"),
    translatable("Rechts"),    translatable("Springen"), translatable("Pause"),
    translatable("Konsole")};
// Indexed the same way. Console's game key is Home; gameKey gives End instead while the console is
// open.
constexpr int kGameKeys[kActionCount] = {vk::Up,    vk::Down,  vk::Left, vk::Right,
                                         vk::Space, vk::Pause, vk::Home};

const NamedKey* namedKey(int vk) {
    for (const NamedKey& key : kNamedKeys) {
        if (key.vk == vk) {
            return &key;
        }
    }
    return nullptr;
}

// Lowercase codes are not letters here, because 96 to 105 are the keypad keys.
bool letterOrDigit(int vk) {
    return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z');
}

} // namespace

std::string actionName(Action action) {
    return translated(kActionWords[static_cast<std::size_t>(action)]);
}

std::string padActionName(PadAction action) {
    // Any pad action other than Jump takes Pause's word.
    return actionName(action == PadAction::Jump ? Action::Jump : Action::Pause);
}

// Letters and digits, F keys and keypad digits are computed from their ranges; the named table is
// searched only after them. An unknown code gives an empty id.
std::string_view keyId(int vk) {
    if (letterOrDigit(vk)) {
        const int at = vk <= '9' ? vk - '0' : 10 + vk - 'A';
        return kLetterAndDigitIds[at];
    }
    if (vk >= vk::F1 && vk <= vk::F12) {
        return kFunctionIds[vk - vk::F1];
    }
    if (vk >= vk::Keypad0 && vk <= vk::Keypad0 + 9) {
        return kKeypadIds[vk - vk::Keypad0];
    }
    const NamedKey* key = namedKey(vk);
    return key != nullptr ? key->id : "";
}

std::string keyName(int vk) {
    // Keypad digits are built from a pattern, so Keypad0 + 3 (99) reads "Ziffernblock 3" in
    // German. Letters, digits and F keys are not in the named table and show their id.
    if (vk >= vk::Keypad0 && vk <= vk::Keypad0 + 9) {
        return withValues(translated("Ziffernblock %1"), {std::to_string(vk - vk::Keypad0)});
    }
    if (const NamedKey* key = namedKey(vk)) {
        return translated(key->german);
    }
    return std::string(keyId(vk));
}

// Tries each code from 1 to 255 and returns the first whose id matches. The empty-id check keeps
// an empty name from matching an unknown code, whose id is also empty.
std::optional<int> keyOfId(std::string_view id) {
    for (int vk = 1; vk < vk::kCount; ++vk) {
        if (!id.empty() && keyId(vk) == id) {
            return vk;
        }
    }
    return std::nullopt;
}

std::string_view padButtonId(int button) {
    if (button < 0 || button >= padbutton::Count) {
        return "";
    }
    return kPadButtons[button].id;
}

std::string padButtonName(int button) {
    if (button < 0 || button >= padbutton::Count) {
        return "";
    }
    return translated(kPadButtons[button].german);
}

// Matches the ids exactly, so the case must agree.
std::optional<int> padButtonOfId(std::string_view id) {
    for (int button = 0; button < padbutton::Count; ++button) {
        if (id == kPadButtons[button].id) {
            return button;
        }
    }
    return std::nullopt;
}

int gameKeyOf(Action action) {
    return kGameKeys[static_cast<std::size_t>(action)];
}

KeyBindings::KeyBindings() {
    for (const Action action : kActions) {
        keys_[index(action)] = gameKeyOf(action);
    }
    pads_[index(PadAction::Jump)] = padbutton::South;
    pads_[index(PadAction::Pause)] = padbutton::Start;
}

// A code with no id is reserved too, so a binding can only ever hold a key that keyId can store.
bool KeyBindings::reservedKey(int vk) {
    // Esc leaves a run and cancels the prompt; the mouse button is no key.
    return vk == vk::Escape || vk == vk::LeftButton || keyId(vk).empty();
}

bool KeyBindings::reservedPadButton(int button) {
    // Back leaves a run and opens the settings, Guide belongs to the system, the d-pad steers.
    constexpr int kGuide = 5;
    constexpr int kFirstDpad = 11;
    constexpr int kLastDpad = 14;
    return button < 0 || button >= padbutton::Count || button == padbutton::Back ||
           button == kGuide || (button >= kFirstDpad && button <= kLastDpad);
}

// On a refusal nothing changes, and Taken names the action holding the key. The own index is
// skipped, so rebinding an action to its current key succeeds.
BindResult KeyBindings::bind(Action action, int vk) {
    if (reservedKey(vk)) {
        return {BindRefusal::Reserved};
    }
    for (std::size_t other = 0; other < kActionCount; ++other) {
        if (other != index(action) && keys_[other] == vk) {
            return {BindRefusal::Taken, other};
        }
    }
    keys_[index(action)] = vk;
    return {};
}

BindResult KeyBindings::bindPad(PadAction action, int button) {
    if (reservedPadButton(button)) {
        return {BindRefusal::Reserved};
    }
    for (std::size_t other = 0; other < kPadActionCount; ++other) {
        if (other != index(action) && pads_[other] == button) {
            return {BindRefusal::Taken, other};
        }
    }
    pads_[index(action)] = button;
    return {};
}

// Accepts all or nothing: a single reserved or duplicate entry discards every given key and
// button, and the game's own bindings are returned.
KeyBindings KeyBindings::fromKeys(const std::array<int, kActionCount>& keys,
                                  const std::array<int, kPadActionCount>& pads) {
    KeyBindings bindings;
    const auto distinct = [](const auto& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            for (std::size_t j = i + 1; j < values.size(); ++j) {
                if (values[i] == values[j]) {
                    return false;
                }
            }
        }
        return true;
    };
    const bool usable = std::none_of(keys.begin(), keys.end(), reservedKey) &&
                        std::none_of(pads.begin(), pads.end(), reservedPadButton) &&
                        distinct(keys) && distinct(pads);
    if (usable) {
        bindings.keys_ = keys;
        bindings.pads_ = pads;
    }
    return bindings;
}

bool KeyBindings::isDefault() const {
    return *this == KeyBindings();
}

// The console's key is checked first, so it alternates End and Home by the console state. For
// example, with Jump on J: J gives Space, Space itself gives 0 unless some action is bound to it,
// and Q stays Q.
int KeyBindings::gameKey(int vk, bool consoleOpen) const {
    if (vk == keys_[index(Action::Console)]) {
        return consoleOpen ? static_cast<int>(vk::End) : static_cast<int>(vk::Home);
    }
    for (const Action action : kActions) {
        if (keys_[index(action)] == vk) {
            return gameKeyOf(action);
        }
    }
    // A game key whose action has another key now does nothing in a run.
    if (std::find(std::begin(kGameKeys), std::end(kGameKeys), vk) != std::end(kGameKeys)) {
        return 0;
    }
    return vk;
}

// Actions come in kActions order, each shown through the "%1: %2" pattern as its word and its
// bound key's name.
std::string boundKeysText(const KeyBindings& bindings) {
    std::string text;
    for (const Action action : kActions) {
        if (!text.empty()) {
            text += ", ";
        }
        text +=
            withValues(translated("%1: %2"), {actionName(action), keyName(bindings.key(action))});
    }
    return text;
}

} // namespace tarvel
