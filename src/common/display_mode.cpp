/*
 * Converts between a display mode's numbers and its text form, and maps coordinates between screen
 * pixels and the 640 x 480 layout space. The parser cuts the text at separators and reads each
 * piece with readNumber; usableDisplayMode filters the result, and the mapping functions expect a
 * mode it has passed.
 */
#include "common/display_mode.h"

#include "common/numeric.h"

namespace tarvel {

std::string displayModeText(int width, int height, int bits) {
    return std::to_string(width) + "x" + std::to_string(height) + ", " + std::to_string(bits) +
           " Bit";
}

std::optional<DisplayMode> parseDisplayMode(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view rest = text.substr(x + 1);
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    DisplayMode mode;
    // Example "800x600, 16 Bit": width from "800", rest "600, 16 Bit", height from "600", depth
    // from "16". With "800x600," nothing follows the comma, and the depth is 0.
    mode.screenw = roundToInt16(readNumber(text.substr(0, x)));
    mode.screenh = roundToInt16(readNumber(rest.substr(0, comma)));
    // The depth is read from exactly two characters, those after ", ".
    const std::size_t depthAt = comma + 2;
    mode.screenbits = depthAt < rest.size() ? roundToInt16(readNumber(rest.substr(depthAt, 2))) : 0;
    return mode;
}

std::optional<DisplayMode> usableDisplayMode(std::string_view text) {
    std::optional<DisplayMode> mode = parseDisplayMode(text);
    // "abcx600, 16 Bit" still parses because readNumber gives 0 for "abc"; this check rejects it.
    // It also keeps rex and rey from dividing by a width or height of 0.
    if (mode && (mode->screenw <= 0 || mode->screenh <= 0)) {
        mode.reset();
    }
    return mode;
}

float rex(const DisplayMode& mode, std::int16_t xvalue) {
    // Example: at a width of 1280, pixel 320 maps to 320 / 1280 * 640 = 160.
    return single(static_cast<double>(xvalue) / mode.screenw * 640.0);
}

float rey(const DisplayMode& mode, std::int16_t yvalue) {
    return single(static_cast<double>(yvalue) / mode.screenh * 480.0);
}

float myx(const DisplayMode& mode, std::int16_t xvalue) {
    return single(static_cast<double>(xvalue) / 640.0 * mode.screenw);
}

float myy(const DisplayMode& mode, std::int16_t yvalue) {
    return single(static_cast<double>(yvalue) / 480.0 * mode.screenh);
}

} // namespace tarvel
