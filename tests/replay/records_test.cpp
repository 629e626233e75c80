/*
 * Exercises RecordsStore against records.json in a tarvel folder inside a fresh temporary data
 * folder. For each level name and content hash the store keeps the fastest honest win and the best
 * medal, and it writes only when one of these improves. A fresh store is made for each read, so
 * every check sees what reached the disk. A damaged file reads as holding no record, and one that
 * is not a records object at all is moved aside as records.json.bad; a place that cannot be
 * written gives NotSaved without throwing. Names that are not UTF-8 are kept under escaped keys,
 * and the time texts, win console lines and the data folder's place are checked as well.
 */
#include "replay/records.h"

#include "common/language.h"
#include "game/ghost.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <set>

namespace tarvel {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

// Written in the file as 16 lower-case hex digits, as the key "0123456789abcdef" below shows for
// kHashA.
constexpr std::uint64_t kHashA = 0x0123456789abcdefULL;
constexpr std::uint64_t kHashB = 0xfedcba9876543210ULL;

class RecordsTest : public ::testing::Test {
  protected:
    TempFolder data;
    fs::path folder() const { return data.path() / "tarvel"; }
    fs::path recordsFile() const { return folder() / "records.json"; }
    // A fresh store each time, so what it reads is what the last one wrote to the disk.
    RecordsStore store() const { return RecordsStore(data.path()); }
    // Gives "-" while the file does not exist, so comparing before and after also catches a file
    // being created.
    std::string fileBytes() const {
        return fs::exists(recordsFile()) ? readFile(recordsFile()) : "-";
    }
};

// One offered win and what should follow it; an empty bestAfter means that no stored best is
// expected afterwards.
struct Offer {
    const char* what;
    const char* level;
    std::uint64_t hash;
    double tenths;
    bool cheat;
    WinOutcome outcome;
    std::optional<double> bestAfter;
};

// Records are kept apart by level name and by content hash: a new hash starts its own record, and
// the old hash keeps its best. 423.096 tenths is 42309.6 ms, less than half a millisecond under
// 42310, so it counts as no faster. A cheat run is never stored, even on a level without a record.
TEST_F(RecordsTest, KeepsTheFastestHonestWinOfEachLevelAndContent) {
    const Offer offers[] = {
        {"a cheat run on a new level", "Tunnel", kHashA, 300.0, true, WinOutcome::CheatRun, {}},
        {"the first win is stored", "Tunnel", kHashA, 423.1, false, WinOutcome::NewBest, 423.1},
        {"a slower win", "Tunnel", kHashA, 450.0, false, WinOutcome::NotFaster, 423.1},
        {"an equal win", "Tunnel", kHashA, 423.1, false, WinOutcome::NotFaster, 423.1},
        {"faster by less than half a ms", "Tunnel", kHashA, 423.096, false, WinOutcome::NotFaster,
         423.1},
        {"a faster cheat run", "Tunnel", kHashA, 400.0, true, WinOutcome::CheatRun, 423.1},
        {"a faster win", "Tunnel", kHashA, 401.5, false, WinOutcome::NewBest, 401.5},
        {"changed contents", "Tunnel", kHashB, 480.0, false, WinOutcome::NewBest, 480.0},
        {"the old contents kept theirs", "Tunnel", kHashA, 420.0, false, WinOutcome::NotFaster,
         401.5},
        {"another level, same hash", "Brücke", kHashA, 999.9, false, WinOutcome::NewBest, 999.9},
    };
    for (const Offer& o : offers) {
        SCOPED_TRACE(o.what);
        const std::string before = fileBytes();
        const WinResult result =
            store().offerWin(o.level, o.hash, GameTime::fromTenths(o.tenths), o.cheat);
        EXPECT_EQ(result.outcome, o.outcome);
        // A win that is not faster still reports the best it failed to beat.
        if (o.outcome == WinOutcome::NotFaster) {
            ASSERT_TRUE(result.best.has_value());
            EXPECT_EQ(result.best->tenths(), *o.bestAfter);
        }
        // Anything but a new best leaves the file byte for byte as it was.
        if (o.outcome != WinOutcome::NewBest) {
            EXPECT_EQ(fileBytes(), before) << "only a new best writes";
        }
        const std::optional<GameTime> best = store().best(o.level, o.hash);
        ASSERT_EQ(best.has_value(), o.bestAfter.has_value());
        if (best) {
            EXPECT_EQ(best->tenths(), *o.bestAfter);
        }
    }
}

// earned is the medal the offered run's time gets, medalAfter is the medal kept afterwards, and
// newMedal says whether the offer beat the medal kept before.
struct MedalOffer {
    const char* what;
    double tenths;
    bool cheat;
    Medal earned;
    WinOutcome outcome;
    double bestAfter;
    Medal medalAfter;
    bool newMedal;
};

// A bare number as an entry reads as a time with no medal. A win slower than the best can still
// raise the kept medal and is then written, a faster win without a medal keeps the medal already
// won, and a cheat run changes neither.
TEST_F(RecordsTest, TheBestMedalWonIsKeptBesideTheBestTime) {
    // An old file: the time alone.
    fs::create_directories(folder());
    writeFile(recordsFile(), R"({"Tunnel": {"0123456789abcdef": 500.0}})");
    const MedalOffer offers[] = {
        {"a slower win earns nothing new", 520.0, false, Medal::None, WinOutcome::NotFaster, 500.0,
         Medal::None, false},
        {"a slower bronze before the medal times were known", 510.0, false, Medal::Bronze,
         WinOutcome::NotFaster, 500.0, Medal::Bronze, true},
        {"a cheat run's gold counts for nothing", 300.0, true, Medal::Gold, WinOutcome::CheatRun,
         500.0, Medal::Bronze, false},
        {"a faster silver", 450.0, false, Medal::Silver, WinOutcome::NewBest, 450.0, Medal::Silver,
         true},
        {"a faster run without a medal keeps the silver", 440.0, false, Medal::None,
         WinOutcome::NewBest, 440.0, Medal::Silver, false},
        {"a slower bronze keeps the silver", 600.0, false, Medal::Bronze, WinOutcome::NotFaster,
         440.0, Medal::Silver, false},
        {"gold", 410.0, false, Medal::Gold, WinOutcome::NewBest, 410.0, Medal::Gold, true},
    };
    for (const MedalOffer& o : offers) {
        SCOPED_TRACE(o.what);
        const std::string before = fileBytes();
        // The fifth argument, the run keeper, is left empty; the sixth is the medal the run
        // earned.
        const WinResult result = store().offerWin("Tunnel", kHashA, GameTime::fromTenths(o.tenths),
                                                  o.cheat, {}, o.earned);
        EXPECT_EQ(result.outcome, o.outcome);
        EXPECT_EQ(result.newMedal, o.newMedal);
        // A cheat run's result is not checked for a medal.
        if (o.outcome != WinOutcome::CheatRun) {
            EXPECT_EQ(result.medal, o.medalAfter);
        }
        if (o.outcome != WinOutcome::NewBest && !o.newMedal) {
            EXPECT_EQ(fileBytes(), before) << "nothing new, nothing written";
        }
        const LevelRecords kept = store().records("Tunnel", kHashA);
        ASSERT_TRUE(kept.best.has_value());
        EXPECT_EQ(kept.best->tenths(), o.bestAfter);
        EXPECT_EQ(kept.medal, o.medalAfter);
    }
    // After the last win the old bare number has become an object that holds the time and the
    // medal's name.
    const auto written = nlohmann::json::parse(fileBytes());
    EXPECT_EQ(written["Tunnel"]["0123456789abcdef"],
              nlohmann::json::parse(R"({"time": 410.0, "medal": "gold"})"));
}

// A bad medal value, whether an unknown name or a number, reads as no medal but keeps the time; a
// missing, negative or text time drops the whole entry, medal and all.
TEST_F(RecordsTest, AnEntryWithAMedalThatIsNotSoundReadsAsWhatIsSoundInIt) {
    const struct {
        const char* entry;
        std::optional<double> best;
        Medal medal;
    } cases[] = {
        {R"(412.5)", 412.5, Medal::None},
        {R"({"time": 412.5, "medal": "silver"})", 412.5, Medal::Silver},
        {R"({"time": 412.5, "medal": "platinum"})", 412.5, Medal::None},
        {R"({"time": 412.5, "medal": 3})", 412.5, Medal::None},
        {R"({"medal": "gold"})", std::nullopt, Medal::None},
        {R"({"time": -1, "medal": "gold"})", std::nullopt, Medal::None},
        {R"({"time": "412.5", "medal": "gold"})", std::nullopt, Medal::None},
    };
    fs::create_directories(folder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        writeFile(recordsFile(),
                  std::string(R"({"Tunnel": {"0123456789abcdef": )") + c.entry + "}}");
        const LevelRecords kept = store().records("Tunnel", kHashA);
        ASSERT_EQ(kept.best.has_value(), c.best.has_value());
        if (c.best) {
            EXPECT_EQ(kept.best->tenths(), *c.best);
        }
        EXPECT_EQ(kept.medal, c.medal);
    }
}

// A thousand float frame times are summed in the GameTime; the time read back must equal that sum
// exactly, not only to the shown hundredth.
TEST_F(RecordsTest, AStoredTimeReadsBackExactlyAsSummed) {
    GameTime time;
    for (int frame = 0; frame < 1000; ++frame) {
        time.addFrame(0.17f + 0.001f * static_cast<float>(frame % 7));
    }
    ASSERT_EQ(store().offerWin("Tunnel", kHashA, time, false).outcome, WinOutcome::NewBest);
    const std::optional<GameTime> best = store().best("Tunnel", kHashA);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->tenths(), time.tenths());
}

struct DamagedCase {
    const char* name;
    std::string contents;
    bool keptAside; // a file that is not a records object at all, rather than one odd entry
};

// Lets the test framework print a case by its name instead of by its bytes.
void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedRecords : public RecordsTest, public ::testing::WithParamInterface<DamagedCase> {};

// Whatever the damage, the store reads no best, and the next win is a new best that gets stored.
// Only a file that is not a records object at all is copied unchanged to records.json.bad; a sound
// object with one odd entry is not set aside.
TEST_P(DamagedRecords, ReadsAsNoRecordAndTheNextWinIsStored) {
    fs::create_directories(folder());
    writeFile(recordsFile(), GetParam().contents);

    EXPECT_FALSE(store().best("Tunnel", kHashA).has_value());
    EXPECT_EQ(store().offerWin("Tunnel", kHashA, GameTime::fromTenths(423.1), false).outcome,
              WinOutcome::NewBest);

    const std::optional<GameTime> best = store().best("Tunnel", kHashA);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->tenths(), 423.1);
    const fs::path bad = folder() / "records.json.bad";
    EXPECT_EQ(fs::exists(bad), GetParam().keptAside);
    if (GetParam().keptAside) {
        EXPECT_EQ(readFile(bad), GetParam().contents);
    }
}

// The case names also name the instantiated tests.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedRecords,
    ::testing::Values(
        DamagedCase{"Truncated", R"({"Tunnel": {"0123456789ab)", true},
        DamagedCase{"Array", R"([{"Tunnel": {"0123456789abcdef": 1.0}}])", true},
        DamagedCase{"Binary", std::string("\0\x01\x02", 3), true}, DamagedCase{"Empty", "", true},
        DamagedCase{"TimeIsText", R"({"Tunnel": {"0123456789abcdef": "1.0"}})", false},
        DamagedCase{"TimeBelowZero", R"({"Tunnel": {"0123456789abcdef": -1}})", false},
        DamagedCase{"LevelIsNumber", R"({"Tunnel": 7})", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case makes the tarvel entry unwritable in its own temporary home, either with tarvel as a
// file or with records.json as a folder. The offer gives NotSaved with no best, and nothing throws
// out of the store.
TEST_F(RecordsTest, AWinThatCannotBeWrittenIsReportedAndNothingThrows) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder)> prepare;
        const char* level;
    };
    const Case cases[] = {
        {"the data folder is a file", [](const fs::path& f) { writeFile(f, "x"); }, "Tunnel"},
        {"records.json is a folder",
         [](const fs::path& f) { fs::create_directories(f / "records.json"); }, "Tunnel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder home;
        c.prepare(home.path() / "tarvel");
        RecordsStore records(home.path());
        const WinResult result =
            records.offerWin(c.level, kHashA, GameTime::fromTenths(423.1), false);
        EXPECT_EQ(result.outcome, WinOutcome::NotSaved);
        EXPECT_FALSE(result.best.has_value());
        EXPECT_FALSE(records.best(c.level, kHashA).has_value());
    }
    // An empty data path reports NotSaved as well.
    const WinResult nowhere =
        RecordsStore(fs::path()).offerWin("Tunnel", kHashA, GameTime::fromTenths(1.0), false);
    EXPECT_EQ(nowhere.outcome, WinOutcome::NotSaved);
}

// A name that is valid UTF-8 and does not start with '/' is its own key, '%' included. Any other
// name gets a leading '/', with each stray byte as '%' plus two upper-case hex digits, each '%' as
// %25, and valid UTF-8 sequences as they are. So "/bad%FF name" becomes "//bad%25FF name" and
// cannot meet the key of "bad\xff name"; levelNameOfKey turns each key back into its name.
TEST_F(RecordsTest, ANameThatIsNotUtf8GetsItsRecordUnderAnEscapedKey) {
    const struct {
        const char* what;
        std::string name;
        std::string key;
    } cases[] = {
        {"plain", "Tunnel", "Tunnel"},
        {"UTF-8", "Brücke", "Brücke"},
        {"a percent sign in UTF-8", "100% a", "100% a"},
        {"Latin-1",
         "Br\xfc"
         "cke",
         "/Br%FCcke"},
        {"a stray byte", "bad\xff name", "/bad%FF name"},
        {"a percent sign among stray bytes", "100%\xff", "/100%25%FF"},
        {"a sequence cut short", "ab\xc3", "/ab%C3"},
        {"UTF-8 among stray bytes", "\xffü", "/%FFü"},
        {"a name that starts as a key does", "/bad%FF name", "//bad%25FF name"},
    };
    std::set<std::string> keys;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(recordKey(c.name), c.key);
        EXPECT_EQ(levelNameOfKey(recordKey(c.name)), c.name);
        keys.insert(recordKey(c.name));
        const WinResult result =
            store().offerWin(c.name, kHashA, GameTime::fromTenths(423.1), false);
        EXPECT_EQ(result.outcome, WinOutcome::NewBest);
        ASSERT_TRUE(store().best(c.name, kHashA).has_value());
        EXPECT_EQ(store().best(c.name, kHashA)->tenths(), 423.1);
    }
    // All keys must differ, or two levels would share one record.
    EXPECT_EQ(keys.size(), std::size(cases)) << "two names share a key";
    const std::string file = fileBytes();
    // The escaped key is what stands in the file.
    EXPECT_NE(file.find("\"/bad%FF name\""), std::string::npos) << file;
}

// keepRun counts its calls and reports whether the run was saved. A faster win whose run was not
// kept gives NotSaved, leaves the file alone and still reports the old best of 500 tenths. A win
// that is no new best never calls the keeper, so the count stays at 2.
TEST_F(RecordsTest, ANewBestIsStoredOnlyWhenItsRunWasKept) {
    int kept = 0;
    const auto keepRun = [&kept](bool saved) {
        return [&kept, saved] {
            ++kept;
            return saved;
        };
    };
    const GameTime first = GameTime::fromTenths(500.0);
    EXPECT_EQ(store().offerWin("Tunnel", kHashA, first, false, keepRun(true)).outcome,
              WinOutcome::NewBest);
    EXPECT_EQ(kept, 1);
    const std::string before = fileBytes();
    const WinResult lost =
        store().offerWin("Tunnel", kHashA, GameTime::fromTenths(400.0), false, keepRun(false));
    EXPECT_EQ(lost.outcome, WinOutcome::NotSaved);
    EXPECT_EQ(lost.best->tenths(), 500.0);
    EXPECT_EQ(fileBytes(), before);
    // Not asked when the win is no new best.
    EXPECT_EQ(store()
                  .offerWin("Tunnel", kHashA, GameTime::fromTenths(600.0), false, keepRun(true))
                  .outcome,
              WinOutcome::NotFaster);
    EXPECT_EQ(kept, 2);
}

// Times round to whole milliseconds and are then cut to hundredths, shown as m:ss,hh, or from an
// hour on as h:mm:ss,hh: 423.19 tenths is 42319 ms, shown 0:42,31. Negative times and NaN show
// zero.
TEST(GameTimeText, ShowsWholeMillisecondsCutToHundredths) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double tenths;
        const char* text;
    };
    for (const Case& c :
         {Case{0.0, "0:00,00"}, Case{423.1, "0:42,31"},
          Case{423.19, "0:42,31"},   // 42.319 s: cut, not rounded
          Case{599.9996, "1:00,00"}, // 59.99996 s is 60000 ms
          Case{7545.6, "12:34,56"}, Case{35999.99, "59:59,99"}, Case{36000.0, "1:00:00,00"},
          Case{37230.4, "1:02:03,04"}, Case{-5.0, "0:00,00"}, Case{nan, "0:00,00"}}) {
        EXPECT_EQ(formatGameTime(GameTime::fromTenths(c.tenths)), c.text) << c.tenths;
    }
}

TEST(GameTimeText, FrameTimesThatAddUpToAWholeHundredthShowIt) {
    // 0.16f is a little below 0.16: a hundred 16 ms frames sum to just under 16 tenths.
    GameTime time;
    for (int frame = 0; frame < 100; ++frame) {
        time.addFrame(0.16f);
    }
    ASSERT_LT(time.tenths(), 16.0);
    // Rounded to whole milliseconds the sum is 1600 ms, so it shows 0:01,60, and 16.0 tenths does
    // not count as faster than it.
    EXPECT_EQ(formatGameTime(time), "0:01,60");
    EXPECT_EQ(formatBestTime(time), "Bestzeit 0:01,60");
    EXPECT_FALSE(GameTime::fromTenths(16.0).fasterThan(time));
}

// The line's time comes from the first argument, and the gap compares shown hundredths with the
// result's last member: 0:45,41 against 0:45,00 is 0,41 s faster, and 0:42,31 against 0:45,00 is
// 2,69 s slower. A new best with no earlier best, or with one that shows the same, reads as a new
// best; gaps over a minute stay in seconds.
TEST(GameTimeText, WinConsoleLines) {
    const GameTime won = GameTime::fromTenths(450.0);
    const GameTime record = GameTime::fromTenths(423.1);
    struct Case {
        WinResult result;
        const char* line;
    };
    for (const Case& c :
         {Case{{WinOutcome::NewBest, won, {}}, "Zeit 0:45,00 – neue Bestzeit!"},
          Case{{WinOutcome::NewBest, won, GameTime::fromTenths(454.1)},
               "Zeit 0:45,00 – 0,41 s schneller als die Bestzeit"},
          // The times as shown: 0:45,00 and 0:45,00 (the thousandth cut off).
          Case{{WinOutcome::NewBest, won, GameTime::fromTenths(450.09)},
               "Zeit 0:45,00 – neue Bestzeit!"},
          Case{{WinOutcome::NotFaster, won, GameTime::fromTenths(450.09)},
               "Zeit 0:45,00 – genau die Bestzeit"},
          Case{{WinOutcome::NotFaster, record, record},
               "Zeit 0:45,00 – 2,69 s langsamer als die Bestzeit"},
          Case{{WinOutcome::NewBest, won, GameTime::fromTenths(1062.0)},
               "Zeit 0:45,00 – 61,20 s schneller als die Bestzeit"},
          Case{{WinOutcome::CheatRun, {}, {}}, "Zeit 0:45,00 – mit Cheats, zählt nicht"},
          Case{{WinOutcome::NotSaved, {}, {}}, "Zeit 0:45,00 – nicht gespeichert"}}) {
        EXPECT_EQ(winConsoleLine(won, c.result), c.line);
    }
}

// English players read times with a point, as they write them.
TEST(GameTimeText, InEnglishTheHundredthsFollowAPoint) {
    // The language is set for the whole process, so it is set back to German before the checks,
    // which leaves later tests in German even if these fail.
    setLanguage(Language::English);
    const GameTime won = GameTime::fromTenths(37230.4);
    const std::string line =
        winConsoleLine(won, {WinOutcome::NewBest, won, GameTime::fromTenths(37234.5)});
    const std::string gap = gapText(-3.1);
    setLanguage(Language::German);
    EXPECT_EQ(line, "Time 1:02:03.04 – 0.41 s faster than the best time");
    EXPECT_EQ(gap, "\u22120.31");
}

// An absolute XDG_DATA_HOME is used as it is; when it is unset or relative, the data home is
// $HOME/.local/share, and the records file sits in its tarvel folder.
TEST(RecordsFolder, DataHomeFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        fs::path expected;
    };
    for (const Case& c : {Case{"/xdg/data", "/xdg/data"}, Case{nullptr, "/home/u/.local/share"},
                          Case{"relative/dir", "/home/u/.local/share"}}) {
        testing::ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        testing::ScopedEnv home("HOME", "/home/u");
        EXPECT_EQ(RecordsStore().file(), c.expected / "tarvel" / "records.json");
    }
}

} // namespace
} // namespace tarvel
