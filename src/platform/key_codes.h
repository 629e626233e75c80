#pragma once
// The virtual-key codes the game asks about (the numbering keyboards have always had on the
// original platform; our SDL layer maps its keys onto them).

namespace tarvel::vk {

constexpr int LeftButton = 1;
constexpr int Backspace = 8;
constexpr int Enter = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Pause = 19;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Digit0 = 48; // "1" to "7" are Digit0 + 1 ... Digit0 + 7

constexpr int Count = 256;

} // namespace tarvel::vk
