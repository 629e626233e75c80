// The editor's proof and the checker program give the same answer: verdict and, for a level
// that cannot be won, the row where the run that got furthest crashed.

#include "levelcheck/checker_process.h"
#include "levelcheck/level_source.h"
#include "levelcheck/proof.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace tarvel::levelcheck {
namespace {

using tarvel::testing::TempFolder;
using tarvel::testing::writeFile;

constexpr int kMs = 25;

// What the program said about one level at one frame time.
struct Said {
    bool winnable = false;
    int deathRow = 0; // 0 when it names no crash
};

// Each level's line of the program's report, by level name.
std::map<std::string, Said> reportsOf(const std::string& text) {
    std::map<std::string, Said> said;
    std::istringstream lines(text);
    std::string line;
    std::string level;
    const std::string prefix = "  " + std::to_string(kMs) + " ms: ";
    while (std::getline(lines, line)) {
        if (!line.starts_with(" ")) {
            level = line;
        } else if (line.starts_with(prefix)) {
            Said s;
            s.winnable = line.starts_with(prefix + "winnable");
            const auto at = line.find(" at row ");
            if (at != std::string::npos) {
                s.deathRow = std::stoi(line.substr(at + 8));
            }
            said[level] = s;
        }
    }
    return said;
}

void expectAgreement(const std::string& name, const NamedLevel& level, const Said& said) {
    const Proof proof = proveLevel(level.record, kMs);
    EXPECT_EQ(proof.verdict == Verdict::Winnable, said.winnable) << name;
    EXPECT_EQ(proof.death ? proof.death->row : 0, said.deathRow) << name;
}

TEST(ProofAgreement, EveryBuiltInLevelAt25Ms) {
    const Answer answer = check({"--all", std::to_string(kMs)});
    ASSERT_EQ(answer.status, 0) << answer.text;
    const std::map<std::string, Said> said = reportsOf(answer.text);
    const LevelSource source;
    std::size_t builtIn = 0;
    for (const std::string& name : source.names()) {
        std::string error;
        const auto level = source.load(name, error);
        ASSERT_TRUE(level) << error;
        ASSERT_TRUE(said.contains(name)) << name << "\n" << answer.text;
        expectAgreement(name, *level, said.at(name));
        ++builtIn;
    }
    EXPECT_EQ(builtIn, said.size());
    EXPECT_GE(builtIn, 26u);
}

TEST(ProofAgreement, ASmallLevelThatCannotBeWon) {
    // Twelve rows of floor, then empty space across every lane for sixteen rows.
    std::string file =
        "Nam=Kein Weg\r\nGrav=5\r\nBgImg=1\r\nLine0=" + std::string(40, '.') + "\r\n";
    for (int k = 1; k <= 7; ++k) {
        file += "Line" + std::to_string(k) + "=" + std::string(12, 'G') + std::string(16, '.') +
                std::string(12, 'G') + "\r\n";
    }
    TempFolder folder;
    const auto path = folder.path() / "kein_weg.tvl";
    writeFile(path, file);
    const Answer answer = check({path.string(), std::to_string(kMs)});
    ASSERT_EQ(answer.status, 1) << answer.text;
    const auto said = reportsOf(answer.text);
    ASSERT_EQ(said.size(), 1u) << answer.text;
    EXPECT_FALSE(said.begin()->second.winnable);
    EXPECT_GT(said.begin()->second.deathRow, 12) << answer.text;

    std::string error;
    const auto level = LevelSource().load(path.string(), error);
    ASSERT_TRUE(level) << error;
    expectAgreement(path.string(), *level, said.begin()->second);
}

} // namespace
} // namespace tarvel::levelcheck
