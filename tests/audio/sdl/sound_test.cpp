// The sound effects through SDL2_mixer into SDL's disk audio driver: what was mixed is read
// back from the file and looked at.

#include "audio/mixed_levels.h"
#include "audio/sdl/sdl_sound.h"
#include "game/game.h"
#include "graphics/recording_drawing.h"
#include "graphics/run_drawing.h"
#include "platform/key_codes.h"
#include "platform/scripted_platform.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace tarvel {
namespace {

using testing::levelsHeard;

constexpr int kFrequency = 22050;

// Watches the stream as the mixer hands it to the device, so that a test waits for what it
// needs to have been mixed rather than for a stretch of time: a busy machine mixes less in
// the same time.
class MixWatch {
  public:
    void start() {
        {
            std::lock_guard lock(mutex_);
            stream_.clear();
        }
        Mix_SetPostMix(&MixWatch::mixed, this);
    }
    void stop() { Mix_SetPostMix(nullptr, nullptr); }

    // Waits until a sample at this 8-bit level has been mixed.
    bool heard(int level) {
        return waitFor([level](const std::vector<std::int16_t>& stream) {
            for (const std::int16_t s : stream) {
                if (std::abs(s - level * 256) < 128) {
                    return true;
                }
            }
            return false;
        });
    }
    // Waits until this many more stereo frames have been mixed.
    bool mixFor(int frames) {
        std::size_t wanted = 0;
        {
            std::lock_guard lock(mutex_);
            wanted = stream_.size() + 2 * static_cast<std::size_t>(frames);
        }
        return waitFor(
            [wanted](const std::vector<std::int16_t>& stream) { return stream.size() >= wanted; });
    }

  private:
    static void mixed(void* self, Uint8* stream, int length) {
        auto& watch = *static_cast<MixWatch*>(self);
        {
            std::lock_guard lock(watch.mutex_);
            const std::size_t at = watch.stream_.size();
            watch.stream_.resize(at + static_cast<std::size_t>(length) / 2);
            std::memcpy(watch.stream_.data() + at, stream, static_cast<std::size_t>(length));
        }
        watch.changed_.notify_all();
    }

    template <typename Done> bool waitFor(Done done) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return done(stream_); });
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::int16_t> stream_;
};

// A RIFF WAVE of 8-bit unsigned mono PCM at 22050 Hz, every sample `level` above the middle.
std::vector<unsigned char> constantWave(int level, int samples) {
    std::vector<unsigned char> w;
    auto text = [&w](std::string_view s) {
        for (const char c : s) {
            w.push_back(static_cast<unsigned char>(c));
        }
    };
    auto u32 = [&w](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            w.push_back(static_cast<unsigned char>(v >> (8 * i)));
        }
    };
    auto u16 = [&w](std::uint16_t v) {
        w.push_back(static_cast<unsigned char>(v));
        w.push_back(static_cast<unsigned char>(v >> 8));
    };
    text("RIFF");
    u32(36 + static_cast<std::uint32_t>(samples));
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);          // PCM
    u16(1);          // mono
    u32(kFrequency); // samples per second
    u32(kFrequency); // bytes per second
    u16(1);          // block
    u16(8);          // bits
    text("data");
    u32(static_cast<std::uint32_t>(samples));
    w.resize(w.size() + static_cast<std::size_t>(samples), static_cast<unsigned char>(128 + level));
    return w;
}

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file = std::filesystem::temp_directory_path() /
               ("tarvel_audio_" + std::to_string(::getpid()) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove(file); }

    // Opens the sound with the given files (the embedded ones when none are given).
    SdlSound& open(std::map<std::string, std::vector<unsigned char>, std::less<>> files = {}) {
        files_ = std::move(files);
        SdlSound::Source source;
        if (!files_.empty()) {
            source = [this](std::string_view name) -> std::span<const unsigned char> {
                asked.emplace_back(name);
                const auto it = files_.find(name);
                if (it == files_.end()) {
                    return {};
                }
                return it->second;
            };
        }
        sound = std::make_unique<SdlSound>(platform, source);
        sound->initsound();
        watch.start();
        return *sound;
    }

    // Closes the device and reads what it wrote: 16-bit stereo samples, one value per channel.
    std::vector<std::int16_t> mixed() {
        watch.stop();
        sound.reset();
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    static int peak(const std::vector<std::int16_t>& samples) {
        int p = 0;
        for (const std::int16_t s : samples) {
            p = std::max(p, std::abs(static_cast<int>(s)));
        }
        return p;
    }

    std::filesystem::path file;
    ScriptedPlatform platform;
    // Outlives the sound: the mixer calls it until the device is closed.
    MixWatch watch;
    std::unique_ptr<SdlSound> sound;
    std::vector<std::string> asked;

  private:
    std::map<std::string, std::vector<unsigned char>, std::less<>> files_;
};

// The six test sounds: constant levels, long enough to outlast every wait below.
std::map<std::string, std::vector<unsigned char>, std::less<>> levelSounds() {
    std::map<std::string, std::vector<unsigned char>, std::less<>> files;
    const char* names[] = {"AUFPRALL.wav", "KLICK.wav", "XPLOSION.wav",
                           "JUMP.wav",     "CHEAT.wav", "WIN.wav"};
    for (const char* name : names) {
        files[name] = constantWave(40, 4 * kFrequency);
    }
    files["KLICK.wav"] = constantWave(10, 4 * kFrequency);
    return files;
}

TEST_F(SoundTest, SixSoundsLoadInTheirOrderFromTheProgram) {
    open(levelSounds());
    EXPECT_EQ(asked, (std::vector<std::string>{"AUFPRALL.wav", "CHEAT.wav", "KLICK.wav", "JUMP.wav",
                                               "WIN.wav", "XPLOSION.wav"}));
    sound.reset();
    // The program's own sounds all load.
    SdlSound& own = open();
    for (int n = 0; n < 6; ++n) {
        EXPECT_TRUE(own.loaded(n)) << n;
    }
}

TEST_F(SoundTest, TwoQuickPlaysOverlap) {
    RunSettings settings;
    SoundEffects effects(settings, open(levelSounds()));
    effects.playsound(sound::Jump);
    ASSERT_TRUE(watch.heard(40)) << "the first jump was never mixed";
    effects.playsound(sound::Jump);
    EXPECT_TRUE(watch.heard(80)) << "the second jump did not join the first";
    // One instance alone, then both together.
    EXPECT_EQ(levelsHeard(mixed()), (std::vector<int>{40, 80}));
}

TEST_F(SoundTest, ANewSoundInASlotStopsTheOldOne) {
    SdlSound& s = open(levelSounds());
    s.startVoice(7, sound::Jump);
    ASSERT_TRUE(watch.heard(40)) << "the jump was never mixed";
    s.startVoice(7, sound::Click);
    EXPECT_EQ(s.playing(), 1);
    EXPECT_TRUE(watch.heard(10)) << "the click was never mixed";
    EXPECT_EQ(s.playing(), 1); // the click still sounds
    // The jump, then the click alone: never both at once (50), and the jump never comes back.
    EXPECT_EQ(levelsHeard(mixed()), (std::vector<int>{40, 10}));
}

TEST_F(SoundTest, SoundSwitchedOffPlaysNothing) {
    RunSettings settings;
    settings.soundon = false;
    SoundEffects effects(settings, open(levelSounds()));
    effects.playsound(sound::Win);
    EXPECT_EQ(effects.voicecounter(), 0);
    ASSERT_TRUE(watch.mixFor(kFrequency / 2));
    EXPECT_EQ(peak(mixed()), 0);
}

TEST_F(SoundTest, ASoundThatDoesNotLoadStaysSilentAndTheOthersPlay) {
    auto files = levelSounds();
    files["KLICK.wav"] = {'n', 'o', 'p', 'e'};
    SdlSound& s = open(files);
    EXPECT_FALSE(s.loaded(sound::Click));
    EXPECT_TRUE(s.loaded(sound::Jump));
    s.startVoice(1, sound::Click);
    EXPECT_EQ(s.playing(), 0);
    s.startVoice(2, sound::Jump);
    EXPECT_EQ(s.playing(), 1);
}

TEST_F(SoundTest, NoAudioDeviceEndsTheProgramWithItsMessage) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    try {
        open(levelSounds());
        ADD_FAILURE() << "the program went on without sound";
    } catch (const ProcessExit& exit) {
        EXPECT_NE(exit.code, 0);
    }
    EXPECT_EQ(platform.messages, std::vector<std::string>{"Audiohardware nicht gefunden !"});
}

TEST_F(SoundTest, AJumpInARunMakesSoundAndNoneWithSoundOff) {
    for (const bool soundon : {true, false}) {
        SCOPED_TRACE(soundon);
        GameState state;
        state.settings.soundon = soundon;
        state.level.lines[0] = std::string(100, '.');
        for (int k = 1; k <= 7; ++k) {
            state.level.lines[static_cast<std::size_t>(k)] = std::string(100, 'R');
        }
        state.level.grav = 0.05f;
        SdlSound& real = open(); // the program's own sounds
        SoundEffects effects(state.settings, real);
        ScriptedPlatform run;
        RecordingDrawing drawing;
        drawing.recording = false;
        drawing.onFlip = [&run] { run.nextFrame(); };
        run.pressKey(2, vk::Space);
        run.releaseKey(3, vk::Space);
        run.pressKey(5, vk::Escape);
        RunDrawing runScreen{drawing};
        Game game(state, Services{run, runScreen, effects, nullptr});
        game.spiel();
        // Half a second of stream after the run holds the jump's start, however slowly it
        // came.
        ASSERT_TRUE(watch.mixFor(kFrequency / 2));
        const auto samples = mixed();
        if (soundon) {
            EXPECT_GT(peak(samples), 1000);
        } else {
            EXPECT_EQ(peak(samples), 0);
        }
        std::filesystem::remove(file);
    }
}

} // namespace
} // namespace tarvel
