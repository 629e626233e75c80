/*
 * Plays the sound effects through SDL2_mixer. The constructor picks where sound bytes come from,
 * and initsound opens the audio device, makes one mixing channel per playback slot, applies the
 * stored volume and loads each WAVE file into chunks_ at its sound number. startVoice then plays a
 * chunk on the channel whose number equals the slot. A volume set before initsound is kept and
 * applied once the device opens, and the destructor releases mixer state only if initsound
 * succeeded.
 */
#include "audio/sdl/sdl_sound.h"

#include "common/language.h"
#include "platform/resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace tarvel {

namespace {

constexpr int kFrequency = 22050;

// Loading order of the sounds and the number each is played by.
struct SoundFile {
    const char* name;
    int number;
};
// The number, not the position in this table, indexes chunks_ and started_, so each must lie in 0
// to 5.
constexpr SoundFile kSoundFiles[] = {
    {"AUFPRALL.wav", sound::Impact}, {"CHEAT.wav", sound::Cheat},
    {"KLICK.wav", sound::Click},     {"JUMP.wav", sound::Jump},
    {"WIN.wav", sound::Win},         {"XPLOSION.wav", sound::Explosion}};

} // namespace

SdlSound::SdlSound(Platform& platform, Source source)
    : platform_(platform), source_(std::move(source)) {
    // An empty source falls back to the program's embedded resources.
    if (!source_) {
        source_ = [](std::string_view name) { return resource(name); };
    }
}

SdlSound::~SdlSound() {
    // Without a successful initsound no SDL audio state exists, so nothing is halted or closed.
    if (!open_) {
        return;
    }
    Mix_HaltChannel(-1);
    for (Mix_Chunk*& chunk : chunks_) {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
            chunk = nullptr;
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::initsound() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "tarvel: audio: %s\n", Mix_GetError());
        platform_.messageBox(translated("Audiohardware nicht gefunden !"));
        platform_.exitProcess(1);
    }
    open_ = true;
    // As many channels as slots, so slot n maps directly to channel n.
    Mix_AllocateChannels(SoundEffects::kSlotCount);
    // Applies a volume stored before the device was open, e.g. 50 % gives 50 * 128 / 100 = 64.
    setVolume(volume_);
    for (const SoundFile& file : kSoundFiles) {
        const auto bytes = source_(file.name);
        Mix_Chunk* chunk = nullptr;
        if (!bytes.empty()) {
            chunk =
                Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        }
        if (chunk == nullptr) {
            std::fprintf(stderr, "tarvel: sound %s cannot be loaded: %s\n", file.name,
                         bytes.empty() ? "missing" : Mix_GetError());
        }
        // A failed load stores null, so loaded() is false and that sound stays silent.
        chunks_[static_cast<std::size_t>(file.number)] = chunk;
    }
}

bool SdlSound::loaded(int n) const {
    return n >= 0 && n < static_cast<int>(chunks_.size()) &&
           chunks_[static_cast<std::size_t>(n)] != nullptr;
}

int SdlSound::playing() const {
    return open_ ? Mix_Playing(-1) : 0;
}

void SdlSound::startVoice(int slot, int sound) {
    if (!open_ || slot < 0 || slot >= SoundEffects::kSlotCount) {
        return;
    }
    if (!loaded(sound) || volume_ == 0) {
        // The slot's old instance goes all the same; the new one is silent.
        Mix_HaltChannel(slot);
        return;
    }
    if (Mix_PlayChannel(slot, chunks_[static_cast<std::size_t>(sound)], 0) >= 0) {
        // Counts only starts the mixer accepted.
        ++started_[static_cast<std::size_t>(sound)];
    }
}

void SdlSound::setVolume(int percent) {
    volume_ = std::clamp(percent, 0, 100);
    if (open_) {
        Mix_Volume(-1, volume_ * MIX_MAX_VOLUME / 100);
    }
}

long SdlSound::started(int n) const {
    return n >= 0 && n < static_cast<int>(started_.size()) ? started_[static_cast<std::size_t>(n)]
                                                           : 0;
}

} // namespace tarvel
