/*
 * Reads numbers from text by hand-checking the shape of the leading number. Only the accepted part
 * is handed to std::from_chars, and out-of-range results are mapped to 0 or an infinity.
 */
#include "common/numeric.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tarvel {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

double readNumber(std::string_view text) {
    std::size_t i = 0;
    // Only spaces and tabs are skipped.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    // Only "." is a decimal point: "12,5" reads 12.
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // A lone sign or ".", as in "-" or ".e5", reads 0.
    if (digits == 0) {
        return 0.0;
    }
    std::size_t end = i;
    // The exponent is taken only when a digit follows: "3e" and "3e+x" read 3.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                ++j;
            }
            end = j;
        }
    }
    // from_chars wants no leading '+', and a lone "." fraction needs a leading digit.
    std::string number(text.substr(start, end - start));
    // Example: ".5" becomes "0.5".
    if (number.front() == '.') {
        number.insert(number.begin(), '0');
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // On this error from_chars leaves the value unset, so it is chosen here. "1e999" reads
    // infinity and "1e-999" reads 0.
    if (ec == std::errc::result_out_of_range) {
        // Either far too large or far too small: tell them apart by the exponent's sign.
        const auto e = number.find_first_of("eE");
        const bool tiny = e != std::string::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    (void)ptr;
    // The sign is applied last, so "-1e999" reads minus infinity.
    return negative ? -value : value;
}

double floorInt(double value) {
    return std::floor(value);
}

} // namespace tarvel
