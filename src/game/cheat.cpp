// Cheat mode: its decision at the run start, the cheat keys and flying.

#include "game/run_rules.h"
#include "platform/key_codes.h"

#include <cstdint>

namespace tarvel {

namespace {

constexpr std::int32_t kCheatHoldMs = 4000;
constexpr std::int32_t kCheatSoundMs = 2000;
constexpr float kFreshPush = 0.5f;

} // namespace

void RunRules::decideCheatmode(std::int32_t t0, std::int32_t t1) {
    // Compared exactly: a phrase copied with a line break or in other letters does not count.
    state_.settings.cheatmode =
        platform_.clipboardText() == kCheatPhrase && clockDiff(t1, t0) > kCheatHoldMs;
}

bool RunRules::cheatModifier() {
    const bool ctrl = keyPressed(platform_.keyState(vk::Control));
    const bool button2 = (state_.joystick.buttons & 2u) != 0;
    return (ctrl || button2) && state_.settings.cheatmode;
}

void RunRules::cheatKeys() {
    RunnerState& r = state_.runner;
    if (!cheatModifier()) {
        return;
    }
    if (clockDiff(platform_.msclock(), state_.cheattick) > kCheatSoundMs) {
        sound_.playsound(sound::Cheat);
        state_.cheattick = platform_.msclock();
    }
    // Every digit is asked; the last one pressed in this order wins.
    for (int lane = kFirstTrackLane; lane <= kLastTrackLane; ++lane) {
        if (keyPressed(platform_.keyState(vk::Digit0 + lane))) {
            r.xpos = static_cast<float>(2 * lane - 8);
        }
    }
}

bool RunRules::flyingRule() {
    RunnerState& r = state_.runner;
    const double grav = state_.level.grav;
    // Space at the top of the climb holds the height; Space while falling pushes up again.
    if (keyPressed(platform_.keyState(vk::Space)) && r.yspeed >= 0 &&
        r.yspeed - grav * r.frametime <= 0) {
        r.yspeed = 0;
        return true;
    }
    if (keyPressed(platform_.keyState(vk::Space)) && r.yspeed < 0) {
        r.yspeed = kFreshPush;
        return true;
    }
    return false;
}

} // namespace tarvel
