#pragma once
// The keys a player holds in one frame, and the compact text of a whole run of frames: runs of
// equal frames as "<count><keys>", separated by blanks, e.g. "1US 40U 12UR 30-". The keys are
// U (Up), D (Down), L (Left), R (Right) and S (Space); "-" is a frame without keys.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::levelcheck {

namespace keys {
enum Bit : std::uint8_t {
    Up = 1,
    Down = 2,
    Left = 4,
    Right = 8,
    Space = 16,
    All = Up | Down | Left | Right | Space,
};
} // namespace keys

// The held keys of every frame, frame 1 first.
using Inputs = std::vector<std::uint8_t>;

// The virtual-key code of each key bit, in bit order.
int virtualKey(std::uint8_t keyBit);

std::string encodeInputs(const Inputs& inputs);

// Reads the text back. Blanks and line breaks separate runs; a "#" starts a comment up to the
// end of its line. Returns nothing (and says why in `error`) for anything else.
std::optional<Inputs> decodeInputs(std::string_view text, std::string* error = nullptr);

} // namespace tarvel::levelcheck
