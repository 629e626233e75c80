#pragma once
// The six sound effects: numbers 0 impact, 1 click, 2 explosion, 3 jump, 4 cheat, 5 win.
// Each play starts an independent one-shot instance in the next of 100 playback slots; the
// instance a slot held before is released (and stops if it still sounds).

#include "common/run_settings.h"

namespace tarvel {

namespace sound {
enum Id : int {
    Impact = 0,
    Click = 1,
    Explosion = 2,
    Jump = 3,
    Cheat = 4,
    Win = 5,
};
} // namespace sound

// Where the instances actually sound: SDL2_mixer in the program, a recorder in tests.
class SoundBackend {
  public:
    virtual ~SoundBackend() = default;
    // Starts sound `sound` in slot `slot` (0 to 99), replacing what the slot held.
    virtual void startVoice(int slot, int sound) = 0;
};

// No sound at all: runs played without a player (the checker, replays checked headless).
class SilentBackend : public SoundBackend {
  public:
    void startVoice(int /*slot*/, int /*sound*/) override {}
};

class SoundEffects {
  public:
    static constexpr int kSlotCount = 100;

    SoundEffects(const RunSettings& settings, SoundBackend& backend)
        : settings_(settings), backend_(backend) {}

    // Nothing while sound is switched off; otherwise the next slot plays sound n.
    void playsound(int n) {
        if (!settings_.soundon) {
            return;
        }
        voicecounter_ = (voicecounter_ + 1) % kSlotCount;
        backend_.startVoice(voicecounter_, n);
    }

    int voicecounter() const { return voicecounter_; }

  private:
    const RunSettings& settings_;
    SoundBackend& backend_;
    int voicecounter_ = 0;
};

} // namespace tarvel
