// "Code eingeben" in the level selection: a code typed or pasted plays its level, a damaged
// one shows why and plays nothing, and nothing typed there reaches the run.

#include "recorded_frames.h"

#include "common/utf8.h"
#include "levels/level_code.h"

#include <algorithm>

namespace tarvel {
namespace {

// Lane 0 is 40 '.' and every other lane is 20 'G', "rr" and 18 'G', so each line has 40
// characters; gravity and background are set too, so the code must carry more than the lines.
CodedLevel sampleLevel() {
    CodedLevel level{"Geteilt", {}};
    level.record.lines[0] = std::string(40, '.');
    for (std::size_t k = 1; k < level.record.lines.size(); ++k) {
        level.record.lines[k] = std::string(20, 'G') + "rr" + std::string(18, 'G');
    }
    level.record.grav = 0.05f;
    level.record.bgimg = 2;
    return level;
}

class CodeEntryTest : public RecordedFramesTest {
  protected:
    // The code is made once from the sample level. At the run's start the typed text is saved, and
    // Escape is tapped ten frames later so that the run returns and the selection can be left.
    CodeEntryTest() {
        host.names = catalogueOf(3);
        host.typedInto = &state.typedkeys;
        code = levelCode(level.name, level.record).code;
        host.onSpiel = [this] {
            typedAtRun = state.typedkeys;
            platform.at(platform.frame() + 10, [this] { platform.tap(vk::Escape); });
        };
    }

    // The small print of every frame drawn so far.
    bool drew(const std::string& text) const {
        for (const Frame& frame : frames) {
            for (const std::string& line : frame.texts) {
                // A text counts only as the whole tail of a small-print line after a blank, not as
                // the end of a longer word.
                if (line.starts_with("smalltext ") && line.ends_with(" " + text)) {
                    return true;
                }
            }
        }
        return false;
    }

    const CodedLevel level = sampleLevel();
    std::string code;
    std::u32string typedAtRun = U"(no run)";
    Screens screens{state, platform, drawing, effects, displayModes(), host};
};

TEST_F(CodeEntryTest, ATypedOrPastedCodePlaysItsLevelAndNothingTypedReachesTheRun) {
    struct Case {
        const char* what;
        std::function<void()> enter;
    };
    const std::vector<Case> cases = {
        {"typed in small letters with blanks",
         [this] {
             std::string typed;
             for (const char c : code) {
                 // Each '-' becomes a blank and letters go lower case, so "AB-CD" is typed as "ab
                 // cd".
                 typed += c == '-' ? ' ' : static_cast<char>(std::tolower(c));
             }
             platform.typeText(platform.frame(), utf8::decode(typed, utf8::Broken::EachByte));
         }},
        {"a letter mistyped and taken back",
         [this] {
             // A stray 'Q' goes in after the seventh character, then a backspace, which must take
             // it out again.
             platform.typeText(
                 platform.frame(),
                 utf8::decode(code.substr(0, 7) + "Q\b" + code.substr(7), utf8::Broken::EachByte));
         }},
        {"pasted with Ctrl+V from a chat line",
         [this] {
             // The blanks before and the newline after the code must be dropped when it is pasted.
             platform.clipboard = "  " + code + "\n";
             platform.hold(vk::Control);
             platform.tap(vk::V);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.calls.clear();
        host.coded.clear();
        // A new Screens for each case, so that no place or entry state is left over from the case
        // before.
        Screens fresh{state, platform, drawing, effects, displayModes(), host};
        const int start = platform.frame();
        // At +2 an 'x' sits in the typed text and C opens the entry; at +5 the code goes in; at +9
        // Control is let go after the paste, and Enter confirms.
        platform.at(start + 2, [this] {
            state.typedkeys += U"x"; // typed in the selection before the entry: not code
            platform.tap(vk::C);
        });
        platform.at(start + 5, c.enter);
        platform.at(start + 9, [this] {
            platform.letGo(vk::Control);
            platform.tap(vk::Enter);
        });
        fresh.selectlevel();
        const std::vector<std::string> expected = {"loadlevel ", "playCodedLevel Geteilt"};
        EXPECT_EQ(host.calls, expected);
        ASSERT_EQ(host.coded.size(), 1u);
        EXPECT_EQ(host.coded.front(), level);
        // Neither the 'x' nor the code is left in the typed text when the run starts.
        EXPECT_EQ(typedAtRun, U"");
    }
}

TEST_F(CodeEntryTest, ADamagedCodeShowsWhyAndPlaysNothing) {
    recordFrames();
    std::string damaged = code;
    // The third character is switched between 'A' and 'B', so it differs from the code's whatever
    // it was.
    damaged[2] = damaged[2] == 'A' ? 'B' : 'A';
    platform.at(2, [this] { platform.tap(vk::C); });
    platform.at(4, [&] { platform.typeText(4, utf8::decode(damaged, utf8::Broken::EachByte)); });
    platform.at(8, [this] { platform.tap(vk::Enter); });
    platform.at(12, [this] { platform.tap(vk::Escape); }); // back to the selection
    platform.at(16, [this] { platform.tap(vk::Escape); }); // and out of it
    screens.selectlevel();

    const std::vector<std::string> expected = {"loadlevel "};
    EXPECT_EQ(host.calls, expected);
    // The reason takes two small-print lines, and each is checked on its own.
    EXPECT_TRUE(drew("Der Level-Code ist beschädigt: ein Zeichen fehlt, ist zu"));
    EXPECT_TRUE(drew("viel oder ist vertippt."));
    EXPECT_TRUE(drew("Level-Code eintippen oder mit Strg+V einfügen"));
    EXPECT_TRUE(drew("C oder Klick hier: Code eingeben"));
}

} // namespace
} // namespace tarvel
