// The player's keys: what may be bound, what a run sees for a key pressed, and the names kept
// in settings.json.

#include "platform/key_bindings.h"
#include "platform/key_codes.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

// Each case binds on fresh default bindings, so its expected refusal depends only on the default
// set. Rebinding an action to the key it already holds (Space for Jump) is accepted. A key held by
// another action is Taken. Escape, the left mouse button, the code 250 and PadBack are Reserved
// whichever action asks.
TEST(KeyBindingsTest, BindingRefusesKeysOfOtherActionsAndReservedOnes) {
    struct Case {
        const char* name;
        Action action;
        int vk;
        BindRefusal refusal;
        // Index of the action that already holds the key. In the default set Up sits at index 0
        // and Home at index 6, the Console's place in the array of the fromKeys test below.
        std::size_t other; // for Taken
    };
    const Case cases[] = {
        {"a free letter", Action::Jump, 'J', BindRefusal::None, 0},
        {"the action's own key again", Action::Jump, vk::Space, BindRefusal::None, 0},
        {"the key of Up", Action::Jump, vk::Up, BindRefusal::Taken, 0},
        {"the console's Home", Action::Left, vk::Home, BindRefusal::Taken, 6},
        {"End, free since the console key toggles", Action::Pause, vk::End, BindRefusal::None, 0},
        {"Esc", Action::Jump, vk::Escape, BindRefusal::Reserved, 0},
        {"the mouse button", Action::Jump, vk::LeftButton, BindRefusal::Reserved, 0},
        {"a code no key has", Action::Jump, 250, BindRefusal::Reserved, 0},
        {"the pad's Back code", Action::Jump, vk::PadBack, BindRefusal::Reserved, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyBindings keys;
        const BindResult result = keys.bind(c.action, c.vk);
        EXPECT_EQ(result.refusal, c.refusal);
        if (c.refusal == BindRefusal::None) {
            EXPECT_EQ(keys.key(c.action), c.vk);
        } else {
            // isDefault after a refused bind shows that bind left every action's key as it was,
            // rather than storing a partial change.
            EXPECT_TRUE(keys.isDefault()) << "a refused key changes nothing";
        }
        if (c.refusal == BindRefusal::Taken) {
            EXPECT_EQ(result.other, c.other);
        }
    }
}

// Fresh bindings each time, so Start is Taken because it is the other pad action's default.
// Indices equal to padbutton::Count or below zero fall outside the button range and are Reserved.
TEST(KeyBindingsTest, PadButtonsOfTheOtherActionBackGuideAndTheDpadAreRefused) {
    const struct {
        int button;
        BindRefusal refusal;
    } cases[] = {
        {padbutton::South, BindRefusal::None},
        {padbutton::East, BindRefusal::None},
        {padbutton::Start, BindRefusal::Taken},
        {padbutton::Back, BindRefusal::Reserved},
        {5, BindRefusal::Reserved},
        {11, BindRefusal::Reserved},
        {14, BindRefusal::Reserved},
        {9, BindRefusal::None},
        {padbutton::Count, BindRefusal::Reserved},
        {-1, BindRefusal::Reserved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        KeyBindings keys;
        EXPECT_EQ(keys.bindPad(PadAction::Jump, c.button).refusal, c.refusal);
    }
}

// gameKey turns the key pressed into the default key of the action it is bound to. In the cases
// below, the old keys of rebound actions map to 0, and keys no action claims (Down, Escape,
// digits) pass through unchanged. The Console key maps to Home while the console is closed and to
// End while it is open, so End keeps closing it after the rebind.
TEST(KeyBindingsTest, ARunSeesTheGameKeyOfTheActionAKeyIsBoundTo) {
    KeyBindings keys;
    ASSERT_EQ(keys.bind(Action::Jump, 'J').refusal, BindRefusal::None);
    ASSERT_EQ(keys.bind(Action::Up, 'W').refusal, BindRefusal::None);
    ASSERT_EQ(keys.bind(Action::Console, vk::Tab).refusal, BindRefusal::None);
    const struct {
        const char* name;
        int pressed;
        bool consoleOpen;
        int seen;
    } cases[] = {
        {"J jumps", 'J', false, vk::Space},
        {"W speeds up", 'W', false, vk::Up},
        {"Space no longer jumps", vk::Space, false, 0},
        {"Up no longer speeds up", vk::Up, false, 0},
        {"Down is still Down", vk::Down, false, vk::Down},
        {"Tab opens a closed console", vk::Tab, false, vk::Home},
        {"Tab closes an open console", vk::Tab, true, vk::End},
        {"Home no longer opens it", vk::Home, false, 0},
        {"End still closes it", vk::End, true, vk::End},
        {"Esc leaves as ever", vk::Escape, false, vk::Escape},
        {"a level key", vk::Digit0 + 3, false, vk::Digit0 + 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keys.gameKey(c.pressed, c.consoleOpen), c.seen);
    }
    // The game's own keys: every key is itself, and Home opens and closes the console.
    const KeyBindings own;
    for (const int vk : {int{vk::Up}, int{vk::Space}, int{vk::Pause}, int{vk::Shift}, int{'R'}}) {
        EXPECT_EQ(own.gameKey(vk, false), vk);
    }
    // With the console open, the default console key Home is seen as End.
    EXPECT_EQ(own.gameKey(vk::Home, true), vk::End);
}

// An empty keyId marks a code with no stored name. Every code that has one must map back to itself
// through keyOfId and also have a display name.
TEST(KeyBindingsTest, EveryKnownKeyHasAStoredNameThatReadsBack) {
    int known = 0;
    for (int vk = 0; vk < vk::kCount; ++vk) {
        const std::string_view id = keyId(vk);
        if (id.empty()) {
            continue;
        }
        ++known;
        EXPECT_EQ(keyOfId(id), vk) << id;
        EXPECT_FALSE(keyName(vk).empty()) << id;
    }
    // Letters, digits, F1 to F12 and the keypad's ten digits at least.
    EXPECT_GE(known, 26 + 10 + 12 + 10);
    // Ids are matched exactly: "space" in lower case is not found, and an empty id names no key.
    EXPECT_EQ(keyOfId("Space"), vk::Space);
    EXPECT_EQ(keyOfId("space"), std::nullopt);
    EXPECT_EQ(keyOfId(""), std::nullopt);
    // Every pad button index below padbutton::Count has an id that maps back to it. "A" is not one
    // of those ids.
    for (int button = 0; button < padbutton::Count; ++button) {
        EXPECT_EQ(padButtonOfId(padButtonId(button)), button);
    }
    EXPECT_EQ(padButtonOfId("A"), std::nullopt);
}

// Both arrays follow the action order, so index 4 is Jump and 5 is Pause. fromKeys either takes
// the whole set or falls back to the defaults. A key used twice (Up for Jump), a reserved key
// (Escape for Pause) or the same pad button for both pad actions each give the default bindings.
TEST(KeyBindingsTest, FromKeysTakesOnlyASetWithoutDoublesOrReservedKeys) {
    const std::array<int, kActionCount> own = {vk::Up,    vk::Down,  vk::Left, vk::Right,
                                               vk::Space, vk::Pause, vk::Home};
    const std::array<int, kPadActionCount> pads = {padbutton::South, padbutton::Start};
    auto withJump = own;
    withJump[4] = 'J';
    EXPECT_EQ(KeyBindings::fromKeys(withJump, pads).key(Action::Jump), 'J');
    auto doubled = own;
    doubled[4] = vk::Up;
    EXPECT_TRUE(KeyBindings::fromKeys(doubled, pads).isDefault());
    auto escape = own;
    escape[5] = vk::Escape;
    EXPECT_TRUE(KeyBindings::fromKeys(escape, pads).isDefault());
    EXPECT_TRUE(KeyBindings::fromKeys(own, {padbutton::Start, padbutton::Start}).isDefault());
}

} // namespace
} // namespace tarvel
