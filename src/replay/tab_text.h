#pragma once
// Reading the tab-separated texts the game carries (the solutions, the levels' figures): lines
// cut off one by one, fields cut off a line, numbers read whole.

#include <charconv>
#include <string_view>

namespace tarvel {

// Cuts the next line off the front of `text`, without its line end (LF or CR LF).
inline std::string_view nextLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// Cuts the next field (up to a tab, or the rest) off the front of `line`.
inline std::string_view nextField(std::string_view& line) {
    const std::size_t tab = line.find('\t');
    const std::string_view field = line.substr(0, tab);
    line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    return field;
}

// The whole field as a number; false for an empty field or anything left over.
template <typename Number> bool readNumber(std::string_view field, Number& value, int base = 10) {
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value, base);
    return ec == std::errc() && ptr == end && !field.empty();
}

} // namespace tarvel
