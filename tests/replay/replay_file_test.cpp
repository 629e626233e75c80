// The replay in memory and its text form: the exact text, the runs of key answers, the level
// hash, and damaged files refused with one line.

#include "platform/key_codes.h"
#include "replay/replay_file.h"
#include "replay/replay_platform.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarvel {
namespace {

// What a run took over: a runner in the air, settings off their start values, an open
// console with an empty line, a prompt with a blank, typed keys and a joystick reading.
RunStart sampleStart() {
    // The sample values are chosen so that each shows up in the text below. -0.1 and 2.5 become
    // the runner line. The six console lines are each written as ':' plus their text, with the
    // space in ">a b_" escaped as %20;. ä in typedkeys is written as %e4;.
    RunStart start;
    start.yspeed = -0.1f;
    start.animtime = 2.5f;
    start.settings.showfps = true;
    start.settings.paused = true;
    start.settings.viewdepth = 25;
    start.console.consolepos = -35;
    // The count of six console lines matters: a text that lists only five is refused by the
    // damaged-text test.
    start.console.consolelines = {"", "", "", "", "viewdepth=25", ">a b_"};
    start.typedkeys = U"x\u00e4";
    start.cheattick = -12;
    start.joystick = {.x = 65535, .y = 0, .buttons = 3};
    return start;
}

// Every kind of answer, text that needs escaping, a clock across the wrap and an empty frame.
Replay sampleReplay() {
    // The level name's blank is escaped in the text as Level%20;1. The seed 4000000000 lies above
    // the signed 32-bit range but still fits in 32 unsigned bits, so it must be read back as
    // unsigned.
    Replay r;
    r.head = {.level = "Level 1",
              .levelHash = 0x0123456789abcdefULL,
              .version = "0.1",
              .won = true,
              .gameTimeMs = 12345,
              .crashes = 2,
              .cheat = true,
              .seed = 4000000000u,
              .start = sampleStart()};
    // Answers added before the first startFrame form frame f0. Each startFrame opens the next
    // frame, so three calls give four frames, "frames 4", and the last one, f3, stays empty.
    r.addClock(2147483600);
    r.addJoystick(true, {.x = 32767, .y = 12, .buttons = 1});
    r.addClipboard("Give Me Power!");
    r.addMouse({.x = -3, .y = 7});
    r.startFrame();
    // Both clocks lie near the ends of the 32-bit signed range and are written exactly as given,
    // with the sign on the second.
    r.addClock(-2147483600);
    // Each key is asked twice in turn, all with state 0. The writer joins this into the single run
    // k0-255*2=0 rather than 512 separate answers.
    for (int key = 0; key < vk::kCount; ++key) {
        r.addKey(key, 0);
        r.addKey(key, 0);
    }
    // The typed text becomes ta%e4;%20;%25;%d;. Plain letters stay as they are. ä, the blank, '%'
    // itself and CR are escaped as lower-case hex without leading zeros, each closed by ';'.
    r.addTyped(U"a\u00e4 %\r");
    // A false flag is written as its letter with 0, l0, and the true quit request as q1. A
    // joystick that is absent is written as j-.
    r.addFlag(Query::DisplayLost, false);
    r.addFlag(Query::QuitRequested, true);
    r.addJoystick(false, {});
    r.startFrame();
    // The clipboard is raw bytes, so 0xff and the newline are escaped byte by byte as %ff; and
    // %a;.
    r.addClipboard(std::string("\xff\n", 2));
    r.startFrame();
    return r;
}

// The settings line also carries soundon, levelkeys, showboxes and consoleheight, which
// sampleStart never sets. They appear with whatever values a RunStart holds to begin with.
constexpr std::string_view kSampleText = "tarvel-replay 1\n"
                                         "level Level%20;1\n"
                                         "levelhash 0123456789abcdef\n"
                                         "version 0.1\n"
                                         "outcome won\n"
                                         "frames 4\n"
                                         "gametime 12345\n"
                                         "crashes 2\n"
                                         "cheat 1\n"
                                         "seed 4000000000\n"
                                         "runner -0.1 2.5\n"
                                         "settings soundon=1 viewdepth=25 showfps=1 levelkeys=0 "
                                         "showboxes=1 consoleheight=210 paused=1\n"
                                         "console -35 : : : : :viewdepth=25 :>a%20;b_\n"
                                         "typed :x%e4;\n"
                                         "cheattick -12\n"
                                         "joystick 65535,0,3\n"
                                         "f0 c2147483600 j32767,12,1 bGive%20;Me%20;Power! m-3,7\n"
                                         "f1 c-2147483600 k0-255*2=0 ta%e4;%20;%25;%d; l0 q1 j-\n"
                                         "f2 b%ff;%a;\n"
                                         "f3\n"
                                         "end\n";

TEST(ReplayText, IsWrittenExactlyAndReadBackToTheSameReplay) {
    const Replay replay = sampleReplay();
    // The writer must give this exact text, byte for byte, not just something the reader accepts.
    EXPECT_EQ(writeReplay(replay), kSampleText);
    const ReplayReading reading = readReplay(kSampleText);
    // The test stops here, with the reader's error, if reading failed, because the next line
    // dereferences the result.
    ASSERT_TRUE(reading.replay) << reading.error;
    EXPECT_TRUE(*reading.replay == replay);
    // Writing the replay that was read back must give the same text again, so a round trip changes
    // nothing.
    EXPECT_EQ(writeReplay(*reading.replay), kSampleText);
    // In memory the answers take no more than their frame lines in the file.
    const std::size_t frameLines = kSampleText.size() - kSampleText.find("f0 ");
    EXPECT_LE(reading.replay->answerBytes(), frameLines);
}

// The scale and the colour aid are the display's: a replay neither keeps them nor sets them
// when its run starts, in either direction.
TEST(ReplayText, TheDisplaysScaleAndColourAidAreNoPartOfTheRunStart) {
    Replay sharp = sampleReplay();
    sharp.head.start.settings.sharpscale = true;
    sharp.head.start.settings.colourAid = true;
    // Changing only the two display settings leaves both the text and the RunStart comparison
    // unchanged, so neither one sees them.
    EXPECT_EQ(writeReplay(sharp), kSampleText);
    EXPECT_TRUE(sharp.head.start == sampleReplay().head.start);
    for (const bool watcher : {true, false}) {
        SCOPED_TRACE(watcher);
        GameState state;
        state.settings.sharpscale = watcher;
        state.settings.colourAid = watcher;
        // Whatever the watcher had, applyRunStart leaves the scale and colour aid alone. It still
        // applies showfps from the replay.
        applyRunStart(sharp.head.start, state);
        EXPECT_EQ(state.settings.sharpscale, watcher);
        EXPECT_EQ(state.settings.colourAid, watcher);
        EXPECT_TRUE(state.settings.showfps);
    }
}

TEST(ReplayText, KeyAnswersAreJoinedIntoRunsThatServeTheSameAnswersInOrder) {
    struct Case {
        // The pairs are (key, state) in the order the game asks for them. The line is the frame
        // line the writer must produce.
        std::vector<std::pair<int, std::int16_t>> asks;
        std::string line;
    };
    // The cases show the run rules. "*n" means one key asked n times in a row. "a-b" means
    // consecutive keys asked once each, and "a-b*n" means each key in the range asked n times
    // before the next one. A repeat that breaks the pattern, as in 1,2,2, starts a new run.
    // Falling keys like 3,3,2,2 are not joined into a range, and any change of state ends a run.
    const std::vector<Case> cases = {
        {{{27, 0}, {27, 0}, {27, 0}}, "f0 k27*3=0"},
        {{{1, 0}, {2, 0}, {3, 0}}, "f0 k1-3=0"},
        {{{0, 0}, {0, 0}, {1, 0}}, "f0 k0*2=0 k1=0"},
        {{{0, 0}, {0, 0}, {1, 0}, {1, 0}, {2, 0}}, "f0 k0-1*2=0 k2=0"},
        {{{1, 0}, {2, 0}, {2, 0}}, "f0 k1-2=0 k2=0"},
        {{{3, 0}, {3, 0}, {2, 0}, {2, 0}}, "f0 k3*2=0 k2*2=0"},
        {{{5, -32767}, {6, 0}, {7, 1}, {7, 0}}, "f0 k5=-32767 k6=0 k7=1 k7=0"},
        {{{8, 0}, {9, -32768}, {10, 0}}, "f0 k8=0 k9=-32768 k10=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Replay replay;
        for (const auto& [key, state] : c.asks) {
            replay.addKey(key, state);
        }
        const std::string text = writeReplay(replay);
        // The expected line is searched with a newline on both sides, so a longer line that merely
        // begins with it does not pass.
        EXPECT_NE(text.find("\n" + c.line + "\n"), std::string::npos) << text;

        const ReplayReading reading = readReplay(text);
        ASSERT_TRUE(reading.replay) << reading.error;
        // The platform answers from the replay that was read. Asking in the same order must give
        // back each recorded state. finish is then expected to succeed, and divergence says why
        // when it does not.
        ReplayPlatform platform(*reading.replay);
        for (const auto& [key, state] : c.asks) {
            EXPECT_EQ(platform.keyState(key), state) << "key " << key;
        }
        EXPECT_TRUE(platform.finish()) << platform.divergence();
    }
}

// Only the first occurrence is replaced. If the pattern is missing, the test records a failure and
// returns the text unchanged, so a stale pattern cannot hide behind a case that passes by
// accident.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The search resumes after the inserted text. For "\n" to "\r\n", the next search starts two bytes
// past the match, beyond the new "\n", so the same newline is never replaced again.
std::string replacedAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(ReplayText, ADamagedTextIsRefusedWithOneLineThatSaysWhy) {
    const std::string good(kSampleText);
    struct Case {
        const char* name;
        std::function<std::string()> text;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"empty", [] { return std::string(); }, "kein Replay"},
        {"another format", [&] { return "x" + good; }, "kein Replay"},
        {"a later version", [&] { return replaced(good, "replay 1", "replay 2"); },
         "Replay-Format 2 ist unbekannt"},
        {"a head line missing", [&] { return replaced(good, "version 0.1\n", ""); },
         "Zeile 4: erwartet war „version …“"},
        {"an outcome that is none", [&] { return replaced(good, "won", "lost"); },
         "Kopf des Replays hält einen Wert"},
        {"a run start with a paused of 2", [&] { return replaced(good, "paused=1", "paused=2"); },
         "Laufbeginn im Replay hält einen Wert"},
        {"a console with five lines",
         [&] { return replaced(good, "console -35 : ", "console -35 "); },
         "Laufbeginn im Replay hält einen Wert"},
        {"a seed beyond 32 bits", [&] { return replaced(good, "4000000000", "4294967296"); },
         "Kopf des Replays hält einen Wert"},
        {"a short hash", [&] { return replaced(good, "0123456789abcdef", "123456789abcdef"); },
         "Kopf des Replays hält einen Wert"},
        {"frames out of order", [&] { return replaced(good, "f2 ", "f3 "); },
         "Zeile 19: erwartet war Bild f2"},
        {"an unknown answer", [&] { return replaced(good, " m-3,7", " x5"); },
         "Zeile 17: die Antwort „x5“ ist nicht lesbar"},
        {"a key beyond the table", [&] { return replaced(good, "k0-255*2", "k0-256*2"); },
         "ist nicht lesbar"},
        {"a key state beyond 16 bits", [&] { return replaced(good, "*2=0", "*2=32768"); },
         "ist nicht lesbar"},
        {"a broken escape", [&] { return replaced(good, "ta%e4;", "ta%e4"); }, "ist nicht lesbar"},
        {"a space twice", [&] { return replaced(good, " l0", "  l0"); }, "ist nicht lesbar"},
        {"a carriage return", [&] { return replaced(good, "f3\n", "f3\r\n"); },
         "Zeile 20: die Zeilen enden mit CR LF"},
        {"lines that end with CR LF", [&] { return replacedAll(good, "\n", "\r\n"); },
         "Zeile 1: die Zeilen enden mit CR LF"},
        {"a runner that is no number", [&] { return replaced(good, "-0.1 2.5", "nan inf"); },
         "Laufbeginn im Replay hält einen Wert"},
        {"a runner beyond float", [&] { return replaced(good, "-0.1 2.5", "-0.1 -inf"); },
         "Laufbeginn im Replay hält einen Wert"},
        // Hex digits are lower case, as they are written: one way to write each number.
        {"an upper-case hash",
         [&] { return replaced(good, "0123456789abcdef", "0123456789ABCDEF"); },
         "Kopf des Replays hält einen Wert"},
        {"an upper-case escape", [&] { return replaced(good, "ta%e4;", "ta%E4;"); },
         "die Antwort „ta%E4;%20;%25;%d;“ ist nicht lesbar"},
        // What the file holds is quoted with its control characters escaped.
        {"a token with terminal controls",
         [&] { return replaced(good, " m-3,7", " x\x1b]0;PWNED\x07\x1b[2J"); },
         "die Antwort „x\\x1b]0;PWNED\\x07\\x1b[2J“ ist nicht lesbar"},
        {"a token with a NUL byte",
         [&] { return replaced(good, " m-3,7", std::string(" x\0\xff", 4)); },
         "die Antwort „x\\x00\\xff“ ist nicht lesbar"},
        {"a format with terminal controls",
         [&] { return replaced(good, "replay 1", "replay 1\x1b[2J"); },
         "Replay-Format 1\\x1b[2J ist unbekannt"},
        {"more frames than the head says", [&] { return replaced(good, "frames 4", "frames 3"); },
         "Zeile 20: mehr Bilder als die 3 des Kopfes"},
        {"fewer frames than the head says", [&] { return replaced(good, "frames 4", "frames 5"); },
         "der Kopf nennt 5 Bilder, die Datei hat 4"},
        {"cut off inside a line", [&] { return good.substr(0, good.find("f2 b") + 4); },
         "Zeile 19: die Datei bricht ab (kein Zeilenende)"},
        {"cut off before the end line", [&] { return replaced(good, "end\n", ""); },
         "die Datei bricht nach 4 Bildern ab"},
        {"text after the end", [&] { return good + "f4\n"; }, "Text nach der Zeile „end“"},
        {"an overlong line",
         [&] {
             // This line would also hold doubled spaces, yet the expected error is about its
             // length. The length of a line is judged before its tokens.
             return replaced(good, "f3\n", "f3" + std::string(kReplayMaxLineBytes, ' ') + "\n");
         },
         "Zeile 20: länger, als eine Zeile eines Replays sein kann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its text only when it runs, from the unchanged good text.
        const ReplayReading reading = readReplay(c.text());
        EXPECT_FALSE(reading.replay);
        EXPECT_NE(reading.error.find(c.error), std::string::npos) << reading.error;
        // Bytes below 0x20 and 0x7f are refused anywhere in the message, while bytes from 0x80
        // upwards pass. That lets the UTF-8 quotes and umlauts of the messages through.
        for (const unsigned char byte : reading.error) {
            EXPECT_TRUE(byte >= 0x20 && byte != 0x7f) << "a control byte in " << reading.error;
        }
    }
}

TEST(ReplayFile, IsSavedAndLoadedAndAFileTooLargeIsNotRead) {
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / "tarvel_replay_file_test";
    // A folder left behind by an earlier run is removed first, so each run starts empty.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "run.tvr").string();

    std::string error;
    ASSERT_TRUE(saveReplayFile(sampleReplay(), path, error)) << error;
    const ReplayReading loaded = loadReplayFile(path);
    ASSERT_TRUE(loaded.replay) << loaded.error;
    EXPECT_TRUE(*loaded.replay == sampleReplay());

    // A folder that is not there: the reason is told.
    const std::string nowhere = (folder / "none" / "run.tvr").string();
    EXPECT_FALSE(saveReplayFile(sampleReplay(), nowhere, error));
    // The message names the path with ".part" added, the file the save fails to write.
    EXPECT_EQ(error, nowhere + ".part: lässt sich nicht schreiben: den Ordner gibt es nicht");

    const ReplayReading missing = loadReplayFile((folder / "none.tvr").string());
    EXPECT_FALSE(missing.replay);
    // Only the file name and the separator are checked here. The reason that follows is not fixed
    // by this test.
    EXPECT_NE(missing.error.find("none.tvr: "), std::string::npos) << missing.error;

    // A sparse file: its size is refused before anything is read.
    const std::string huge = (folder / "huge.tvr").string();
    std::ofstream(huge) << kSampleText;
    // The file is made one byte larger than kReplayMaxFileBytes.
    std::filesystem::resize_file(huge, kReplayMaxFileBytes + 1);
    const ReplayReading large = loadReplayFile(huge);
    EXPECT_FALSE(large.replay);
    EXPECT_NE(large.error.find("größer, als ein Replay sein kann"), std::string::npos)
        << large.error;

    // Neither a folder nor a FIFO is read; the FIFO, with no writer, does not hold the reader.
    const std::string fifo = (folder / "fifo.tvr").string();
    // The test asserts here, because the loop below depends on the FIFO existing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading with no writer blocks under POSIX. A loader that opened it before
    // checking its type would hang this test.
    for (const auto& [file, error] : {std::pair{folder.string(), "ein Ordner, kein Replay"},
                                      std::pair{fifo, "keine gewöhnliche Datei"}}) {
        const ReplayReading refused = loadReplayFile(file);
        EXPECT_FALSE(refused.replay);
        // The whole message must match: the path, ": " and the reason.
        EXPECT_EQ(refused.error, file + ": " + error);
    }
    std::filesystem::remove_all(folder);
}

// A file's name reaches the terminal with its control characters escaped, as the names a
// replay holds do.
TEST(ReplayFile, APathIsToldWithItsControlCharactersEscaped) {
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / "tarvel_replay_path_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string name = "new\nline\x1b[2J.tvr";
    const std::string shown = "new\\x0aline\\x1b[2J.tvr";
    // The file exists but holds no replay, so loading it fails on its content rather than on the
    // path.
    std::ofstream(folder / name) << "not a replay\n";
    std::string saveError;
    EXPECT_FALSE(saveReplayFile(sampleReplay(), (folder / "none" / name).string(), saveError));
    // A content error, a missing file and a failed save must each show the name escaped. The
    // newline is shown as \x0a, with two lower-case hex digits, unlike the %a; used inside the
    // replay text.
    for (const std::string& error :
         {loadReplayFile((folder / name).string()).error,
          loadReplayFile((folder / ("missing " + name)).string()).error, saveError}) {
        EXPECT_NE(error.find(shown), std::string::npos) << error;
        for (const unsigned char byte : error) {
            EXPECT_TRUE(byte >= 0x20 && byte != 0x7f) << "a control byte in " << error;
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(LevelContentHash, IsFnv1aOverLanesGravAndBgImgAndSeesEveryChange) {
    LevelRecord level;
    // FNV-1a over 37 zero bytes: eight lane lengths, Grav's bits and BgImg.
    EXPECT_EQ(levelContentHash(level), 0x26de9286e55e50cfULL);
    // Both lanes are set so that moving the 'r' from lane 1 to lane 2 keeps the tiles in the same
    // order but changes two lane lengths. The hash tells these apart only because the lengths are
    // part of what it covers.
    level.lines[0] = "..";
    level.lines[1] = "=r";
    level.grav = 0.05f;
    level.bgimg = 2;
    EXPECT_EQ(levelContentHash(level), 0xb7abf70ee5c391c2ULL);

    const std::vector<std::pair<const char*, std::function<void(LevelRecord&)>>> changes = {
        {"a tile", [](LevelRecord& l) { l.lines[1][1] = '='; }},
        {"lane 7", [](LevelRecord& l) { l.lines[7] = "="; }},
        {"a tile moved to the next lane",
         [](LevelRecord& l) {
             l.lines[1] = "=";
             l.lines[2] = "r";
         }},
        {"Grav by one step", [](LevelRecord& l) { l.grav = std::nextafter(l.grav, 1.0f); }},
        {"BgImg", [](LevelRecord& l) { l.bgimg = 1; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Each change is made on a copy, so every change is compared with the same unchanged
        // level.
        LevelRecord changed = level;
        change(changed);
        EXPECT_NE(levelContentHash(changed), levelContentHash(level));
    }
}

} // namespace
} // namespace tarvel
