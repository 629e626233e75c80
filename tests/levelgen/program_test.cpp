// tarvel-levelgen as a process: its refusals (status 2, one line), its level files and their
// protection, its codes and its report.

#include "levels/level_code.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Runs the built program as a child process through popen with each argument single-quoted,
// collecting stdout from the pipe and stderr from a temporary file named by this test process's
// id. The result holds the exit status, or -1 when the child did not exit normally. Tests check
// the refusals, the level file written into a fixture folder that is made before and removed after
// each test, and that the printed code reads back to the same record as the file via readLevelCode
// and applyLevelFile. They also check the help and version output.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads in binary so "\r\n" line ends survive. A file that cannot be opened yields an empty
// string.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ProgramRun levelgen(const std::vector<std::string>& args) {
    // The process id in the name keeps test processes running in parallel from sharing a file.
    const fs::path errFile =
        fs::temp_directory_path() / ("levelgen-err-" + std::to_string(::getpid()));
    std::string command = TARVEL_LEVELGEN_PROGRAM;
    for (const std::string& a : args) {
        // The quotes make the shell pass each argument as one word, so spaces and the empty
        // argument survive.
        command += " '" + a + "'";
    }
    // popen reads only stdout, so stderr is redirected to a file and read after the child ends.
    command += " 2>'" + errFile.string() + "'";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buf[4096];
    // Reads until fread returns 0, i.e. until the child closes its stdout.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) {
        run.out.append(buf, n);
    }
    const int raw = ::pclose(pipe);
    // A child killed by a signal gets -1, which no expected status matches.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = slurp(errFile);
    fs::remove(errFile);
    return run;
}

class LevelgenFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("levelgen-test-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST(LevelgenProgramTest, BadCallsAreRefusedWithOneLineAndStatus2) {
    // Among the refusals: no seed, signs and letters, 2^64 (one past the largest 64-bit value), a
    // second seed, unknown words and options, a missing value, counts 0 and 1001, the largest seed
    // with a count of 2, and an output folder that does not exist.
    const std::vector<std::vector<std::string>> calls = {
        {},
        {"x12"},
        {"-1"},
        {"18446744073709551616"},
        {"1", "2"},
        {"1", "--length", "endlos"},
        {"1", "--difficulty"},
        {"1", "--count", "0"},
        {"1", "--count", "1001"},
        {"18446744073709551615", "--count", "2"},
        {"1", "--frobnicate"},
        {"1", "--out", "/no/such/folder/here"},
    };
    for (const auto& call : calls) {
        std::string shown;
        for (const auto& a : call) {
            shown += a + " ";
        }
        const ProgramRun run = levelgen(call);
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        ASSERT_FALSE(run.err.empty()) << shown;
        // The only newline is the last character, so the message is exactly one line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << shown << ": " << run.err;
        EXPECT_EQ(run.err.rfind("tarvel-levelgen: ", 0), 0U) << shown;
    }
}

TEST_F(LevelgenFilesTest, WritesLevelFilesAndNeverOverwritesWithoutForce) {
    const ProgramRun first = levelgen(
        {"5", "--length", "kurz", "--difficulty", "leicht", "--out", folder_.string(), "--code"});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    // The file name is built from the seed, the length and the difficulty.
    const fs::path file = folder_ / "zufall-5-kurz-leicht.tvl";
    const std::string text = slurp(file);
    ASSERT_EQ(text.rfind("Nam=Zufall 5 (kurz, leicht)\r\n", 0), 0U) << text.substr(0, 60);
    EXPECT_NE(first.out.find("winnable at 10 ms, winnable at 25 ms, winnable at 40 ms"),
              std::string::npos)
        << first.out;

    // The code printed is the level in the file.
    const auto at = first.out.find("code: ");
    ASSERT_NE(at, std::string::npos);
    // 6 is the length of "code: "; the code runs from there to the end of its line.
    const std::string code = first.out.substr(at + 6, first.out.find('\n', at) - at - 6);
    const auto read = tarvel::readLevelCode(code);
    ASSERT_TRUE(read.level) << read.error;
    tarvel::LevelRecord fromFile;
    tarvel::applyLevelFile(fromFile, text);
    EXPECT_EQ(read.level->record, fromFile);

    // A file in the way stays as it is, and nothing is made.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "mine";
    // A run of two from seed 4 also needs seed 5's file, which is in the way; the whole run is
    // refused and seed 4's file is not written either.
    const ProgramRun refused = levelgen({"4", "--count", "2", "--length", "kurz", "--difficulty",
                                         "leicht", "--out", folder_.string()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err.find('\n'), refused.err.size() - 1) << refused.err;
    EXPECT_EQ(slurp(file), "mine");
    EXPECT_FALSE(fs::exists(folder_ / "zufall-4-kurz-leicht.tvl"));

    const ProgramRun forced = levelgen(
        {"5", "--length", "kurz", "--difficulty", "leicht", "--out", folder_.string(), "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    // With --force the file gets back the exact bytes of the first run, so the same settings give
    // the same file.
    EXPECT_EQ(slurp(file), text);
}

TEST(LevelgenProgramTest, HelpAndVersion) {
    const ProgramRun help = levelgen({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: tarvel-levelgen"), std::string::npos);
    const ProgramRun version = levelgen({"--version"});
    EXPECT_EQ(version.status, 0);
    // TARVEL_VERSION is pasted in as a string literal, so the whole line is compared exactly.
    EXPECT_EQ(version.out, "tarvel-levelgen " TARVEL_VERSION "\n");
}

} // namespace
