#include "platform/settings_store.h"
#include "platform/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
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

std::vector<std::string> folderContents(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    TempFolder home;
    SettingsStore store{home.path(), "Tarvel"};
    std::filesystem::path folder() const { return home.path() / "Tarvel"; }
};

TEST_F(SettingsStoreTest, NothingStoredGivesDefaultsAndCreatesNothing) {
    EXPECT_EQ(store.file(), home.path() / "Tarvel" / "settings.json");
    EXPECT_EQ(store.get("DisplayMode", "Default", "640x480, 16 Bit"), "640x480, 16 Bit");
    EXPECT_EQ(store.get("DisplayMode", "Default"), "");
    EXPECT_THAT(store.entries("DisplayMode"), IsEmpty());
    EXPECT_TRUE(store.deleteSection("DisplayMode"));
    EXPECT_FALSE(std::filesystem::exists(folder()));
}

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
    SettingsStore deep(home.path() / "not" / "yet", "WEXA2003");
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(deep.set("Settings", "MusicPath", "/music/" + std::to_string(i)));
    }
    EXPECT_EQ(deep.get("Settings", "MusicPath"), "/music/4");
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

void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

class BadSettingsFile : public SettingsStoreTest,
                        public ::testing::WithParamInterface<BadFileCase> {};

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

INSTANTIATE_TEST_SUITE_P(Table, BadSettingsFile,
                         ::testing::Values(BadFileCase{"Truncated", R"({"DisplayMode": {"Def)"},
                                           BadFileCase{"Empty", ""},
                                           BadFileCase{"Array", R"([{"DisplayMode": {}}])"},
                                           BadFileCase{"String", R"("DisplayMode")"},
                                           BadFileCase{"NotUtf8", "{\"A\": {\"k\": \"\xff\"}}"},
                                           BadFileCase{"Binary", std::string("\0\x01\x02", 3)}),
                         [](const auto& info) { return info.param.name; });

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
    auto json = nlohmann::ordered_json::parse(readFile(store.file()));
    EXPECT_EQ(json["S"]["n"], 5);
    EXPECT_EQ(json["Flat"], "value");
    EXPECT_THAT(store.entries("S"), ElementsAre(Pair("t", "changed"), Pair("z", "now text")));
    EXPECT_FALSE(std::filesystem::exists(folder() / "settings.json.bad"));

    // A section that is not an object becomes one when written to.
    ASSERT_TRUE(store.set("Flat", "k", "v"));
    EXPECT_THAT(store.entries("Flat"), ElementsAre(Pair("k", "v")));
}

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

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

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
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(SettingsStore::defaultConfigHome(), c.expected) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(SettingsStore("Tarvel").file(), c.expected / "Tarvel" / "settings.json");
    }
}

} // namespace
} // namespace tarvel
