#pragma once
// The six sound effects on SDL2_mixer: each sound is loaded once from the program's WAVE
// files, and a playback slot is a mixing channel, so a new sound in a slot stops what the
// slot played before while every other slot sounds on.

#include "audio/sound_effects.h"
#include "platform/platform.h"

#include <array>
#include <functional>
#include <span>
#include <string_view>

struct Mix_Chunk;

namespace tarvel {

class SdlSound : public SoundBackend {
  public:
    // Where the sounds come from: the embedded files unless a test brings its own.
    using Source = std::function<std::span<const unsigned char>(std::string_view)>;

    explicit SdlSound(Platform& platform, Source source = {});
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Opens the audio device and loads the six sounds. Without an audio device the program
    // ends with its message.
    void initsound();

    // True while sound n was loaded (a sound that failed to load stays silent).
    bool loaded(int n) const;
    // Number of slots that are sounding right now.
    int playing() const;

    void startVoice(int slot, int sound) override;

    // The effects' volume, 0 to 100 %: at 0 no sound is started at all.
    void setVolume(int percent);
    // How often sound n was started since the sounds were opened (the record tests read).
    long started(int n) const;

  private:
    Platform& platform_;
    Source source_;
    bool open_ = false;
    std::array<Mix_Chunk*, 6> chunks_{};
    std::array<long, 6> started_{};
    int volume_ = 100;
};

} // namespace tarvel
