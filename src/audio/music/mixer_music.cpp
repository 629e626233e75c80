#include "audio/music/mixer_music.h"

#include <SDL_mixer.h>

#include <limits>

namespace tarvel {

namespace {

struct FreeMusic {
    // Freeing a music that still plays halts it first.
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
using MusicHandle = std::unique_ptr<Mix_Music, FreeMusic>;

class MixerPiece : public MusicPiece {
  public:
    explicit MixerPiece(MusicHandle music) : music_(std::move(music)) {}

    std::optional<double> duration() override {
        const double seconds = Mix_MusicDuration(music_.get());
        // Some decoders cannot tell a length; such a piece ends when the stream stops, which
        // position() reports.
        if (seconds < 0) {
            return std::numeric_limits<double>::infinity();
        }
        return seconds;
    }

    std::optional<double> position() override {
        // The mixer halts the stream at its end and then no longer tracks it: a piece that
        // has stopped has no position left, and the player takes that as its end.
        if (Mix_PlayingMusic() == 0) {
            return std::nullopt;
        }
        const double seconds = Mix_GetMusicPosition(music_.get());
        // A decoder that cannot tell its position is still playing; its end comes as above.
        return seconds < 0 ? 0.0 : seconds;
    }

  private:
    MusicHandle music_;
};

class MixerMusic : public MusicMedia {
  public:
    std::unique_ptr<MusicPiece> play(const std::filesystem::path& file) override {
        MusicHandle music(Mix_LoadMUS(file.c_str()));
        if (!music) {
            return nullptr;
        }
        Mix_VolumeMusic(volume_);
        if (Mix_PlayMusic(music.get(), 0) != 0) {
            return nullptr;
        }
        return std::make_unique<MixerPiece>(std::move(music));
    }

    void setVolume(int percent) override {
        volume_ = percent * MIX_MAX_VOLUME / 100;
        Mix_VolumeMusic(volume_);
    }

  private:
    int volume_ = MIX_MAX_VOLUME;
};

} // namespace

std::unique_ptr<MusicMedia> makeMixerMusic() {
    return std::make_unique<MixerMusic>();
}

} // namespace tarvel
