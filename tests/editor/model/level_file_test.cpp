/*
 * Checks that a LevelFile made from bytes gives back exactly those bytes until its content
 * changes, and that the game loads the result as the content shows. A change rewrites the line of
 * its key that the game reads last, and keys the file lacks are appended. Opening and saving go
 * through openLevelFile and saveLevelFile on real files in a TempFolder: each refusal names the
 * file and gives a German reason, and a save keeps the file's mode and its symlinks and leaves no
 * extra file behind. Each built-in level must also round-trip through a file as a template.
 */
#include "editor/model/level_file.h"

#include "editor/model/temp_folder.h"
#include "levels/catalogue.h"
#include "levels/level.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvel::editor {
namespace {

namespace fs = std::filesystem;

// A full level with CRLF ends: name, gravity, background and all eight lanes, so nothing is
// missing and a LevelFile made from it has no notes.
constexpr std::string_view kComplete = "Nam=Probe\r\nGrav=5\r\nBgImg=2\r\nLine0=....\r\n"
                                       "Line1=....\r\nLine2=.GG.\r\nLine3=GGGG\r\nLine4=GGGG\r\n"
                                       "Line5=GGGG\r\nLine6=.GG.\r\nLine7=....\r\n";

// The record the game's loader makes of a file's bytes, as it does for a file beside it.
LevelRecord loaded(std::string_view bytes) {
    LevelRecord record;
    // A file without BgImg= therefore reads as background 1 here;
    // MissingItemsAreAddedAsTheGamePlaysThem sets played.bgimg the same way before applying its
    // file.
    record.bgimg = 1;
    applyLevelFile(record, bytes);
    return record;
}

// Compares only what decides play (lanes, gravity, background); `what` labels a failure.
void expectSameLevel(const LevelRecord& a, const LevelRecord& b, const std::string& what) {
    EXPECT_EQ(a.lines, b.lines) << what;
    EXPECT_EQ(a.grav, b.grav) << what;
    EXPECT_EQ(a.bgimg, b.bgimg) << what;
}

// Members are initialized in declaration order, so temp_ has made its folder before folder_ copies
// temp_.path.
class LevelFileFolder : public ::testing::Test {
  protected:
    fs::path write(const std::string& name, std::string_view bytes) {
        return temp_.write(name, bytes);
    }
    TempFolder temp_;
    const fs::path folder_ = temp_.path;
};

// The cases vary line ends, unknown keys, duplicates and odd numbers; none of this may change the
// bytes of an unedited file.
TEST(LevelFileTest, AnUnchangedFileIsWrittenByteForByte) {
    const std::string_view files[] = {
        kComplete,
        // LF ends, no end on the last line, unknown lines, a duplicate (the last counts).
        "Grav=7\nBgImg=1\nAuthor=someone\nLine0=..\nLine1=GG\nLine2=GG\nLine3=11\nLine4=GG\n"
        "Line5=GG\nLine6=GG\nLine7=..\nLine3=TT\n\n; a note\nLine1=OO",
        // Mixed ends, a stray CR inside a lane, numbers as the loader reads them.
        "Grav= 05.0x\r\nBgImg=300\nLine0=...\r\nLine1=G\rG\nLine2=\nLine3=ggg\nLine4=bbb\n"
        "Line5=>>>\nLine6=<<<\nLine7=rrr\r",
    };
    // notes() stays empty because each file has every lane and gravity; the second and third lack
    // Nam= and still get no note.
    for (const std::string_view bytes : files) {
        const LevelFile file = LevelFile::fromBytes(bytes, "Probe");
        EXPECT_EQ(file.bytes(), bytes);
        EXPECT_TRUE(file.notes().empty());
        // Loading both byte strings and comparing shows that reading them in changed nothing the
        // game uses.
        expectSameLevel(loaded(file.bytes()), loaded(bytes), std::string(bytes));
    }
}

TEST(LevelFileTest, ReadAsTheLoaderReads) {
    // Gravity is read like the loader: the space is skipped and the number stops at the first
    // non-number (05.5x gives 5.5); 300 as background is held at 255; only the CR of the final
    // CRLF is dropped, so "GG\r\r\n" leaves "GG\r".
    const LevelFile file = LevelFile::fromBytes("Grav= 05.5x\r\nBgImg=300\nLine3=GG\r\r\n", "x");
    // With no Nam= line, the name passed to fromBytes is used.
    EXPECT_EQ(file.content.name, "x");
    EXPECT_EQ(file.content.grav, 5.5);
    EXPECT_EQ(file.content.bgimg, 255);
    EXPECT_EQ(file.content.lanes[3], "GG\r");
}

// One edit: a label, the change made to the content, the file's bytes before it and the bytes
// expected after it.
struct ChangeCase {
    const char* what;
    void (*change)(LevelContent&);
    std::string bytes;
    std::string expected;
};

TEST(LevelFileTest, ChangesRewriteTheLineTheGameReadsLast) {
    constexpr std::string_view kLanes = "Line0=..\nLine1=\nLine2=\nLine3=GG\nLine4=\nLine5=\n"
                                        "Line6=\nLine7=\n";
    // base has Line3= twice, and the game takes the later one; so editing lane 3 must rewrite the
    // second and leave Line3=11 and the unknown X=1 untouched.
    const std::string base = "Grav=5\nLine3=11\nX=1\n" + std::string(kLanes);
    // kLanes without its final LF, so the file's last line, Line7=, has no end.
    const std::string unended(kLanes.substr(0, kLanes.size() - 1));
    // The last case's file uses CRLF, so the missing end of Line7= and the added BgImg= line both
    // get CRLF; the third case appends Nam= and BgImg= in that order.
    const ChangeCase cases[] = {
        {"a lane", [](LevelContent& c) { c.lanes[3] = "GT"; }, base,
         "Grav=5\nLine3=11\nX=1\nLine0=..\nLine1=\nLine2=\nLine3=GT\nLine4=\nLine5=\nLine6=\n"
         "Line7=\n"},
        {"gravity, written plainly", [](LevelContent& c) { c.grav = 12; }, base,
         "Grav=12\nLine3=11\nX=1\nLine0=..\nLine1=\nLine2=\nLine3=GG\nLine4=\nLine5=\nLine6=\n"
         "Line7=\n"},
        {"a name and a background the file left out are added",
         [](LevelContent& c) {
             c.name = "Neu";
             c.bgimg = 2;
         },
         base, base + "Nam=Neu\nBgImg=2\n"},
        {"an added line after a last line without its end", [](LevelContent& c) { c.bgimg = 0; },
         "Grav=5\r\n" + unended, "Grav=5\r\n" + unended + "\r\nBgImg=0\r\n"},
    };
    for (const ChangeCase& c : cases) {
        LevelFile file = LevelFile::fromBytes(c.bytes, "Probe");
        c.change(file.content);
        EXPECT_EQ(file.bytes(), c.expected) << c.what;
        // record() is what the game gets from the content: lanes and background as set, gravity
        // divided by 100 as a float (Grav=12 gives 0.12f).
        const LevelRecord record = file.record();
        EXPECT_EQ(record.lines, file.content.lanes) << c.what;
        EXPECT_EQ(record.bgimg, file.content.bgimg) << c.what;
        EXPECT_EQ(record.grav, static_cast<float>(file.content.grav / 100.0)) << c.what;
    }
}

TEST(LevelFileTest, MissingItemsAreAddedAsTheGamePlaysThem) {
    // The last built-in level, as the level selection leaves it before it applies a file.
    LevelRecord before;
    LevelLoader loader(before, "test", "/nonexistent");
    // The empty name with a folder that does not exist leaves `before` holding the last built-in
    // level; a file lacking lanes and gravity falls back on it.
    loader.loadlevel("");
    const std::string bytes = "BgImg=2\nLine0=....\nLine3=GGGG\n";
    LevelRecord played = before;
    // played is the file as the game plays it: background reset to 1, then the file applied over
    // the built-in level.
    played.bgimg = 1;
    applyLevelFile(played, bytes);

    const LevelFile file = LevelFile::fromBytes(bytes, "Probe");
    EXPECT_EQ(file.notes().size(), 7u); // six lanes and the gravity
    const std::string saved = file.bytes();
    // Missing items are appended after the untouched original bytes, never inserted among them.
    EXPECT_TRUE(saved.starts_with(bytes));
    EXPECT_NE(saved.find("\nLine7="), std::string::npos);
    // The saved file, loaded alone over background 1, must play like the short file over the last
    // built-in level, so the appended lines must carry that level's lanes and gravity.
    expectSameLevel(loaded(saved), played, saved);
}

// For each of the 26 built-in levels: opened as a template and saved, the file must load in the
// game equal to the built-in one; reopened, it must give equal content and equal bytes.
TEST(LevelFileTest, EveryBuiltinLevelAsATemplateSavesAndReadsBack) {
    const std::vector<std::string> names = templateNames();
    ASSERT_EQ(names.size(), 26u);
    const TempFolder temp;
    const fs::path& folder = temp.path;
    for (std::size_t i = 0; i < names.size(); ++i) {
        LevelRecord builtin;
        LevelLoader builtinLoader(builtin, "test", "/nonexistent");
        builtinLoader.loadlevel(names[i]);

        const auto level = openTemplate(names[i]);
        ASSERT_TRUE(level) << names[i];
        EXPECT_EQ(level->content.name, names[i]);
        // Saved under a name of its own: the game reads the file alone, over the last level.
        const std::string stem = "vorlage " + std::to_string(i);
        std::string error;
        ASSERT_TRUE(saveLevelFile(*level, folder / (stem + ".tvl"), error)) << error;
        LevelRecord record;
        LevelLoader loader(record, "test", folder);
        // The empty name first puts the last built-in level in place, as the level selection does
        // before it applies a file.
        loader.loadlevel("");
        loader.loadlevel(stem);
        expectSameLevel(record, builtin, names[i]);

        // And opened again, it is the same content and writes the same bytes.
        const auto again = openLevelFile(folder / (stem + ".tvl"), error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(again->content, level->content) << names[i];
        EXPECT_EQ(again->bytes(), level->bytes()) << names[i];
    }
    // A name that is not in the catalogue gives no template.
    EXPECT_FALSE(openTemplate("Kein Level"));
}

TEST_F(LevelFileFolder, FilesThatAreNoLevelsAreRefused) {
    const fs::path fifo = folder_ / "pipe.tvl";
    // A named pipe is not a regular file, and opening one for reading blocks until a writer
    // appears, so it has to be refused by its type.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder_ / "folder.tvl");
    // std::string(ptr, 12) keeps the NUL and the bytes after it, which a plain literal would cut
    // off; the large file is 6 bytes over kMaxLevelFileBytes; the text file has no Line0= line.
    const struct {
        fs::path file;
        const char* says;
    } cases[] = {
        {write("binary.tvl", std::string("Line0=..\n\0\x01\x02", 12)), "Binärdaten"},
        {write("large.tvl", "Line0=" + std::string(kMaxLevelFileBytes, '.')), "größer als 4 MiB"},
        {write("text.tvl", "just some words\n"), "keine Zeile „Line0=“"},
        {fifo, "keine gewöhnliche Datei"},
        {folder_ / "folder.tvl", "ist ein Ordner"},
        {folder_ / "missing.tvl", "gibt es nicht"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(openLevelFile(c.file, error)) << c.file;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.file << ": " << error;
        // Every refusal also names the file it refers to.
        EXPECT_NE(error.find(c.file.filename().string()), std::string::npos) << error;
    }
    if (::geteuid() != 0) { // root reads anything
        const fs::path locked = write("locked.tvl", kComplete);
        // With no permission bits left, a non-root owner cannot open the file for reading.
        fs::permissions(locked, fs::perms::none);
        std::string error;
        EXPECT_FALSE(openLevelFile(locked, error));
        EXPECT_NE(error.find("keine Berechtigung"), std::string::npos) << error;
    }
}

TEST_F(LevelFileFolder, SaveIsAtomicAndKeepsTheFilesMode) {
    const fs::path file = write("probe.tvl", kComplete);
    // Mode 0600 is not what a new file usually gets, so the save has to carry it over.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    std::string error;
    auto level = openLevelFile(file, error);
    ASSERT_TRUE(level) << error;
    level->content.lanes[3] = "TTTT";
    ASSERT_TRUE(saveLevelFile(*level, file, error)) << error;
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // Exactly one entry in the folder: no temporary is left after the save.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    EXPECT_EQ(loaded(openLevelFile(file, error)->bytes()).lines[3], "TTTT");
    // A folder in the way of the file: refused, with the reason.
    fs::create_directory(folder_ / "taken.tvl");
    fs::create_directory(folder_ / "taken.tvl" / "inside");
    EXPECT_FALSE(saveLevelFile(*level, folder_ / "taken.tvl", error));
    EXPECT_NE(error.find("kann nicht gespeichert werden"), std::string::npos) << error;
}

// A file just under the size limit that lacks lines grows past it when they are added: the save
// is refused, since the file could not be opened again, and the file stays as it was.
TEST_F(LevelFileFolder, ASaveThatCouldNotBeReadBackIsRefused) {
    // The note makes the file kMaxLevelFileBytes − 57 bytes and the two lanes bring it to the
    // limit − 35; the six missing lanes and the gravity appended on writing push it past the
    // limit.
    const std::string note = "Notiz=" + std::string(kMaxLevelFileBytes - 64, 'x') + "\n";
    const std::string bytes = note + "Line0=....\nLine3=GGGG\n";
    ASSERT_LE(bytes.size(), kMaxLevelFileBytes);
    const fs::path file = write("gross.tvl", bytes);
    std::string error;
    const auto level = openLevelFile(file, error);
    ASSERT_TRUE(level) << error;
    ASSERT_GT(level->bytes().size(), kMaxLevelFileBytes);
    // Refused both over the file itself and under a new name: the first must keep the file's size
    // and the second must create nothing.
    for (const fs::path& to : {file, folder_ / "kopie.tvl"}) {
        error.clear();
        EXPECT_FALSE(saveLevelFile(*level, to, error)) << to;
        EXPECT_NE(error.find("größer als 4 MiB"), std::string::npos) << error;
    }
    EXPECT_EQ(fs::file_size(file), bytes.size());
    EXPECT_FALSE(fs::exists(folder_ / "kopie.tvl"));
    // Without the note the same level saves and opens again.
    auto shorter = LevelFile::fromBytes("Line0=....\nLine3=GGGG\n", "gross");
    ASSERT_TRUE(saveLevelFile(shorter, file, error)) << error;
    EXPECT_TRUE(openLevelFile(file, error)) << error;
}

// The reasons the system gives are English: a German message names them in its own words.
TEST_F(LevelFileFolder, ARefusedSaveSaysWhyInGerman) {
    const fs::path plain = write("plain.tvl", kComplete);
    // A link that names itself: resolving it loops (ELOOP).
    fs::create_symlink("kreis.tvl", folder_ / "kreis.tvl");
    const LevelFile level = LevelFile::fromBytes(kComplete, "probe");
    // ENOTDIR from a regular file used as a folder, ENAMETOOLONG from a 304-byte name, ELOOP from
    // the self-link.
    const struct {
        fs::path file;
        int code;
        const char* says;
    } cases[] = {
        {plain / "inside.tvl", ENOTDIR, "kein Ordner"},
        {folder_ / (std::string(300, 'n') + ".tvl"), ENAMETOOLONG, "Name ist zu lang"},
        {folder_ / "kreis.tvl", ELOOP, "symbolische Verweise"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(saveLevelFile(level, c.file, error)) << c.file;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // strerror gives the system's text for the code, which must not appear in the message.
        EXPECT_EQ(error.find(std::strerror(c.code)), std::string::npos) << error;
    }
}

TEST_F(LevelFileFolder, SaveThroughALinkWritesItsTargetAndKeepsTheLink) {
    const fs::path target = write("real.tvl", kComplete);
    fs::create_directory(folder_ / "sub");
    const fs::path link = folder_ / "sub" / "link.tvl";
    // The target is relative, so it is resolved from the link's folder `sub`: ../real.tvl is the
    // file in folder_.
    fs::create_symlink("../real.tvl", link);
    std::string error;
    auto level = openLevelFile(link, error);
    ASSERT_TRUE(level) << error;
    level->content.lanes[2] = "GGG";
    ASSERT_TRUE(saveLevelFile(*level, link, error)) << error;
    // The link stays a link with the same target text, so the save wrote the target instead of
    // replacing the link.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "../real.tvl");
    EXPECT_EQ(loaded(openLevelFile(target, error)->bytes()).lines[2], "GGG");
    // A link to nowhere yet: the save makes the file it names.
    const fs::path dangling = folder_ / "dangling.tvl";
    fs::create_symlink("made.tvl", dangling);
    ASSERT_TRUE(saveLevelFile(*level, dangling, error)) << error;
    EXPECT_TRUE(fs::is_symlink(dangling));
    // The file is made at the link's target, beside the link.
    EXPECT_TRUE(fs::is_regular_file(folder_ / "made.tvl"));
    // Links in a circle: refused with the reason, nothing written.
    fs::create_symlink("round.tvl", folder_ / "round.tvl");
    EXPECT_FALSE(saveLevelFile(*level, folder_ / "round.tvl", error));
    EXPECT_NE(error.find("kann nicht gespeichert werden"), std::string::npos) << error;
    // The looping link is left as it was.
    EXPECT_TRUE(fs::is_symlink(folder_ / "round.tvl"));
}

// The id of a process that has ended: a child that exits at once, waited for.
long endedProcess() {
    // The child ends at once with _exit, which skips the parent's exit handlers; waitpid reaps it
    // before its id is returned.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(LevelFileFolder, ASaveRemovesWhatKilledSavesLeftInItsFolder) {
    const fs::path file = write("probe.tvl", kComplete);
    const std::string dead = std::to_string(endedProcess());
    // The test's parent process runs for the whole test, so its id stands for a save still in
    // progress.
    const std::string alive = std::to_string(::getppid());
    struct Case {
        std::string name;
        bool kept;
    };
    // In these cases a regular file named after a level plus .tvl.tmp- and the id of an ended
    // process is removed; a live process's id, another extension, a non-numeric or empty suffix
    // and .bak are kept.
    const std::vector<Case> cases = {
        {"probe.tvl.tmp-" + dead, false},
        {"other.tvl.tmp-" + dead, false},
        // Another editor saving now.
        {"probe.tvl.tmp-" + alive, true},
        // Not a level's save: none of the editor's business.
        {"notes.txt.tmp-" + dead, true},
        {"probe.tvl.tmp-12ab", true},
        {"probe.tvl.tmp-", true},
        {"probe.tvl.bak", true},
    };
    for (const Case& c : cases) {
        write(c.name, "Line1=GG\r\n");
    }
    // A link and a folder of a temporary's name are not what a save leaves.
    fs::create_symlink("probe.tvl", folder_ / ("link.tvl.tmp-" + dead));
    fs::create_directory(folder_ / ("folder.tvl.tmp-" + dead));
    std::string error;
    auto level = openLevelFile(file, error);
    ASSERT_TRUE(level) << error;
    level->content.lanes[3] = "TTTT";
    // Saving probe.tvl also clears leftovers of other levels in the same folder.
    ASSERT_TRUE(saveLevelFile(*level, file, error)) << error;
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(folder_ / c.name), c.kept) << c.name;
    }
    EXPECT_TRUE(fs::is_symlink(folder_ / ("link.tvl.tmp-" + dead)));
    EXPECT_TRUE(fs::is_directory(folder_ / ("folder.tvl.tmp-" + dead)));
    EXPECT_TRUE(fs::is_regular_file(file));
}

// Spaces and punctuation are kept, a slash and a leading dot become underscores, an empty name
// becomes Level, and .tvl is added.
TEST(LevelFileTest, FileNamesAndTheDefaultFolder) {
    EXPECT_EQ(suggestedFileName("Vorsicht Falle!"), "Vorsicht Falle!.tvl");
    EXPECT_EQ(suggestedFileName("a/b"), "a_b.tvl");
    EXPECT_EQ(suggestedFileName(".hidden"), "_hidden.tvl");
    EXPECT_EQ(suggestedFileName(""), "Level.tvl");
    EXPECT_EQ(defaultLevelFolder().filename(), "levels");
}

} // namespace
} // namespace tarvel::editor
