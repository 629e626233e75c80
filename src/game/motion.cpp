// The motion step: speed keys, jump, steering, the sideways step, gravity and landing, the
// joystick, and the hand-over to the tile effects.

#include "common/numeric.h"
#include "game/motion_limits.h"
#include "game/run_rules.h"
#include "levels/track.h"
#include "platform/key_codes.h"

#include <cmath>
#include <cstdint>

namespace tarvel {

namespace {

constexpr double kSpeedKeyAccel = 0.1;
using motion::kJumpLift;
using motion::kJumpSpeed;
using motion::kMaxZspeed;
constexpr double kJoystickDeadZone = 5000;
constexpr double kJoystickSpeed = 0.1;

double sign(double v) {
    return static_cast<double>((v > 0) - (v < 0));
}

// The deflection ratio of a joystick axis, (reading - centre) / centre, when the stick is
// outside its dead zone. A centre reading of 0 gives no ratio at all: the axis is ignored
// rather than steering with an infinite value.
bool deflection(std::int32_t reading, std::int32_t centre, double& ratio) {
    const double d = static_cast<double>(reading) - centre;
    if (std::abs(d) <= kJoystickDeadZone || centre == 0) {
        return false;
    }
    ratio = d / centre;
    return true;
}

} // namespace

void RunRules::clampZspeed() {
    RunnerState& r = state_.runner;
    if (r.zspeed < 0) {
        r.zspeed = 0;
    }
    if (r.zspeed > kMaxZspeed) {
        r.zspeed = static_cast<float>(kMaxZspeed);
    }
}

void RunRules::motionStep() {
    RunnerState& r = state_.runner;
    const LevelRecord& level = state_.level;
    const bool paused = state_.settings.paused;

    // The cheat keys still see the joystick buttons of the previous reading.
    cheatKeys();
    platform_.readJoystick(state_.joystick);

    if (keyDown(platform_.keyState(vk::Up)) && !paused) {
        r.zspeed = single(r.zspeed + r.frametime * kSpeedKeyAccel);
    }
    if (keyDown(platform_.keyState(vk::Down)) && !paused) {
        r.zspeed = single(r.zspeed - r.frametime * kSpeedKeyAccel);
    }

    const bool jumpKey = keyPressed(platform_.keyState(vk::Space));
    const bool button1 = (state_.joystick.buttons & 1u) != 0;
    if ((jumpKey || button1) && !paused && jumpMayStart(level, r)) {
        r.ypos = single(r.ypos + kJumpLift);
        r.yspeed = kJumpSpeed;
        r.xspeed = single(r.xspeed / 2.0);
        sound_.playsound(sound::Jump);
    }
    clampZspeed();

    steering();

    const double limit = std::sqrt(static_cast<double>(r.zspeed) + 1) / 4;
    if (std::abs(r.xspeed) > limit) {
        r.xspeed = single(sign(r.xspeed) * limit);
    }

    // The sideways step is not scaled by the frame time, so a paused runner would drift on.
    if (!paused) {
        testx(level, r);
    }

    verticalMotion();

    // Pushing the stick forward gives smaller y readings and speeds up.
    double ratio = 0;
    if (deflection(state_.joystick.y, joyy0_, ratio)) {
        r.zspeed = single(r.zspeed - ratio * kJoystickSpeed * r.frametime);
    }
    clampZspeed();

    const float h = bhoehe(level, r);
    if (r.ypos == h) {
        floorEffect();
    } else if (r.ypos < h) {
        frontalCollision();
    }
    clampZspeed();
}

// Gravity, the cheat's hovering and the landing, for a runner above its floor.
void RunRules::verticalMotion() {
    RunnerState& r = state_.runner;
    const LevelRecord& level = state_.level;
    if (r.ypos > bhoehe(level, r)) {
        bool hovering = false;
        if (cheatModifier()) {
            hovering = flyingRule();
        }
        if (!hovering) {
            r.yspeed = single(r.yspeed - static_cast<double>(level.grav) * r.frametime);
        }
        r.ypos = single(r.ypos + static_cast<double>(r.frametime) * r.yspeed);
        const float h = bhoehe(level, r);
        if (r.ypos < h) {
            r.ypos = h;
            r.yspeed = 0;
            sound_.playsound(sound::Impact);
        }
    }
}

void RunRules::steering() {
    RunnerState& r = state_.runner;
    const LevelRecord& level = state_.level;
    if (state_.settings.paused) {
        return;
    }
    const int c = aktchar(level, r);
    const float h = bhoehe(level, r);
    // On a slippery tile there is no grip: the runner slides on with its sideways speed.
    if (tileKind(c).slippery && r.ypos == h) {
        return;
    }
    const bool onGround = r.ypos == h || insideTunnel(c, r.ypos);
    const double s = std::sqrt(static_cast<double>(r.zspeed) + 1);
    const double accel = onGround ? s / 50 : s / 200;

    double ratio = 0;
    if (keyDown(platform_.keyState(vk::Left))) {
        if (onGround && r.xspeed > 0) {
            r.xspeed = 0;
        }
        r.xspeed = single(r.xspeed - accel * r.frametime);
    } else if (keyDown(platform_.keyState(vk::Right))) {
        if (onGround && r.xspeed < 0) {
            r.xspeed = 0;
        }
        r.xspeed = single(r.xspeed + accel * r.frametime);
    } else if (deflection(state_.joystick.x, joyx0_, ratio)) {
        if (onGround && sign(ratio * accel) == -sign(r.xspeed)) {
            r.xspeed = 0;
        }
        r.xspeed = single(r.xspeed + ratio * accel * r.frametime);
    } else if (onGround) {
        // With no direction given the runner stops sideways at once on the ground.
        r.xspeed = 0;
    }
}

} // namespace tarvel
