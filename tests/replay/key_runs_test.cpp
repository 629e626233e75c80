#include "replay/key_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvel::levelcheck {
namespace {

// One letter a key, as the key runs write them.
enum : std::uint8_t {
    U = keys::Up,
    D = keys::Down,
    L = keys::Left,
    R = keys::Right,
    S = keys::Space
};

TEST(KeyRuns, EqualFramesMakeOneRunAndTheTextReadsBack) {
    const struct {
        Inputs frames;
        std::string text;
    } cases[] = {
        {{}, ""},
        {{U}, "1U"},
        {{U, U, U, U | R, U | R, 0, 0, 0}, "3U 2UR 3-"},
        {{U | S, U, U | L | S, D | R}, "1US 1U 1ULS 1DR"},
        {{U | D | L | R | S}, "1UDLRS"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeInputs(c.frames), c.text);
        std::string error;
        const auto back = decodeInputs(c.text, &error);
        ASSERT_TRUE(back.has_value()) << c.text << ": " << error;
        EXPECT_EQ(*back, c.frames) << c.text;
    }
}

TEST(KeyRuns, CommentsLineBreaksAndLetterOrderAreTolerated) {
    const auto frames = decodeInputs("# Level 1 at 40 ms\n2RU\t1-  # nothing\r\n1SU\n");
    ASSERT_TRUE(frames.has_value());
    EXPECT_EQ(*frames, (Inputs{U | R, U | R, 0, U | S}));
}

TEST(KeyRuns, BadTextIsRefusedWithAReason) {
    const char* const cases[] = {
        "U",         // no count
        "0U",        // empty run
        "3X",        // unknown key
        "3",         // neither keys nor "-"
        "2-U",       // both
        "3u",        // letters are upper case
        "999999999U" // longer than any replay of a level
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(decodeInputs(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
} // namespace tarvel::levelcheck
