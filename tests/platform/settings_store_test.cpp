/*
 * Tests the settings store, which keeps sections of text keys and values in a JSON file at
 * settings.json inside a folder named after the application under a config home. Each test gets a
 * fresh TempFolder as home, so the file and folder start out absent and appear only on the first
 * successful write. The tests cover several cases: write order, values that are absent or blank,
 * unreadable files that read as empty and are moved aside to numbered .bad files on the next
 * write, and size and nesting limits. They also cover temporary files left by earlier saves,
 * settings files that are symlinks, JSON the store does not understand, writes that fail without
 * touching the old file, and how the file's location is derived from names and the environment.
 */
#include "platform/settings_store.h"
#include "platform/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>

namespace tarvel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Only the folder's direct children, sorted, so that ElementsAre comparisons do not depend on the
// order the file system lists them in.
std::vector<std::string> folderContents(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The store points at home/Tarvel/settings.json; folder() is where that file, its .bad copies and
// any temporary files live.
class SettingsStoreTest : public ::testing::Test {
  protected:
    TempFolder home;
    SettingsStore store{home.path(), "Tarvel"};
    std::filesystem::path folder() const { return home.path() / "Tarvel"; }
};

// A get without a default gives an empty text, and deleting a section that was never written
// reports success, yet neither touches the disk.
TEST_F(SettingsStoreTest, NothingStoredGivesDefaultsAndCreatesNothing) {
    EXPECT_EQ(store.file(), home.path() / "Tarvel" / "settings.json");
    EXPECT_EQ(store.get("DisplayMode", "Default", "640x480, 16 Bit"), "640x480, 16 Bit");
    EXPECT_EQ(store.get("DisplayMode", "Default"), "");
    EXPECT_THAT(store.entries("DisplayMode"), IsEmpty());
    EXPECT_TRUE(store.deleteSection("DisplayMode"));
    EXPECT_FALSE(std::filesystem::exists(folder()));
}

// Keys keep the order of their first write within their section, even with a write to another
// section in between, and a key made of one space is an ordinary key.
TEST_F(SettingsStoreTest, KeepsFirstWriteOrderAndTheBlankKey) {
    ASSERT_TRUE(store.set("DisplayMode", "mode3", "640x480, 16 Bit"));
    ASSERT_TRUE(store.set("DisplayMode", " ", "Erlaubte Grafikmodi"));
    ASSERT_TRUE(store.set("DisplayMode", "Default", "800x600, 32 Bit"));
    ASSERT_TRUE(store.set("Other", "x", "1"));
    ASSERT_TRUE(store.set("DisplayMode", "mode1", "1024x768, 32 Bit"));
    // Rewriting a value keeps its place.
    ASSERT_TRUE(store.set("DisplayMode", "mode3", "640x480, 32 Bit"));

    EXPECT_EQ(store.get("DisplayMode", " "), "Erlaubte Grafikmodi");
    EXPECT_THAT(store.entries("DisplayMode"),
                ElementsAre(Pair("mode3", "640x480, 32 Bit"), Pair(" ", "Erlaubte Grafikmodi"),
                            Pair("Default", "800x600, 32 Bit"), Pair("mode1", "1024x768, 32 Bit")));

    // A second store on the same file sees all of it, and the first sees its writes.
    SettingsStore other(home.path(), "Tarvel");
    EXPECT_EQ(other.entries("DisplayMode"), store.entries("DisplayMode"));
    ASSERT_TRUE(other.set("DisplayMode", "Default", ""));
    EXPECT_EQ(store.get("DisplayMode", "Default", "unset"), "");
    EXPECT_EQ(store.get("Other", "x"), "1");
}

// The order in which the display-mode list is refreshed: blank the default, drop the section,
// write the new list. After the drop the old Default is absent, not blank, and other sections are
// untouched.
TEST_F(SettingsStoreTest, RefreshSequenceLeavesOnlyTheNewList) {
    ASSERT_TRUE(store.set("DisplayMode", "Default", "640x480, 16 Bit"));
    ASSERT_TRUE(store.set("DisplayMode", "mode7", "old"));
    ASSERT_TRUE(store.set("Keep", "k", "v"));

    ASSERT_TRUE(store.set("DisplayMode", "Default", ""));
    ASSERT_TRUE(store.deleteSection("DisplayMode"));
    EXPECT_THAT(store.entries("DisplayMode"), IsEmpty());
    ASSERT_TRUE(store.set("DisplayMode", " ", "Erlaubte Grafikmodi"));
    ASSERT_TRUE(store.set("DisplayMode", "mode3", "640x480, 16 Bit"));

    EXPECT_THAT(store.entries("DisplayMode"),
                ElementsAre(Pair(" ", "Erlaubte Grafikmodi"), Pair("mode3", "640x480, 16 Bit")));
    EXPECT_EQ(store.get("DisplayMode", "Default", "absent"), "absent");
    EXPECT_EQ(store.get("Keep", "k"), "v");
}

TEST_F(SettingsStoreTest, WritesLeaveNoStrayFilesAndCreateMissingFolders) {
    // The parent folders "not/yet" do not exist yet; set must create the whole chain.
    SettingsStore deep(home.path() / "not" / "yet", "WEXA2003");
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(deep.set("Settings", "MusicPath", "/music/" + std::to_string(i)));
    }
    EXPECT_EQ(deep.get("Settings", "MusicPath"), "/music/4");
    // Five saves leave only settings.json: no temporary file or backup stays behind.
    EXPECT_THAT(folderContents(home.path() / "not" / "yet" / "WEXA2003"),
                ElementsAre("settings.json"));
    // The file is plain JSON that other tools can read.
    auto json = nlohmann::json::parse(readFile(deep.file()));
    EXPECT_EQ(json["Settings"]["MusicPath"], "/music/4");
}

struct BadFileCase {
    std::string name;
    std::string contents;
};

// gtest prints parameters in failure messages through PrintTo; printing the name keeps the binary
// contents out of them.
void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

class BadSettingsFile : public SettingsStoreTest,
                        public ::testing::WithParamInterface<BadFileCase> {};

// An unreadable file reads as empty, and neither get, entries nor deleteSection moves it. The
// first successful set moves its exact bytes to settings.json.bad and writes a new file holding
// only the new entry.
TEST_P(BadSettingsFile, ReadsAsEmptyAndIsKeptAsideOnTheNextWrite) {
    std::filesystem::create_directories(folder());
    writeFile(store.file(), GetParam().contents);

    EXPECT_EQ(store.get("DisplayMode", "Default", "none"), "none");
    EXPECT_THAT(store.entries("DisplayMode"), IsEmpty());
    EXPECT_TRUE(store.deleteSection("DisplayMode"));
    // Reading and deleting nothing leave the file where it is.
    EXPECT_THAT(folderContents(folder()), ElementsAre("settings.json"));

    ASSERT_TRUE(store.set("DisplayMode", "Default", "640x480, 16 Bit"));
    EXPECT_THAT(store.entries("DisplayMode"), ElementsAre(Pair("Default", "640x480, 16 Bit")));
    EXPECT_THAT(folderContents(folder()), ElementsAre("settings.json", "settings.json.bad"));
    EXPECT_EQ(readFile(folder() / "settings.json.bad"), GetParam().contents);
}

// The cases are a file cut off mid-key, an empty file, a top-level array or string instead of an
// object, invalid UTF-8 inside a string, and raw bytes. The size 3 keeps the leading NUL in the
// last one, and the lambda turns each name into the test's name.
INSTANTIATE_TEST_SUITE_P(Table, BadSettingsFile,
                         ::testing::Values(BadFileCase{"Truncated", R"({"DisplayMode": {"Def)"},
                                           BadFileCase{"Empty", ""},
                                           BadFileCase{"Array", R"([{"DisplayMode": {}}])"},
                                           BadFileCase{"String", R"("DisplayMode")"},
                                           BadFileCase{"NotUtf8", "{\"A\": {\"k\": \"\xff\"}}"},
                                           BadFileCase{"Binary", std::string("\0\x01\x02", 3)}),
                         [](const auto& info) { return info.param.name; });

// What lies at settings.json, and whether it is read. A file that is not read is kept aside as
// it was (same kind, same bytes) when the next write replaces it with a plain settings file.
struct OddFileCase {
    std::string name;
    // Puts it in place; gives the bytes written when it is a regular file.
    std::function<std::string(const std::filesystem::path& file)> make;
    // Whether the store accepts it and returns "v" for S/k; keptAs is the file type expected at
    // settings.json.bad when it is refused.
    bool read;
    std::filesystem::file_type keptAs = std::filesystem::file_type::regular;
};

void PrintTo(const OddFileCase& c, std::ostream* out) {
    *out << c.name;
}

// Settings holding "S"/"k" = "v" and one more entry, nested `depth` levels deep in all.
std::string nestedSettings(int depth) {
    // The outer object is one level and each array one more, so depth 3 gives two arrays: {"S":
    // {"k": "v"}, "deep": [[]]}. The object holding "k" sits at level two, below any limit the
    // cases test.
    const int arrays = depth - 1;
    return R"({"S": {"k": "v"}, "deep": )" + std::string(arrays, '[') + std::string(arrays, ']') +
           "}";
}

// Settings holding "S"/"k" = "v", padded to exactly `size` bytes.
std::string settingsOfSize(std::size_t size) {
    const std::string head = R"({"S": {"k": "v", "pad": ")";
    const std::string tail = R"("}})";
    // The padding fills what head and tail leave, so settingsOfSize(100) is exactly 100 bytes; (1
    // << 20) + 1 is one byte over 1 MiB.
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

std::function<std::string(const std::filesystem::path&)> writing(std::string bytes) {
    // The bytes are captured by value so the function still holds them when the test runs, and
    // returned so they can be compared with the .bad copy.
    return [bytes](const std::filesystem::path& file) {
        writeFile(file, bytes);
        return bytes;
    };
}

class OddSettingsFile : public SettingsStoreTest,
                        public ::testing::WithParamInterface<OddFileCase> {};

TEST_P(OddSettingsFile, IsReadOnlyWhenItIsASaneRegularFile) {
    namespace fs = std::filesystem;
    const OddFileCase& c = GetParam();
    fs::create_directories(folder());
    // make creates whatever stands at the settings path before the store first touches it.
    const std::string bytes = c.make(store.file());
    const std::string expected = c.read ? "v" : "default";

    EXPECT_EQ(store.get("S", "k", "default"), expected);
    // A write that fails moves nothing.
    EXPECT_FALSE(store.set("S", "k", "\xff"));
    EXPECT_THAT(folderContents(folder()), ElementsAre("settings.json"));

    ASSERT_TRUE(store.set("S", "new", "n"));
    EXPECT_EQ(store.get("S", "new"), "n");
    EXPECT_EQ(store.get("S", "k", "default"), expected);
    // symlink_status looks at the path itself, so a link that was replaced must now be a plain
    // file, not a link to one.
    EXPECT_EQ(fs::symlink_status(store.file()).type(), fs::file_type::regular);
    if (c.read) {
        EXPECT_THAT(folderContents(folder()), ElementsAre("settings.json"));
        return;
    }
    // The refused file does not come back into the new one.
    EXPECT_LT(fs::file_size(store.file()), 100u);
    EXPECT_THAT(folderContents(folder()), ElementsAre("settings.json", "settings.json.bad"));
    const fs::path bad = folder() / "settings.json.bad";
    EXPECT_EQ(fs::symlink_status(bad).type(), c.keptAs);
    if (c.keptAs == fs::file_type::regular) {
        EXPECT_EQ(readFile(bad), bytes);
    }
}

// The cases show that nesting is accepted up to 32 levels and refused from 33, even at 50000
// levels, and that brackets inside strings do not count toward the depth. Files over 1 MiB are
// refused, as are a fifo and a link to a device, and each refused one is moved aside as the same
// kind of file system entry.
INSTANTIATE_TEST_SUITE_P(
    Table, OddSettingsFile,
    ::testing::Values(
        OddFileCase{"Depth32", writing(nestedSettings(32)), true},
        OddFileCase{"Depth33", writing(nestedSettings(33)), false},
        OddFileCase{"Depth50000", writing(nestedSettings(50000)), false},
        OddFileCase{
            "BracketsInTextsDoNotNest",
            writing(R"({"S": {"k": "v", "t": "[[[[[[[[[[\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[["}})"),
            true},
        OddFileCase{"OverOneMiB", writing(settingsOfSize((1 << 20) + 1)), false},
        OddFileCase{"Fifo",
                    [](const std::filesystem::path& file) {
                        // A named pipe: the path exists but is not a regular file, so make returns
                        // no bytes to compare.
                        EXPECT_EQ(::mkfifo(file.c_str(), 0644), 0);
                        return std::string();
                    },
                    false, std::filesystem::file_type::fifo},
        OddFileCase{"LinkToDevZero",
                    [](const std::filesystem::path& file) {
                        std::filesystem::create_symlink("/dev/zero", file);
                        return std::string();
                    },
                    false, std::filesystem::file_type::symlink}),
    [](const auto& info) { return info.param.name; });

// A 1 MiB file is read in full, but any write that would make it larger fails and leaves the file
// byte for byte. Blanking the padding frees room for the next entry.
TEST_F(SettingsStoreTest, AFileOfExactlyOneMiBIsReadAndNoWriteGoesPastIt) {
    std::filesystem::create_directories(folder());
    const std::string full = settingsOfSize(1 << 20);
    writeFile(store.file(), full);
    EXPECT_EQ(store.get("S", "k"), "v");

    // The store would not read back what it wrote.
    EXPECT_FALSE(store.set("S", "new", "n"));
    EXPECT_EQ(readFile(store.file()), full);
    EXPECT_THAT(folderContents(folder()), ElementsAre("settings.json"));

    ASSERT_TRUE(store.set("S", "pad", ""));
    ASSERT_TRUE(store.set("S", "new", "n"));
    EXPECT_THAT(store.entries("S"), ElementsAre(Pair("k", "v"), Pair("pad", ""), Pair("new", "n")));
}

// Each round puts a new corrupt file in place and a successful set moves it aside, shifting older
// copies from .bad to .bad.1 to .bad.2. In round 4, .bad holds corrupt[3], .bad.1 corrupt[2],
// .bad.2 corrupt[1], and corrupt[0] is gone.
TEST_F(SettingsStoreTest, KeptAsideFilesNeverOverwriteEachOtherAndTheLastThreeStay) {
    std::filesystem::create_directories(folder());
    std::vector<std::string> corrupt;
    for (int round = 1; round <= 4; ++round) {
        corrupt.push_back("{corrupt " + std::to_string(round));
        writeFile(store.file(), corrupt.back());
        ASSERT_TRUE(store.set("S", "k", std::to_string(round)));
        EXPECT_EQ(store.get("S", "k"), std::to_string(round));

        // Newest first: .bad, .bad.1, .bad.2.
        std::vector<std::string> expected = {"settings.json"};
        for (int age = 0; age < std::min(round, 3); ++age) {
            const std::string name =
                age == 0 ? "settings.json.bad" : "settings.json.bad." + std::to_string(age);
            expected.push_back(name);
            EXPECT_EQ(readFile(folder() / name), corrupt[round - 1 - age]) << name;
        }
        EXPECT_EQ(folderContents(folder()), expected) << "round " << round;
    }
}

// Only files named settings.json.tmp-<n> are swept, and only when older than the fresh one (two
// minutes here), and only by a successful save. notes.tmp-1 stays despite its age because its name
// does not match.
TEST_F(SettingsStoreTest, SaveRemovesStaleTemporaryFilesAndLeavesFreshOnes) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(store.set("S", "k", "old"));
    const auto twoMinutesAgo = fs::file_time_type::clock::now() - std::chrono::minutes(2);
    // A save killed mid-way, one another process is writing now, and someone else's file.
    for (const char* name : {"settings.json.tmp-4242", "settings.json.tmp-4343", "notes.tmp-1"}) {
        writeFile(folder() / name, "{");
    }
    fs::last_write_time(folder() / "settings.json.tmp-4242", twoMinutesAgo);
    fs::last_write_time(folder() / "notes.tmp-1", twoMinutesAgo);

    // Reading and a failed write leave them.
    EXPECT_EQ(store.get("S", "k"), "old");
    EXPECT_FALSE(store.set("S", "k", "\xff"));
    EXPECT_THAT(folderContents(folder()),
                ElementsAre("notes.tmp-1", "settings.json", "settings.json.tmp-4242",
                            "settings.json.tmp-4343"));

    ASSERT_TRUE(store.set("S", "k", "new"));
    EXPECT_EQ(store.get("S", "k"), "new");
    EXPECT_THAT(folderContents(folder()),
                ElementsAre("notes.tmp-1", "settings.json", "settings.json.tmp-4343"));
}

struct LinkCase {
    std::string name;
    // Each case lists the files expected in dotfiles after the write: tarvel.json alone, or with
    // tarvel.json.bad when the target was corrupt.
    std::optional<std::string> target; // the target's bytes; none: the link dangles
    std::vector<std::string> dotfilesAfter;
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.name;
}

class LinkedSettingsFile : public SettingsStoreTest,
                           public ::testing::WithParamInterface<LinkCase> {};

// settings.json is a relative link into home/dotfiles. A write goes to the link's target and keeps
// both the link and the target's permissions. A corrupt target is moved aside next to itself, and
// a dangling link gets its target created.
TEST_P(LinkedSettingsFile, StaysALinkAndItsTargetIsWritten) {
    namespace fs = std::filesystem;
    const LinkCase& c = GetParam();
    const fs::path dotfiles = home.path() / "dotfiles";
    fs::create_directories(dotfiles);
    fs::create_directories(folder());
    // The relative target resolves from the link's own folder, home/Tarvel, to
    // home/dotfiles/tarvel.json.
    const fs::path link = "../dotfiles/tarvel.json";
    fs::create_symlink(link, store.file());
    if (c.target) {
        writeFile(dotfiles / "tarvel.json", *c.target);
        fs::permissions(dotfiles / "tarvel.json", fs::perms::owner_read | fs::perms::owner_write);
    }

    ASSERT_TRUE(store.set("S", "new", "n"));
    EXPECT_EQ(store.get("S", "new"), "n");
    ASSERT_TRUE(fs::is_symlink(store.file()));
    EXPECT_EQ(fs::read_symlink(store.file()), link);
    EXPECT_THAT(folderContents(folder()), ElementsAre("settings.json"));
    EXPECT_EQ(folderContents(dotfiles), c.dotfilesAfter);
    auto json = nlohmann::json::parse(readFile(dotfiles / "tarvel.json"));
    EXPECT_EQ(json["S"]["new"], "n");
    if (c.target) {
        EXPECT_EQ(fs::status(dotfiles / "tarvel.json").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    if (c.dotfilesAfter.size() > 1) {
        EXPECT_EQ(readFile(dotfiles / "tarvel.json.bad"), *c.target);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinkedSettingsFile,
    ::testing::Values(LinkCase{"Good", R"({"S": {"k": "v"}})", {"tarvel.json"}},
                      LinkCase{"Corrupt", "{", {"tarvel.json", "tarvel.json.bad"}},
                      LinkCase{"Dangling", std::nullopt, {"tarvel.json"}}),
    [](const auto& info) { return info.param.name; });

// Numbers, objects, nulls and a section that is a plain string parse fine but are skipped by get
// and entries. set rewrites only the key it is given and keeps the rest, and since nothing was
// refused no .bad file appears.
TEST_F(SettingsStoreTest, ValuesThatAreNotTextsReadAsAbsentButAreNotLost) {
    std::filesystem::create_directories(folder());
    writeFile(store.file(),
              R"({"S": {"n": 5, "t": "text", "o": {"x": "y"}, "z": null}, "Flat": "value"})");

    EXPECT_EQ(store.get("S", "n", "default"), "default");
    EXPECT_EQ(store.get("S", "o", "default"), "default");
    EXPECT_EQ(store.get("Flat", "", "default"), "default");
    EXPECT_THAT(store.entries("S"), ElementsAre(Pair("t", "text")));
    EXPECT_THAT(store.entries("Flat"), IsEmpty());

    // Writing one key does not throw away what the store does not understand.
    ASSERT_TRUE(store.set("S", "t", "changed"));
    ASSERT_TRUE(store.set("S", "z", "now text"));
    // ordered_json keeps the file's key order, matching how the store lays out sections.
    auto json = nlohmann::ordered_json::parse(readFile(store.file()));
    EXPECT_EQ(json["S"]["n"], 5);
    EXPECT_EQ(json["Flat"], "value");
    EXPECT_THAT(store.entries("S"), ElementsAre(Pair("t", "changed"), Pair("z", "now text")));
    EXPECT_FALSE(std::filesystem::exists(folder() / "settings.json.bad"));

    // A section that is not an object becomes one when written to.
    ASSERT_TRUE(store.set("Flat", "k", "v"));
    EXPECT_THAT(store.entries("Flat"), ElementsAre(Pair("k", "v")));
}

// Each failure returns false and leaves the disk unchanged. An invalid UTF-8 key or value is one
// case; an application folder that cannot be made because a file has its name is another. A
// settings path that is a folder is the third, and there even deleteSection fails, unlike with an
// absent or unreadable file.
TEST_F(SettingsStoreTest, FailedWritesReportFalseAndKeepTheOldFile) {
    ASSERT_TRUE(store.set("S", "k", "old"));
    const std::string before = readFile(store.file());

    // A text that JSON cannot hold.
    EXPECT_FALSE(store.set("S", "k", "\xff\xfe"));
    EXPECT_FALSE(store.set("S", "\xc3", "v"));
    EXPECT_EQ(readFile(store.file()), before);
    EXPECT_THAT(folderContents(folder()), ElementsAre("settings.json"));

    // The application folder cannot be created: a file has its name.
    writeFile(home.path() / "Blocked", "");
    SettingsStore blocked(home.path(), "Blocked");
    EXPECT_FALSE(blocked.set("S", "k", "v"));
    EXPECT_EQ(blocked.get("S", "k", "default"), "default");

    // The settings file is a folder: it is neither read nor replaced.
    std::filesystem::create_directories(home.path() / "Odd" / "settings.json");
    SettingsStore odd(home.path(), "Odd");
    EXPECT_EQ(odd.get("S", "k", "default"), "default");
    EXPECT_FALSE(odd.set("S", "k", "v"));
    EXPECT_FALSE(odd.deleteSection("S"));
    EXPECT_TRUE(std::filesystem::is_directory(odd.file()));
    EXPECT_THAT(folderContents(home.path() / "Odd"), ElementsAre("settings.json"));
}

// An application name must be one plain path component. For empty, ".", "..", names with a slash,
// absolute paths and names with an embedded NUL, file() is empty, every write fails, every read
// gives the default and nothing is created.
TEST(SettingsStoreNames, ApplicationNamesThatLeaveTheFolderNameNoStore) {
    TempFolder home;
    const std::filesystem::path config = home.path() / "config";
    std::filesystem::create_directories(config);
    for (std::string_view application :
         {std::string_view(""), std::string_view("."), std::string_view(".."),
          std::string_view("../x"), std::string_view("a/b"), std::string_view("/abs"),
          std::string_view("a\0b", 3)}) {
        SettingsStore store(config, application);
        EXPECT_TRUE(store.file().empty()) << application;
        EXPECT_FALSE(store.set("S", "k", "v")) << application;
        EXPECT_FALSE(store.deleteSection("S")) << application;
        EXPECT_EQ(store.get("S", "k", "default"), "default") << application;
        EXPECT_THAT(store.entries("S"), IsEmpty()) << application;
    }
    EXPECT_THAT(folderContents(home.path()), ElementsAre("config"));
    EXPECT_THAT(folderContents(config), IsEmpty());
}

// XDG_CONFIG_HOME is used only when set, non-empty and absolute; otherwise the config home is
// HOME/.config. The single-argument constructor builds its file under that same home.
TEST(SettingsStoreNames, ConfigHomeFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    };
    for (const Case& c :
         {Case{"/xdg/config", "/home/u", "/xdg/config"},
          Case{nullptr, "/home/u", "/home/u/.config"}, Case{"", "/home/u", "/home/u/.config"},
          Case{"relative/dir", "/home/u", "/home/u/.config"}}) {
        testing::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        testing::ScopedEnv home("HOME", c.home);
        EXPECT_EQ(SettingsStore::defaultConfigHome(), c.expected) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(SettingsStore("Tarvel").file(), c.expected / "Tarvel" / "settings.json");
    }
}

} // namespace
} // namespace tarvel
