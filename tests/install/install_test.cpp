// The installed tree: programs, desktop entries, icons and metainfo where the desktop looks for
// them, each entry pointing at what was installed beside it, and both validators content.

#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace tarvel {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// The exit status of a shell command, its output going to `log`.
int run(const std::string& command, const fs::path& log) {
    const int status = std::system((command + " >" + quoted(log) + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool onPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The value of `key=` in a desktop entry, or empty.
std::string desktopValue(const std::string& text, const std::string& key) {
    std::smatch match;
    const std::regex line("(^|\n)" + key + "=([^\n]*)");
    return std::regex_search(text, match, line) ? match[2].str() : std::string();
}

class InstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        prefix_ = temp_.path() / "prefix";
        const int status = run(std::string(TARVEL_CMAKE_COMMAND) + " --install " +
                                   quoted(TARVEL_BUILD_DIR) + " --prefix " + quoted(prefix_),
                               temp_.path() / "install.log");
        ASSERT_EQ(status, 0) << testing::readFile(temp_.path() / "install.log");
    }

    const fs::path& prefix() const { return prefix_; }
    fs::path log() const { return temp_.path() / "tool.log"; }

  private:
    testing::TempFolder temp_;
    fs::path prefix_;
};

TEST_F(InstallTest, ProgramsAndTheirDesktopFilesLandInThePrefix) {
    for (const char* program :
         {"tarvel", "tunewick", "tarvel-levelcheck", "tarvel-levelgen", "tarvel-edit"}) {
        const fs::path file = prefix() / "bin" / program;
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_exec, fs::perms::none);
    }
    struct App {
        const char* id;
        const char* program;
    };
    for (const App app :
         {App{"io.github.tarvel.tarvel", "tarvel"}, App{"io.github.tarvel.tunewick", "tunewick"},
          App{"io.github.tarvel.tarvel-edit", "tarvel-edit"}}) {
        SCOPED_TRACE(app.id);
        const fs::path desktop =
            prefix() / "share" / "applications" / (std::string(app.id) + ".desktop");
        const fs::path metainfo =
            prefix() / "share" / "metainfo" / (std::string(app.id) + ".metainfo.xml");
        ASSERT_TRUE(fs::is_regular_file(desktop));
        ASSERT_TRUE(fs::is_regular_file(metainfo));

        // The entry starts the installed program and shows the installed icon.
        const std::string entry = testing::readFile(desktop);
        // The program, and at most a field code for the file it opens ("%f").
        const std::string exec = desktopValue(entry, "Exec");
        EXPECT_EQ(exec.substr(0, exec.find(' ')), app.program);
        const std::string icon = desktopValue(entry, "Icon");
        EXPECT_TRUE(fs::is_regular_file(prefix() / "share" / "icons" / "hicolor" / "256x256" /
                                        "apps" / (icon + ".png")))
            << icon;
        // The metainfo names this entry as what launches it.
        const std::string xml = testing::readFile(metainfo);
        EXPECT_NE(xml.find("<id>" + std::string(app.id) + "</id>"), std::string::npos);
        EXPECT_NE(xml.find(">" + std::string(app.id) + ".desktop</launchable>"), std::string::npos);
    }
}

TEST_F(InstallTest, TheValidatorsAcceptTheDesktopFiles) {
    if (!onPath("desktop-file-validate") || !onPath("appstreamcli")) {
        GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed";
    }
    int checked = 0;
    for (const auto& file : fs::directory_iterator(prefix() / "share" / "applications")) {
        EXPECT_EQ(run("desktop-file-validate " + quoted(file.path()), log()), 0)
            << testing::readFile(log());
        ++checked;
    }
    for (const auto& file : fs::directory_iterator(prefix() / "share" / "metainfo")) {
        EXPECT_EQ(run("appstreamcli validate --no-net " + quoted(file.path()), log()), 0)
            << testing::readFile(log());
        ++checked;
    }
    EXPECT_EQ(checked, 7);
}

TEST_F(InstallTest, EachProgramHasItsManualPage) {
    for (const char* program :
         {"tarvel", "tunewick", "tarvel-levelcheck", "tarvel-levelgen", "tarvel-edit"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix() / "share" / "man" / "man6" /
                                        (std::string(program) + ".6")))
            << program;
    }
}

// The file types the entries open are the ones the installed MIME package defines, and
// update-mime-database builds its tables from that package without a word of complaint.
TEST_F(InstallTest, TheFileTypesOpenInTheirPrograms) {
    if (!onPath("update-mime-database")) {
        GTEST_SKIP() << "update-mime-database is not installed";
    }
    const fs::path mime = prefix() / "share" / "mime";
    ASSERT_TRUE(fs::is_regular_file(mime / "packages" / "io.github.tarvel.tarvel.xml"));
    const std::string share = (prefix() / "share").string();
    EXPECT_EQ(run("XDG_DATA_DIRS='" + share + "' update-mime-database " + quoted(mime), log()), 0);
    EXPECT_EQ(testing::readFile(log()), "");
    const std::string globs = testing::readFile(mime / "globs2");
    struct Opener {
        const char* entry;
        const char* type;
        const char* glob;
        const char* exec;
    };
    for (const Opener opener :
         {Opener{"io.github.tarvel.tarvel-replay", "application/x-tarvel-replay", "*.tvr",
                 "tarvel --replay %f"},
          Opener{"io.github.tarvel.tarvel-edit", "application/x-tarvel-level", "*.tvl",
                 "tarvel-edit %f"}}) {
        SCOPED_TRACE(opener.entry);
        const std::string entry = testing::readFile(prefix() / "share" / "applications" /
                                                    (std::string(opener.entry) + ".desktop"));
        EXPECT_EQ(desktopValue(entry, "MimeType"), std::string(opener.type) + ";");
        EXPECT_EQ(desktopValue(entry, "Exec"), opener.exec);
        EXPECT_NE(globs.find(std::string(opener.type) + ":" + opener.glob), std::string::npos);
    }
    // A replay is also known by its first word, whatever its name.
    EXPECT_NE(testing::readFile(mime / "magic").find("tarvel-replay"), std::string::npos);
}

} // namespace
} // namespace tarvel
