#pragma once
// The display mode the game draws in, and its text form "640x480, 16 Bit".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

struct DisplayMode {
    std::int16_t screenw = 640;
    std::int16_t screenh = 480;
    std::int16_t screenbits = 16;
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// Width, "x", height, ", ", depth, " Bit", all decimal without leading blanks or zeros.
std::string displayModeText(int width, int height, int bits);

// Width from the text before the first "x"; height from the text between it and the first ","
// after it; depth from the two characters that follow that comma and its blank. Each number is
// the leading number of its piece, rounded half to even into 16 bits. A text without an "x", or
// without a "," after it, cannot be applied: the result is empty.
std::optional<DisplayMode> parseDisplayMode(std::string_view text);

// The mode a display-mode text names when the game can be shown in it: as parsed above, with a
// width and a height above 0. Empty for any other text (edited by hand: "kaputt",
// "0x480, 16 Bit").
std::optional<DisplayMode> usableDisplayMode(std::string_view text);

// Pixels <-> the virtual 640 x 480 layout space. Division first, then multiplication, both in
// double; the result is rounded once to a Single. No clamping.
float rex(const DisplayMode& mode, std::int16_t xvalue);
float rey(const DisplayMode& mode, std::int16_t yvalue);
float myx(const DisplayMode& mode, std::int16_t xvalue);
float myy(const DisplayMode& mode, std::int16_t yvalue);

} // namespace tarvel
