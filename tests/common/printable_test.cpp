#include "common/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvel {
namespace {

TEST(Printable, EscapesWhatATerminalWouldActOn) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string printed;
    } cases[] = {
        {"Level 1", "Level 1"},
        {"Über – Straße", "Über – Straße"},
        // A title set and a screen cleared, as a replay's head may hold them.
        {"\x1b]0;PWNED\x07\x1b[2J", "\\x1b]0;PWNED\\x07\\x1b[2J"},
        {"a\0b"s, "a\\x00b"},
        {"tab\tline\ncr\r", "tab\\x09line\\x0acr\\x0d"},
        {"del\x7f", "del\\x7f"},
        // C1 controls: the 8-bit CSI as a character, and a lone byte that is broken UTF-8.
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},
        {"\x9b"
         "2J",
         "\\x9b2J"},
        {"bad\xff name", "bad\\xff name"},
        {"\xe2\x82", "\\xe2\\x82"},
        // A backslash is doubled, so that an escape in the text cannot pass for one of ours.
        {"a\\x1b", "a\\\\x1b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printable(c.text), c.printed) << c.printed;
    }
}

} // namespace
} // namespace tarvel
