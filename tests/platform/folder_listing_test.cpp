/*
 * Tests file listing by glob pattern, the pattern matcher itself, and the folder the running test
 * binary sits in. `listFiles` is checked against a folder of mixed names, a sub-folder and links,
 * and against folders that cannot be listed. `matchesPattern` runs through a parameterised table
 * of name and pattern pairs.
 */
#include "platform/folder_listing.h"
#include "platform/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tarvel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::TempFolder;
using testing::writeFile;

// The expected listing holds regular files and links to regular files whose names match
// case-sensitively. Names starting with a dot, folders, dangling links and links to folders are
// left out. Results come in byte order, so uppercase names precede lowercase ones and the two-byte
// name comes last.
TEST(FolderListing, OrdinaryVisibleMatchingFilesInByteOrder) {
    TempFolder temp;
    const auto& dir = temp.path();
    for (const char* name : {"b.tvl", "a.tvl", "B.tvl", "Z.TVL", ".hidden.tvl", ".tvl",
                             "readme.txt", "a.tvl.bak", "\xc3\xa4.tvl", "x.tvlx"}) {
        writeFile(dir / name, "Grav=5$");
    }
    std::filesystem::create_directory(dir / "folder.tvl");
    std::filesystem::create_symlink(dir / "a.tvl", dir / "link.tvl");
    std::filesystem::create_symlink(dir / "missing", dir / "dangling.tvl");
    std::filesystem::create_symlink(dir / "folder.tvl", dir / "dirlink.tvl");

    EXPECT_THAT(listFiles(dir, "*.tvl"),
                ElementsAre("B.tvl", "a.tvl", "b.tvl", "link.tvl", "\xc3\xa4.tvl"));
    // "?" stands for one character, so the two-byte name matches just as "a.tvl" does.
    EXPECT_THAT(listFiles(dir, "?.tvl"), ElementsAre("B.tvl", "a.tvl", "b.tvl", "\xc3\xa4.tvl"));
    EXPECT_THAT(listFiles(dir, "*"),
                ElementsAre("B.tvl", "Z.TVL", "a.tvl", "a.tvl.bak", "b.tvl", "link.tvl",
                            "readme.txt", "x.tvlx", "\xc3\xa4.tvl"));
}

// A missing folder, a plain file and a folder without matches each give an empty list.
TEST(FolderListing, FoldersThatCannotBeListedListNothing) {
    TempFolder temp;
    writeFile(temp.path() / "plain", "");
    EXPECT_THAT(listFiles(temp.path() / "nowhere", "*"), IsEmpty());
    EXPECT_THAT(listFiles(temp.path() / "plain", "*"), IsEmpty());
    EXPECT_THAT(listFiles(temp.path(), "*.tvl"), IsEmpty());
}

struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
};

void PrintTo(const PatternCase& c, std::ostream* out) {
    *out << '"' << c.name << "\" against \"" << c.pattern << '"';
}

class PatternCases : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternCases, Match) {
    const PatternCase& c = GetParam();
    EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches)
        << '"' << c.name << "\" against \"" << c.pattern << '"';
}

// In the table, "*" matches the empty name, an empty pattern matches only an empty name, and "**"
// acts as "*". The "mississippi" rows need a star to retry later positions after a partial match.
INSTANTIATE_TEST_SUITE_P(
    Table, PatternCases,
    ::testing::Values(
        PatternCase{"Level.tvl", "*.tvl", true}, PatternCase{".tvl", "*.tvl", true},
        PatternCase{"Level.TVL", "*.tvl", false}, PatternCase{"Level.tvlx", "*.tvl", false},
        PatternCase{"Level.tvl.tvl", "*.tvl", true}, PatternCase{"abc", "a?c", true},
        PatternCase{"ac", "a?c", false}, PatternCase{"abbc", "a?c", false},
        PatternCase{"\xc3\xa4"
                    "c",
                    "?c", true}, // one character, two bytes
        PatternCase{"", "*", true}, PatternCase{"", "", true}, PatternCase{"", "?", false},
        PatternCase{"a", "", false}, PatternCase{"abcbc", "*bc", true},
        PatternCase{"ab", "a**b", true}, PatternCase{"mississippi", "m*iss*ppi", true},
        PatternCase{"mississippi", "m*iss*x", false},
        PatternCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false}));

// The test binary, named platform_tests, must be a regular file in the returned absolute folder.
TEST(FolderListing, ExecutableFolderHoldsThisTest) {
    const std::filesystem::path folder = executableFolder();
    EXPECT_TRUE(folder.is_absolute());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "platform_tests"));
}

} // namespace
} // namespace tarvel
