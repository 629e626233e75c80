// The figures cache of levels of the player's own: kept by content hash, figures of another
// measure and damaged entries read as absent, a damaged file is kept aside, and it stays
// bounded.

#include "replay/figures_cache.h"

#include "platform/temp_folder.h"
#include "replay/replay_file.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvel {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

// Converts milliseconds to GameTime via tenths of a second: 41200 ms gives 412 tenths.
GameTime ms(std::int64_t milliseconds) {
    return GameTime::fromTenths(static_cast<double>(milliseconds) / 100.0);
}

class FiguresCacheTest : public ::testing::Test {
  protected:
    TempFolder cacheHome;
    // The cache keeps one JSON file under <cache home>/tarvel.
    fs::path file() const { return cacheHome.path() / "tarvel" / "figures.json"; }
    // A new FiguresCache for every call, so each find reads the file again rather than memory.
    FiguresCache cache() const { return FiguresCache(cacheHome.path()); }
    void write(const std::string& text) const {
        fs::create_directories(file().parent_path());
        writeFile(file(), text);
    }
};

TEST_F(FiguresCacheTest, FiguresComeBackByTheLevelsContent) {
    const LevelFigures medalled{3, MedalTimes{ms(41200), ms(45000), ms(60000)}};
    const LevelFigures unwon{5, std::nullopt};
    // An empty cache finds nothing, and store returns true on success.
    EXPECT_FALSE(cache().find(0xab));
    ASSERT_TRUE(cache().store(0xab, medalled));
    ASSERT_TRUE(cache().store(0xcd, unwon));
    EXPECT_EQ(cache().find(0xab), medalled);
    EXPECT_EQ(cache().find(0xcd), unwon);
    EXPECT_FALSE(cache().find(0xef));
    EXPECT_EQ(file(), FiguresCache(cacheHome.path()).file());
    // An empty cache path leaves store nowhere to write, so it returns false.
    EXPECT_FALSE(FiguresCache(fs::path()).store(0xab, medalled)) << "no cache folder known";
}

// Each text differs from a sound entry in one point, and each must make find report absent.
TEST_F(FiguresCacheTest, WhatIsNotSoundOrOfAnotherMeasureIsMeasuredAgain) {
    const std::string key = levelHashText(0xab);
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"another measure", R"({"measure": 0, "levels": {")" + key + R"(": {"stars": 3}}})"},
        {"no measure", R"({"levels": {")" + key + R"(": {"stars": 3}}})"},
        {"stars out of range", R"({"measure": 1, "levels": {")" + key + R"(": {"stars": 6}}})"},
        {"gold alone",
         R"({"measure": 1, "levels": {")" + key + R"(": {"stars": 3, "gold": 41200}}})"},
        {"silver before gold",
         R"({"measure": 1, "levels": {")" + key +
             R"(": {"stars": 3, "gold": 45000, "silver": 41200, "bronze": 60000}}})"},
        {"a time as text", R"({"measure": 1, "levels": {")" + key +
                               R"(": {"stars": 3, "gold": "1", "silver": 2, "bronze": 3}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.text);
        EXPECT_FALSE(cache().find(0xab));
    }
    // The same layout with no fault is read, so the refusals above come from the fault and not
    // from the layout.
    write(R"({"measure": 1, "levels": {")" + key + R"(": {"stars": 2}}})");
    EXPECT_EQ(cache().find(0xab), (LevelFigures{2, std::nullopt})) << "the sound entry itself";
}

TEST_F(FiguresCacheTest, ADamagedFileIsKeptAsideAndTheNextLevelStored) {
    // Truncated JSON: reading finds nothing instead of failing.
    write("{\"measure\": 1, \"levels\": {");
    EXPECT_FALSE(cache().find(0xab));
    // Storing still succeeds on a damaged file. The old bytes are kept, unchanged, in
    // figures.json.bad beside it.
    ASSERT_TRUE(cache().store(0xab, LevelFigures{1, std::nullopt}));
    EXPECT_EQ(cache().find(0xab), (LevelFigures{1, std::nullopt}));
    EXPECT_EQ(readFile(file().string() + ".bad"), "{\"measure\": 1, \"levels\": {");
}

// Fills the file with exactly kMaxLevels entries, hashes 1000 upwards in file order, so one more
// store must drop one.
TEST_F(FiguresCacheTest, TheOldestLevelGivesWayWhenTheCacheIsFull) {
    std::string text = R"({"measure": 1, "levels": {)";
    for (int i = 0; i < FiguresCache::kMaxLevels; ++i) {
        text += (i == 0 ? "\"" : ",\"") + levelHashText(1000 + i) + R"(": {"stars": 1})";
    }
    write(text + "}}");
    // Finding 1000 before the store does not refresh its age: it is still the one dropped.
    ASSERT_TRUE(cache().find(1000));
    ASSERT_TRUE(cache().store(0xab, LevelFigures{4, std::nullopt}));
    EXPECT_TRUE(cache().find(0xab));
    // The entry first in the file is the oldest and gives way; the others, up to the last one,
    // stay.
    EXPECT_FALSE(cache().find(1000)) << "the oldest is dropped";
    EXPECT_TRUE(cache().find(1001));
    EXPECT_TRUE(cache().find(1000 + FiguresCache::kMaxLevels - 1));
}

} // namespace
} // namespace tarvel
