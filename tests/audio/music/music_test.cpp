// The music-folder player's order through the folder, with a fake media library whose pieces
// end when the test says so. The folders are real, so listing rules apply as in the game.

#include "audio/music/bg_music.h"
#include "platform/settings_store.h"
#include "platform/stored_settings.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <unistd.h>

namespace tarvel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::writeFile;
using Names = std::vector<std::string>;

// Each fault is one way a piece can misbehave. FakeMedia looks the fault up by file name, so one
// test can break a single file of the folder.
enum class Fault { LoadFails, LoadThrows, DurationFails, PositionFails, QueryThrows, PositionNaN };

// What the fake media library was asked for; the test keeps it while the player owns the fake.
struct MediaLog {
    // A name is added before any fault is applied, so files that fail or throw on loading are
    // listed too.
    Names opened; // file names, in the order they were started
    std::map<std::string, Fault> faults;
    // This is shared by whichever piece plays, and each play sets it back to 0. A test ends a
    // piece by setting it to 1.0.
    double position = 0; // of the piece now playing; every piece is 1 s long
    // This counts FakePiece objects constructed and not yet destroyed, so a test can check that
    // the player let go of a piece.
    int live = 0;        // pieces not yet dropped
};

// With no fault, a piece reports a length of 1 s and the log's shared position.
class FakePiece : public MusicPiece {
  public:
    FakePiece(MediaLog& log, std::optional<Fault> fault) : log_(log), fault_(fault) { ++log_.live; }
    ~FakePiece() override { --log_.live; }

    std::optional<double> duration() override {
        if (fault_ == Fault::QueryThrows) {
            throw std::runtime_error("query");
        }
        if (fault_ == Fault::DurationFails) {
            return std::nullopt;
        }
        return 1.0;
    }
    std::optional<double> position() override {
        if (fault_ == Fault::PositionFails) {
            return std::nullopt;
        }
        if (fault_ == Fault::PositionNaN) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        return log_.position;
    }

  private:
    // This refers to the MediaLog that the fixture's shared_ptr keeps alive, so it outlives the
    // player and its pieces.
    MediaLog& log_;
    std::optional<Fault> fault_;
};

class FakeMedia : public MusicMedia {
  public:
    explicit FakeMedia(std::shared_ptr<MediaLog> log) : log_(std::move(log)) {}

    // The order matters: the name is recorded and the position reset first, then LoadThrows throws
    // and LoadFails returns null. A path that is no longer a regular file, such as one removed
    // after listing, also returns null.
    std::unique_ptr<MusicPiece> play(const fs::path& file) override {
        // The player must have dropped the old piece: the mixer has one music stream.
        EXPECT_EQ(log_->live, 0) << file;
        const std::string name = file.filename().string();
        log_->opened.push_back(name);
        log_->position = 0;
        std::optional<Fault> fault;
        if (const auto it = log_->faults.find(name); it != log_->faults.end()) {
            fault = it->second;
        }
        if (fault == Fault::LoadThrows) {
            throw std::runtime_error("load");
        }
        if (fault == Fault::LoadFails || !fs::is_regular_file(file)) {
            return nullptr;
        }
        return std::make_unique<FakePiece>(*log_, fault);
    }

  private:
    std::shared_ptr<MediaLog> log_;
};

class MusicPlayerTest : public ::testing::Test {
  protected:
    void files(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            writeFile(folder.path() / name, "music");
        }
    }
    // The random source always returns r, so the first draw is fixed. An empty path means the
    // fixture's temporary folder.
    std::unique_ptr<BgMusic> player(double r, std::string path = {}) {
        return std::make_unique<BgMusic>(path.empty() ? folder.path().string() : path,
                                         std::make_unique<FakeMedia>(log), [r] { return r; });
    }
    // Polls a piece that is still playing (nothing may change), then ends it and polls once.
    void playToEnd(BgMusic& music) {
        const std::size_t before = log->opened.size();
        // 0.999 is just short of the 1 s length, so the three polls must open nothing. Setting 1.0
        // then lets a single poll move on.
        log->position = 0.999;
        for (int i = 0; i < 3; ++i) {
            music.testMusic();
        }
        EXPECT_EQ(log->opened.size(), before) << "moved on while the piece played";
        log->position = 1.0;
        music.testMusic();
    }
    // Starts the player and lets `pieces` pieces begin.
    Names run(BgMusic& music, int pieces) {
        // startMusic opens the first piece itself, so pieces - 1 endings bring the count of opened
        // files up to pieces.
        music.startMusic();
        for (int i = 1; i < pieces; ++i) {
            playToEnd(music);
        }
        return log->opened;
    }

    TempFolder folder;
    std::shared_ptr<MediaLog> log = std::make_shared<MediaLog>();
};

TEST_F(MusicPlayerTest, AtVolumeZeroNoFileIsOpenedUntilTheVolumeIsRaised) {
    files({"a.ogg", "b.ogg"});
    auto music = player(0.0);
    music->setVolume(0);
    music->startMusic();
    for (int i = 0; i < 3; ++i) {
        log->position = 1.0;
        music->testMusic();
    }
    EXPECT_TRUE(log->opened.empty()) << "a file was opened at volume 0";
    EXPECT_EQ(log->live, 0);
    // Raised: the music starts; back to 0: the piece is dropped and nothing more is opened.
    music->setVolume(30);
    EXPECT_EQ(log->opened, (Names{"a.ogg"}));
    EXPECT_EQ(log->live, 1);
    music->setVolume(0);
    EXPECT_EQ(log->live, 0);
    log->position = 1.0;
    music->testMusic();
    EXPECT_EQ(log->opened, (Names{"a.ogg"}));
    // Another volume above 0 leaves the piece playing as it is.
    music->setVolume(50);
    const Names afterRaise = log->opened;
    music->setVolume(80);
    EXPECT_EQ(log->opened, afterRaise);
    EXPECT_EQ(log->live, 1);
}

struct StartCase {
    double r;
    Names order;
};

class RandomStart : public MusicPlayerTest, public ::testing::WithParamInterface<StartCase> {};

// The files are made as c, a, b but play as a, b, c. Every row of the table fits position floor(r
// * 3): 0.34 * 3 = 1.02 picks b, and 0.3333 * 3 = 0.9999 still picks a.
TEST_P(RandomStart, FirstPieceByDrawThenListingOrderWrapping) {
    files({"c.ogg", "a.ogg", "b.ogg"});
    auto music = player(GetParam().r);
    EXPECT_EQ(run(*music, 5), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RandomStart,
    ::testing::Values(StartCase{0.0, {"a.ogg", "b.ogg", "c.ogg", "a.ogg", "b.ogg"}},
                      StartCase{0.3333, {"a.ogg", "b.ogg", "c.ogg", "a.ogg", "b.ogg"}},
                      StartCase{0.34, {"b.ogg", "c.ogg", "a.ogg", "b.ogg", "c.ogg"}},
                      StartCase{0.6667, {"c.ogg", "a.ogg", "b.ogg", "c.ogg", "a.ogg"}},
                      StartCase{0.9999, {"c.ogg", "a.ogg", "b.ogg", "c.ogg", "a.ogg"}}));

TEST_F(MusicPlayerTest, OneFilePlaysAgainAndAgain) {
    files({"only.mp3"});
    auto music = player(0.99);
    EXPECT_EQ(run(*music, 4), (Names{"only.mp3", "only.mp3", "only.mp3", "only.mp3"}));
}

// Only a and c count. The hidden file, the subfolder's file and the hidden folder are left out, so
// floor(0.5 * 2) = 1 picks c.
TEST_F(MusicPlayerTest, HiddenFilesAndSubFoldersAreNeverPlayed) {
    files({".hidden.ogg", "a.ogg", "c.ogg"});
    fs::create_directory(folder.path() / "b");
    writeFile(folder.path() / "b" / "inner.ogg", "music");
    fs::create_directory(folder.path() / ".cache");
    // Two files count, so 0.5 picks the second.
    auto music = player(0.5);
    EXPECT_EQ(run(*music, 5), (Names{"c.ogg", "a.ogg", "c.ogg", "a.ogg", "c.ogg"}));
}

class FaultyPiece : public MusicPlayerTest, public ::testing::WithParamInterface<Fault> {};

// The first poll ends a and opens the faulty file. The next poll passes it over to c. Because play
// set the position back to 0, the third poll leaves c playing.
TEST_P(FaultyPiece, IsPassedOverAtTheNextPoll) {
    files({"a.ogg", "b.txt", "c.ogg"});
    log->faults["b.txt"] = GetParam();
    auto music = player(0);
    music->startMusic();
    log->position = 1.0;
    music->testMusic();
    EXPECT_EQ(log->opened, (Names{"a.ogg", "b.txt"}));
    music->testMusic();
    EXPECT_EQ(log->opened, (Names{"a.ogg", "b.txt", "c.ogg"}));
    music->testMusic();
    EXPECT_EQ(log->opened.size(), 3U) << "the piece after the faulty one must play on";
}

INSTANTIATE_TEST_SUITE_P(Table, FaultyPiece,
                         ::testing::Values(Fault::LoadFails, Fault::LoadThrows,
                                           Fault::DurationFails, Fault::PositionFails,
                                           Fault::QueryThrows, Fault::PositionNaN));

// No piece ever plays, so startMusic opens x and each of the three polls opens the next file,
// wrapping round.
TEST_F(MusicPlayerTest, FolderOfUnplayableFilesCyclesOnePerPoll) {
    files({"x.txt", "y.txt"});
    log->faults = {{"x.txt", Fault::LoadFails}, {"y.txt", Fault::LoadFails}};
    auto music = player(0);
    music->startMusic();
    for (int i = 0; i < 3; ++i) {
        music->testMusic();
    }
    EXPECT_EQ(log->opened, (Names{"x.txt", "y.txt", "x.txt", "y.txt"}));
}

// The listing is taken once per round. The removed b is still tried and yields null, and the next
// poll starts a fresh listing of a and c.
TEST_F(MusicPlayerTest, FilesChangedDuringARoundCountFromTheNextRound) {
    files({"a.ogg", "b.ogg"});
    auto music = player(0);
    music->startMusic();
    files({"c.ogg"});
    fs::remove(folder.path() / "b.ogg");
    // b was listed at the start and fails now; the fresh listing brings c.
    log->position = 1.0;
    music->testMusic();
    music->testMusic();
    playToEnd(*music);
    EXPECT_EQ(log->opened, (Names{"a.ogg", "b.ogg", "a.ogg", "c.ogg"}));
}

TEST_F(MusicPlayerTest, MissingOrEmptyFolderMeansNoMusic) {
    fs::create_directory(folder.path() / "empty");
    fs::create_directory(folder.path() / "dirs-only");
    fs::create_directory(folder.path() / "dirs-only" / "sub");
    writeFile(folder.path() / "dirs-only" / ".hidden.ogg", "music");
    for (const char* name : {"missing", "empty", "dirs-only"}) {
        // A missing folder still counts as enabled; it only stays silent.
        auto music = player(0, (folder.path() / name).string());
        EXPECT_TRUE(music->enabled());
        music->startMusic();
        for (int i = 0; i < 3; ++i) {
            music->testMusic();
        }
        music->StopMusic();
        EXPECT_EQ(log->opened, Names{}) << name;
    }
}

TEST_F(MusicPlayerTest, FolderEmptiedWhilePlayingFallsSilent) {
    files({"a.ogg"});
    auto music = player(0);
    music->startMusic();
    // Once a has ended and the listing comes up empty, the player stays silent. Putting the file
    // back and polling again does not restart it.
    fs::remove(folder.path() / "a.ogg");
    log->position = 1.0;
    for (int i = 0; i < 3; ++i) {
        music->testMusic();
    }
    files({"a.ogg"});
    music->testMusic();
    EXPECT_EQ(log->opened, Names{"a.ogg"});
    EXPECT_EQ(log->live, 0);
}

TEST_F(MusicPlayerTest, PollsBeforeStartAndAfterStopPlayNothing) {
    files({"a.ogg", "b.ogg"});
    auto music = player(0);
    // A poll before startMusic opens nothing, and the poll after StopMusic opens nothing even at
    // position 1.0.
    music->testMusic();
    EXPECT_EQ(log->opened, Names{});
    music->startMusic();
    EXPECT_EQ(log->live, 1);
    music->StopMusic();
    EXPECT_EQ(log->live, 0);
    log->position = 1.0;
    music->testMusic();
    EXPECT_EQ(log->opened, Names{"a.ogg"});
}

// MusicPath as stored by the settings program; relative paths are taken from a working folder
// that holds real folders named "none" and "None", so only the rule can keep "none" silent.
struct StoredCase {
    std::optional<std::string> value;
    bool enabled;
};

class StoredMusicPath : public MusicPlayerTest, public ::testing::WithParamInterface<StoredCase> {
  protected:
    // Changing the working folder makes the relative values "none", "None" and "./none" resolve to
    // real folders, each holding a.ogg. TearDown restores the old folder.
    void SetUp() override {
        for (const char* name : {"none", "None"}) {
            fs::create_directory(folder.path() / name);
            writeFile(folder.path() / name / "a.ogg", "music");
        }
        oldDir_ = fs::current_path();
        fs::current_path(folder.path());
    }
    void TearDown() override { fs::current_path(oldDir_); }

  private:
    fs::path oldDir_;
};

TEST_P(StoredMusicPath, IsReadOnceAndEmptyOrNoneMeansSilence) {
    SettingsStore store(folder.path() / "config", "WEXA2003");
    if (GetParam().value) {
        ASSERT_TRUE(store.set("Settings", "MusicPath", *GetParam().value));
    }
    BgMusic music(MusicSettings(store), std::make_unique<FakeMedia>(log), [] { return 0.0; });
    // The stored value changes after construction, yet musicPath still reports the first one,
    // which shows the path is read only once.
    ASSERT_TRUE(store.set("Settings", "MusicPath", "elsewhere"));

    EXPECT_EQ(music.musicPath(), GetParam().value.value_or(""));
    EXPECT_EQ(music.enabled(), GetParam().enabled);
    music.startMusic();
    log->position = 1.0;
    music.testMusic();
    music.StopMusic();
    // When enabled, the one file opens at start and again after the poll at 1.0 ends it.
    const Names expected = GetParam().enabled ? Names{"a.ogg", "a.ogg"} : Names{};
    EXPECT_EQ(log->opened, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, StoredMusicPath,
                         ::testing::Values(StoredCase{std::nullopt, false}, StoredCase{"", false},
                                           StoredCase{"none", false}, StoredCase{"None", true},
                                           StoredCase{"./none", true}));

// Seeds are seconds since midnight: over one day every position must come up about equally.
TEST(FirstPiece, SeedsOfADaySpreadEvenlyOverTheFolder) {
    std::vector<double> draws;
    // The seeds cover every second of a day. For each folder size, each position must come within
    // 4 % of an even share; with 7 files that is about 12343 hits, give or take 494.
    for (std::uint32_t seed = 0; seed < 86400; ++seed) {
        draws.push_back(firstDraw(seed));
    }
    for (const std::size_t count : {1U, 2U, 3U, 7U}) {
        std::vector<int> hits(count);
        for (const double r : draws) {
            const std::size_t k = firstPiece(count, r);
            ASSERT_LT(k, count) << "draw " << r;
            ++hits[k];
        }
        const double expected = 86400.0 / static_cast<double>(count);
        for (std::size_t k = 0; k < count; ++k) {
            EXPECT_NEAR(hits[k], expected, expected * 0.04) << count << " files, position " << k;
        }
    }
}

} // namespace
} // namespace tarvel
