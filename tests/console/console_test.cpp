#include "console/console.h"

#include "common/utf8.h"

#include "platform/key_codes.h"
#include "platform/scripted_platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarvel {
namespace {

using Lines = std::array<std::string, 6>;

const std::string kUnknown = "Unbekannter Befehl";

bool sameSettings(const RunSettings& a, const RunSettings& b) {
    return a.soundon == b.soundon && a.viewdepth == b.viewdepth && a.levelstep == b.levelstep &&
           a.showfps == b.showfps && a.levelkeys == b.levelkeys && a.showboxes == b.showboxes &&
           a.consoleheight == b.consoleheight && a.paused == b.paused &&
           a.cheatmode == b.cheatmode && a.sharpscale == b.sharpscale && a.ghost == b.ghost &&
           a.colourAid == b.colourAid;
}

class ConsoleTest : public ::testing::Test {
  protected:
    // Types the text into a shown console and consumes it, as one frame's console step does.
    void type(std::u32string text) {
        typed = std::move(text);
        ensurePrompt(console);
        consoleTyping(console, settings, typed);
    }

    ConsoleState console;
    RunSettings settings;
    std::u32string typed;
};

// --- parseconsole and consoleadd -------------------------------------------------------------

TEST_F(ConsoleTest, UnknownCommandScrollsExactly) {
    console.consolelines = {"A", "B", "C", "D", "E", ">x_"};
    type(U"\r");
    EXPECT_EQ(console.consolelines, (Lines{"C", "D", "E", ">x", kUnknown, ">_"}));
}

// Seven lines of help in a log of five: the heading and the first line have scrolled away.
TEST_F(ConsoleTest, HelpWordsFillTheLogWithTheHelpText) {
    const Lines help = {"viewdepth=nn  sound=[0|1]", "level=[+1|-1] fps=[0|1]  ",
                        "keys=[0|1]    boxes=[0|1]", "ghost=[0|1]   scale=[weich|scharf]",
                        "farbhilfe=[0|1]",           ">_"};
    for (const std::u32string word : {U"help", U"h", U"?"}) {
        SCOPED_TRACE(utf8::encode(word));
        console.consolelines = {"A", "B", "C", "D", "E", ">_"};
        type(word + U"\r");
        EXPECT_EQ(console.consolelines, help);
        EXPECT_TRUE(sameSettings(settings, RunSettings{}));
    }
}

TEST_F(ConsoleTest, ConsoleaddDiscardsTheTypedPrompt) {
    console.consolelines = {"A", "B", "C", "D", "E", ""};
    type(U"ab");
    consoleadd(console, "Level 1");
    EXPECT_EQ(console.consolelines, (Lines{"B", "C", "D", "E", "Level 1", ">_"}));
}

// A "ghost=" typed while a ghost raced on request (F2) shows is the player's choice, and ends
// the race's own showing of it; other commands leave the race as it is.
TEST_F(ConsoleTest, GhostTypedDuringARaceIsThePlayersChoice) {
    const struct {
        std::u32string typed;
        bool ghost;
        bool raceghost;
    } cases[] = {
        {U"ghost=1", true, false},
        {U"g=0", false, false},
        {U"fps=1", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8::encode(c.typed));
        settings = RunSettings{};
        settings.ghost = false;
        settings.raceghost = true;
        type(c.typed + U"\r");
        EXPECT_EQ(settings.ghost, c.ghost);
        EXPECT_EQ(settings.raceghost, c.raceghost);
    }
}

struct CommandCase {
    std::u32string typed;
    std::function<void(RunSettings&)> change; // what the command does to the default settings
    int unknownLines;                         // "Unbekannter Befehl" lines printed
};

TEST_F(ConsoleTest, CommandTable) {
    const auto none = [](RunSettings&) {};
    const std::vector<CommandCase> cases = {
        // Keys are compared in lower case, the bare words exactly.
        {U"HELP", none, 1},
        {U"SOUND=0", [](RunSettings& s) { s.soundon = false; }, 0},
        {U"Viewdepth=12", [](RunSettings& s) { s.viewdepth = 12; }, 0},
        // Only the one-character "0" switches off.
        {U"sound=0", [](RunSettings& s) { s.soundon = false; }, 0},
        {U"s=0|sound=off", none, 0},
        {U"s=0|sound=", none, 0},
        {U"s=0|sound=00", none, 0},
        {U"b=0", [](RunSettings& s) { s.showboxes = false; }, 0},
        {U"boxes=0|b=1", none, 0},
        {U"f=1", [](RunSettings& s) { s.showfps = true; }, 0},
        {U"K=x", [](RunSettings& s) { s.levelkeys = true; }, 0},
        {U"ghost=0", [](RunSettings& s) { s.ghost = false; }, 0},
        {U"G=0|g=1", none, 0},
        {U"farbhilfe=1", [](RunSettings& s) { s.colourAid = true; }, 0},
        {U"FH=1|fh=0", none, 0},
        // Heights: 0 < n < 6 lines, else nothing and no word.
        {U"height=6", none, 0},
        {U"height=0", none, 0},
        {U"height=-1", none, 0},
        {U"h=", none, 0},
        {U"height=5", [](RunSettings& s) { s.consoleheight = 170; }, 0},
        {U"height=1", [](RunSettings& s) { s.consoleheight = 42; }, 0},
        {U"height=0.5", [](RunSettings& s) { s.consoleheight = 26; }, 0},
        {U"h=2.5", [](RunSettings& s) { s.consoleheight = 90; }, 0},
        {U"h=5.99", [](RunSettings& s) { s.consoleheight = 202; }, 0},
        // Numbers round half to even and clamp to 16 bits.
        {U"viewdepth=2.5", [](RunSettings& s) { s.viewdepth = 2; }, 0},
        {U"v=3.5", [](RunSettings& s) { s.viewdepth = 4; }, 0},
        {U"viewdepth=abc", [](RunSettings& s) { s.viewdepth = 0; }, 0},
        {U"v=3x", [](RunSettings& s) { s.viewdepth = 3; }, 0},
        {U"viewdepth=99999", [](RunSettings& s) { s.viewdepth = 32767; }, 0},
        {U"level=-99999", [](RunSettings& s) { s.levelstep = -32768; }, 0},
        {U"level=+1", [](RunSettings& s) { s.levelstep = 1; }, 0},
        {U"l=-1", [](RunSettings& s) { s.levelstep = -1; }, 0},
        {U"level=0", none, 0},
        // Several commands, empty ones and values holding "=".
        {U"v=40|fps=1",
         [](RunSettings& s) {
             s.viewdepth = 40;
             s.showfps = true;
         },
         0},
        {U"v=40|v=41", [](RunSettings& s) { s.viewdepth = 41; }, 0},
        {U"|", none, 1},
        {U"fps=1|", [](RunSettings& s) { s.showfps = true; }, 0},
        {U"||", none, 2},
        {U"x|v=7|y", [](RunSettings& s) { s.viewdepth = 7; }, 2},
        {U"a=b=c", none, 1},
        {U"keys==1", [](RunSettings& s) { s.levelkeys = true; }, 0},
        {U"=1", none, 1},
        {U"", none, 0},
        // The further command, both forms, any letter case, any value.
        {U"glühwürm=1", [](RunSettings& s) { s.cheatmode = true; }, 0},
        {U"GLÜHWÜRM=", [](RunSettings& s) { s.cheatmode = true; }, 0},
        {U"µß=0", [](RunSettings& s) { s.cheatmode = true; }, 0},
        {U"glühwürm", none, 1},
        {U"glühwürmx=1", none, 1},
        {U"glühwurm=1", none, 1},
        // The display's scale: two words in any letter case, anything else is no command.
        {U"scale=scharf", [](RunSettings& s) { s.sharpscale = true; }, 0},
        {U"SC=Scharf", [](RunSettings& s) { s.sharpscale = true; }, 0},
        {U"sc=scharf|scale=weich", none, 0},
        {U"sc=hart", none, 1},
        {U"sc=", none, 1},
        {U"sc", none, 1},
        {U"s=scharf", [](RunSettings& s) { s.soundon = true; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8::encode(c.typed));
        console = ConsoleState{};
        settings = RunSettings{};
        type(c.typed + U"\r");

        RunSettings expected;
        c.change(expected);
        EXPECT_TRUE(sameSettings(settings, expected));
        EXPECT_EQ(console.consolelines[5], ">_");
        int unknown = 0;
        for (int i = 0; i < 5; ++i) {
            unknown += console.consolelines[i] == kUnknown ? 1 : 0;
        }
        EXPECT_EQ(unknown, c.unknownLines);
        // The echo sits above whatever was printed.
        EXPECT_EQ(console.consolelines[4 - c.unknownLines], ">" + utf8::encode(c.typed));
    }
}

// --- Typing into the prompt --------------------------------------------------------------------

TEST_F(ConsoleTest, TypingEditsThePrompt) {
    const struct {
        std::u32string typed;
        std::string prompt;
    } cases[] = {
        {U"abc", ">abc_"},
        {U"\b", ">_"},
        {U"\b\b\ba", ">a_"},
        {U"ab\b", ">a_"},
        {U"aü\b", ">a_"},
        {U"ü\b", ">_"},
        {U"a€\b", ">a_"},
        {U"a\U0001F600\b", ">a_"},
        {U"üü\b", ">ü_"},
        // The blank and control codes are ignored.
        {U"a b", ">ab_"},
        {U"a\tb\x1b\x7f", ">ab_"},
        {U"\x85\x9f", ">_"},
        // Every other printable character is taken, Latin-1 and beyond.
        {U"!~|=", ">!~|=_"},
        {U"\xa0\xff", ">\u00a0\u00ff_"},
        {U"€ж\U0001F600", ">€ж\U0001F600_"},
        // Blanks, line breaks, invisible controls and invalid code points are not.
        {U"\u2003\u2028\u200b\u202e\ufeff\U000E0041", ">_"},
        {std::u32string{U'a', char32_t{0xD800}, char32_t{0x110000}, char32_t{0xFFFF}}, ">a_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8::encode(c.typed));
        console = ConsoleState{};
        type(c.typed);
        EXPECT_EQ(console.consolelines[5], c.prompt);
        EXPECT_TRUE(typed.empty());
    }
}

TEST_F(ConsoleTest, BackspaceNeverSplitsABrokenByteSequence) {
    // A prompt set from outside may hold bytes that are no valid UTF-8: each counts as one
    // character, and an intact sequence before it stays whole.
    console.consolelines[5] = ">\xc3\xbc\xbc_";
    type(U"\b");
    EXPECT_EQ(console.consolelines[5], ">\xc3\xbc_");
    type(U"\b");
    EXPECT_EQ(console.consolelines[5], ">_");
}

TEST_F(ConsoleTest, EnterInTheMiddleRunsTheTextBeforeIt) {
    type(U"v=40\rfps=1");
    EXPECT_EQ(settings.viewdepth, 40);
    EXPECT_FALSE(settings.showfps);
    EXPECT_EQ(console.consolelines[4], ">v=40");
    EXPECT_EQ(console.consolelines[5], ">fps=1_");
    type(U"\r");
    EXPECT_TRUE(settings.showfps);
}

TEST_F(ConsoleTest, EmptyPromptAndEnterLeavesTheBareEcho) {
    console.consolelines = {"A", "B", "C", "D", "E", ""};
    type(U"\r");
    EXPECT_EQ(console.consolelines, (Lines{"B", "C", "D", "E", ">", ">_"}));
}

// --- Frames: the keys and the slide -------------------------------------------------------------

class ConsoleFrameTest : public ConsoleTest {
  protected:
    // One frame's console step, then the flip and the message pump.
    void frame() {
        consoleOpenCloseKeys(console, platform, typed);
        if (console.consolepos != 0) {
            ensurePrompt(console);
            consoleTyping(console, settings, typed);
            consoleSlide(console, settings, platform);
        }
        platform.nextFrame();
        platform.pumpMessages(typed);
    }

    // Frames until consolepos stops changing, with the positions after each.
    std::vector<int> runUntilSettled() {
        std::vector<int> positions;
        for (int i = 0; i < 1000; ++i) {
            const auto before = console.consolepos;
            frame();
            if (console.consolepos == before) {
                break;
            }
            positions.push_back(console.consolepos);
        }
        return positions;
    }

    // Down now, up again after the next flip.
    void tap(int vk) {
        platform.keys().keyDown(vk);
        platform.releaseKey(platform.frame() + 1, vk);
    }

    ScriptedPlatform platform;
};

TEST_F(ConsoleFrameTest, OpeningAndClosingTake42FramesEach) {
    tap(vk::Home);
    auto positions = runUntilSettled();
    ASSERT_EQ(positions.size(), 42u);
    EXPECT_EQ(positions[0], 6);
    EXPECT_EQ(positions[40], 206);
    EXPECT_EQ(positions[41], 210);
    EXPECT_EQ(console.consolelines[5], ">_");

    tap(vk::End);
    positions = runUntilSettled();
    ASSERT_EQ(positions.size(), 42u);
    EXPECT_EQ(positions[0], -204);
    EXPECT_EQ(positions[40], -4);
    EXPECT_EQ(positions[41], 0);
}

TEST_F(ConsoleFrameTest, ShiftCtrlSnapsWithinOneFrame) {
    const struct {
        std::vector<int> held;
        std::int16_t consoleheight;
        int key;
        std::int16_t from;
        std::int16_t to;
    } cases[] = {
        {{vk::Shift, vk::Control}, 210, vk::Home, 0, 210},
        {{vk::Shift, vk::Control}, 42, vk::Home, 0, 42},
        {{vk::Shift, vk::Control}, 210, vk::End, 210, 0},
        {{vk::Shift, vk::Control}, 210, vk::End, 100, 0},
        // One of the two alone is no snap.
        {{vk::Shift}, 210, vk::Home, 0, 6},
        {{vk::Control}, 210, vk::End, 210, -204},
    };
    for (const auto& c : cases) {
        settings.consoleheight = c.consoleheight;
        console.consolepos = c.from;
        for (const int key : c.held) {
            platform.keys().keyDown(key);
        }
        tap(c.key);
        frame();
        EXPECT_EQ(console.consolepos, c.to) << c.from << " with key " << c.key;
        for (const int key : c.held) {
            platform.keys().keyUp(key);
        }
        frame();
    }
}

TEST_F(ConsoleFrameTest, HomeWhileClosingReopensFromTheSameHeight) {
    console.consolepos = 210;
    tap(vk::End);
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    ASSERT_EQ(console.consolepos, -159);
    tap(vk::Home);
    frame();
    EXPECT_EQ(console.consolepos, 160 + 5);

    // And End while opening closes from the same height.
    tap(vk::End);
    frame();
    EXPECT_EQ(console.consolepos, -164 + 5);
}

TEST_F(ConsoleFrameTest, PositionsStayWithin16Bits) {
    const struct {
        std::int16_t consolepos;
        std::int16_t consoleheight;
        int key;
        std::int16_t after;
    } cases[] = {
        {-32768, 210, vk::Home, 32767},    // reopens at the top, above the height: stays
        {32767, 210, vk::End, -32766 + 5}, // closes
        {32760, 32767, 0, 32765},          // grows on
        {32765, 32767, 0, 32767},          // and stops at the height
    };
    for (const auto& c : cases) {
        console.consolepos = c.consolepos;
        settings.consoleheight = c.consoleheight;
        if (c.key != 0) {
            tap(c.key);
        }
        frame();
        EXPECT_EQ(console.consolepos, c.after) << c.consolepos;
        frame();
    }
}

TEST_F(ConsoleFrameTest, KeysTypedWhileHiddenAreDroppedOnOpening) {
    platform.typeText(platform.frame() + 1, U"abc\r");
    frame();
    frame();
    EXPECT_EQ(typed, U"abc\r"); // collected, not consumed, while hidden
    EXPECT_EQ(console.consolelines[5], "");

    tap(vk::Home);
    platform.typeText(platform.frame() + 1, U"v=9");
    frame();
    EXPECT_EQ(console.consolelines, (Lines{"", "", "", "", "", ">_"}));
    EXPECT_EQ(typed, U"v=9"); // typed after the flip: the next frame takes it
    frame();
    EXPECT_EQ(console.consolelines[5], ">v=9_");
}

TEST_F(ConsoleFrameTest, TypedKeysWaitingAtRunStartAreConsumedByAShownConsole) {
    console.consolepos = 210;
    typed = U"v=12\rfps";
    frame();
    EXPECT_EQ(settings.viewdepth, 12);
    EXPECT_EQ(console.consolelines[5], ">fps_");
    EXPECT_TRUE(typed.empty());
}

} // namespace
} // namespace tarvel
