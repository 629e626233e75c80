// The music-folder player on the real SDL2_mixer music stream, mixed into a file by SDL's disk
// audio driver: short WAVE pieces play, end and give way to the next, a text file is passed
// over, and what was mixed is read back.

#include "audio/mixed_levels.h"
#include "audio/music/bg_music.h"
#include "audio/music/mixer_music.h"
#include "platform/temp_folder.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace tarvel {
namespace {

namespace fs = std::filesystem;
using testing::levelsHeard;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

constexpr int kFrequency = 22050;

// A RIFF WAVE of 8-bit unsigned mono PCM, every sample `level` away from the middle.
std::string constantWave(int level, int samples) {
    std::string w;
    auto u32 = [&w](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            w.push_back(static_cast<char>(v >> (8 * i)));
        }
    };
    auto u16 = [&w](std::uint16_t v) {
        w.push_back(static_cast<char>(v));
        w.push_back(static_cast<char>(v >> 8));
    };
    w += "RIFF";
    u32(36 + static_cast<std::uint32_t>(samples));
    w += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kFrequency);
    u32(kFrequency); // bytes per second
    u16(1);          // block
    u16(8);          // bits
    w += "data";
    u32(static_cast<std::uint32_t>(samples));
    w.append(static_cast<std::size_t>(samples), static_cast<char>(128 + level));
    return w;
}

struct Started {
    std::string name;
    bool playing;
    double duration;
};

// Passes everything to SDL2_mixer and notes what was started.
class RecordingMedia : public MusicMedia {
  public:
    explicit RecordingMedia(std::vector<Started>& log) : log_(log) {}

    std::unique_ptr<MusicPiece> play(const fs::path& file) override {
        std::unique_ptr<MusicPiece> piece = mixer_->play(file);
        log_.push_back({file.filename().string(), piece != nullptr,
                        piece ? piece->duration().value_or(-1) : -1});
        return piece;
    }

  private:
    std::unique_ptr<MusicMedia> mixer_ = makeMixerMusic();
    std::vector<Started>& log_;
};

class MixerMusicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        output = folder.path() / "mixed.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        // One millisecond per buffer: the mixer runs far ahead of the wall clock.
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        fs::create_directory(folder.path() / "music");
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // 16-bit stereo samples written by the disk driver, once the device is closed.
    std::vector<std::int16_t> mixed() {
        Mix_CloseAudio();
        const std::string bytes = readFile(output);
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    TempFolder folder;
    fs::path output;
};

TEST_F(MixerMusicTest, PiecesPlayEndAndGiveWayTextFilePassedOver) {
    const fs::path music = folder.path() / "music";
    const int samples = kFrequency / 20; // 0.05 s
    writeFile(music / "a.wav", constantWave(40, samples));
    writeFile(music / "b.wav", constantWave(-40, samples));
    writeFile(music / "notes.txt", "Titelliste: a, b\n");

    std::vector<Started> log;
    {
        BgMusic player(music.string(), std::make_unique<RecordingMedia>(log), [] { return 0.0; });
        player.startMusic();
        // Until the second a.wav has ended too, so that it has been mixed for certain: the
        // fifth start comes only once the fourth piece is over.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (log.size() < 5 && std::chrono::steady_clock::now() < deadline) {
            player.testMusic();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        player.StopMusic();
    }

    ASSERT_EQ(log.size(), 5U) << "the pieces did not come to an end in time";
    const char* names[] = {"a.wav", "b.wav", "notes.txt", "a.wav", "b.wav"};
    const bool playing[] = {true, true, false, true, true};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(log[i].name, names[i]) << i;
        EXPECT_EQ(log[i].playing, playing[i]) << i;
        if (playing[i]) {
            EXPECT_NEAR(log[i].duration, 0.05, 0.002) << i;
        }
    }

    // The output went a, b, a at full volume, the text file adding nothing. The last b.wav was
    // stopped as it began and may or may not have been mixed.
    std::vector<int> heard = levelsHeard(mixed());
    if (heard.size() == 4 && heard.back() == -40) {
        heard.pop_back();
    }
    EXPECT_EQ(heard, (std::vector<int>{40, -40, 40}));
}

TEST_F(MixerMusicTest, PieceReportsItsLengthAndProgressThenStops) {
    // Long enough that the polls below see it under way even when they come seldom.
    writeFile(folder.path() / "music" / "long.wav", constantWave(20, 10 * kFrequency));
    std::unique_ptr<MusicMedia> mixer = makeMixerMusic();
    std::unique_ptr<MusicPiece> piece = mixer->play(folder.path() / "music" / "long.wav");
    ASSERT_NE(piece, nullptr) << Mix_GetError();
    EXPECT_NEAR(piece->duration().value_or(-1), 10.0, 0.002);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);

    std::optional<double> position = piece->position();
    std::optional<double> last = position;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (position && std::chrono::steady_clock::now() < deadline) {
        last = position;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        position = piece->position();
    }
    EXPECT_FALSE(position) << "a piece that has stopped must report no position";
    ASSERT_TRUE(last);
    EXPECT_GT(*last, 0.0);
    EXPECT_LE(*last, 10.0 + 1e-9);

    EXPECT_EQ(mixer->play(folder.path() / "music" / "missing.wav"), nullptr);
}

} // namespace
} // namespace tarvel
