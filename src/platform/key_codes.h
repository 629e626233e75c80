#pragma once
// The virtual-key codes the game asks about (the numbering keyboards have always had on the
// original platform; our SDL layer maps its keys onto them).

namespace tarvel::vk {

enum Key : int {
    LeftButton = 1,
    // The pad's Back button on the screens (no keyboard key has this code): it opens the
    // settings from the start screen.
    PadBack = 7,
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Shift = 16,
    Control = 17,
    Alt = 18,
    Pause = 19,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
    Digit0 = 48, // "1" to "7" are Digit0 + 1 ... Digit0 + 7
    C = 'C',     // a letter key's code is its capital's
    R = 'R',
    V = 'V',
    Keypad0 = 96, // to Keypad0 + 9
    KeypadMultiply = 106,
    KeypadAdd = 107,
    KeypadSubtract = 109,
    KeypadDecimal = 110,
    KeypadDivide = 111,
    F1 = 112,
    F2 = 113,
    F12 = 123, // F3 to F11 between
    Semicolon = 186,
    Equals = 187,
    Comma = 188,
    Minus = 189,
    Period = 190,
    Slash = 191,
    Backquote = 192,
    LeftBracket = 219,
    Backslash = 220,
    RightBracket = 221,
    Quote = 222,
};

// How many codes there are: the size of a key-state table.
constexpr int kCount = 256;

} // namespace tarvel::vk
