#include "platform/scripted_platform.h"

#include <utility>

namespace tarvel {

ScriptedPlatform::ScriptedPlatform(int msPerFrame, std::int32_t startClock)
    : msPerFrame_(msPerFrame), clock_(startClock) {}

void ScriptedPlatform::pressKey(int frame, int vk) {
    schedule(frame, [this, vk] { keys_.keyDown(vk); });
}

void ScriptedPlatform::releaseKey(int frame, int vk) {
    schedule(frame, [this, vk] { keys_.keyUp(vk); });
}

void ScriptedPlatform::typeText(int frame, std::u32string text) {
    schedule(frame, [this, text = std::move(text)] { pendingTyped_ += text; });
}

void ScriptedPlatform::at(int frame, std::function<void()> action) {
    schedule(frame, std::move(action));
}

void ScriptedPlatform::schedule(int frame, std::function<void()> action) {
    if (!action) {
        return;
    }
    // multimap keeps equal keys in insertion order, so same-frame events run as scheduled.
    events_.emplace(frame, std::move(action));
    applyEvents();
}

void ScriptedPlatform::nextFrame() {
    tick(msPerFrame_);
    ++frame_;
    applyEvents();
}

void ScriptedPlatform::tick(int ms) {
    // The clock wraps like a 32-bit counter; unsigned arithmetic keeps that defined.
    clock_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(clock_) +
                                       static_cast<std::uint32_t>(ms));
}

void ScriptedPlatform::sleepMs(int milliseconds) {
    tick(milliseconds);
    if (onSleep) {
        onSleep();
    }
}

bool ScriptedPlatform::readJoystick(JoystickReading& reading) {
    if (!joystick) {
        return false;
    }
    reading = *joystick;
    return true;
}

void ScriptedPlatform::pumpMessages(std::u32string& typed) {
    ++pumps;
    typed += pendingTyped_;
    pendingTyped_.clear();
}

void ScriptedPlatform::applyEvents() {
    // Extract before running: an action may schedule further events (or advance the frame).
    while (!events_.empty() && events_.begin()->first <= frame_) {
        auto node = events_.extract(events_.begin());
        node.mapped()();
    }
}

} // namespace tarvel
