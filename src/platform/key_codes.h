#pragma once
// The virtual-key codes the game asks about (the numbering keyboards have always had on the
// original platform; our SDL layer maps its keys onto them).

namespace tarvel::vk {

enum Key : int {
    LeftButton = 1,
    Backspace = 8,
    Enter = 13,
    Shift = 16,
    Control = 17,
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
    Digit0 = 48, // "1" to "7" are Digit0 + 1 ... Digit0 + 7
    C = 'C',     // a letter key's code is its capital's
    R = 'R',
    V = 'V',
    F1 = 112,
    F2 = 113,
};

// How many codes there are: the size of a key-state table.
constexpr int kCount = 256;

} // namespace tarvel::vk
