/*
 * Plays a recording back in the game's window at the recorded pace while the viewer stays in
 * control. Each query of the run goes to the inner ReplayPlatform until the viewer stops; from
 * then on the platform answers with empty input, Escape held and a clock that runs on in real
 * time. msclock serves each recorded reading, and unless the run has diverged, pace waits in short
 * sleeps that keep pumping the real window until real time catches up with the capped recorded
 * time at the chosen speed. setPace and seek restart or move that reckoning.
 */
#include "replay/playback_platform.h"

#include "game/game_state.h"
#include "platform/key_codes.h"

#include <algorithm>

namespace tarvel {

namespace {

// Escape held and pressed: what a stopped playback answers, so the run leaves at its next look.
constexpr auto kEscapeHeld = static_cast<std::int16_t>(0x8001);

} // namespace

PlaybackPlatform::PlaybackPlatform(const Replay& replay, Platform& real)
    : replay_(replay), real_(real) {}

// A stop takes precedence over the replay's own verdict.
PlaybackEnd PlaybackPlatform::finish() {
    if (stopped_) {
        return PlaybackEnd::Stopped;
    }
    return replay_.finish() ? PlaybackEnd::AsRecorded : PlaybackEnd::Diverged;
}

void PlaybackPlatform::frameStarts() {
    if (!stopped_) {
        replay_.frameStarts();
    }
}

void PlaybackPlatform::watchViewer() {
    if (stopped_) {
        return;
    }
    // Both checks ask the real platform, never the recording.
    if (real_.quitRequested() || keyPressed(real_.keyState(vk::Escape))) {
        stopped_ = true;
        realAtStop_ = real_.msclock();
    }
}

void PlaybackPlatform::pumpReal() {
    // What the viewer typed is thrown away after each pump.
    real_.pumpMessages(dropped_);
    dropped_.clear();
    watchViewer();
    if (onPump) {
        onPump();
    }
}

void PlaybackPlatform::setPace(int quarters) {
    quarters_ = quarters;
    // Restarts the reckoning from now with nothing due, so time already waited for is not waited
    // for again at the new pace.
    realStart_ = real_.msclock();
    due_ = 0;
}

void PlaybackPlatform::seek(const ReplayPlatform::Position& position) {
    replay_.seek(position);
    // The next step is measured from the position's clock, not from the reading before the jump.
    lastReading_ = position.lastClock;
}

void PlaybackPlatform::pace(std::int32_t reading) {
    // The first reading only starts the real clock; nothing is due before it.
    if (!paced_) {
        paced_ = true;
        realStart_ = real_.msclock();
        return;
    }
    const std::int32_t step = clockDiff(reading, lastReading_);
    // A frame met again (a viewer went back) tells no gap twice.
    const bool newFrame = replay_.frame() >= newestFrame_;
    newestFrame_ = std::max(newestFrame_, replay_.frame());
    if (newFrame && (step < 0 || step > kMaxWaitMs)) {
        // Only the first gap's frame and step are kept; later gaps are only counted.
        if (gaps_++ == 0) {
            gapFrame_ = replay_.frame();
            gapMs_ = step;
        }
    }
    // A backward step adds nothing and a long one adds kMaxWaitMs, so a jump of 5000 ms counts as
    // 1000 ms.
    due_ += std::clamp(step, 0, kMaxWaitMs);
    while (!stopped_ && quarters_ != kNoWait) {
        const std::int64_t ahead =
            due_ * kAsRecorded / quarters_ - clockDiff(real_.msclock(), realStart_);
        if (ahead <= 0) {
            return;
        }
        real_.sleepMs(static_cast<int>(std::min<std::int64_t>(ahead, kPaceStepMs)));
        pumpReal();
    }
}

std::string PlaybackPlatform::gap() const {
    if (gaps_ == 0) {
        return {};
    }
    std::string text = "the recording's clock jumps by " + std::to_string(gapMs_) +
                       " ms in frame " + std::to_string(gapFrame_);
    if (gaps_ > 1) {
        text += " (" + std::to_string(gaps_) + " gaps in all)";
    }
    return text + "; it was played as a wait of at most " + std::to_string(kMaxWaitMs) + " ms";
}

std::int32_t PlaybackPlatform::msclock() {
    if (stopped_) {
        // The clock goes on in real time, so no loop of the run waits for ever.
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(lastReading_) +
            static_cast<std::uint32_t>(clockDiff(real_.msclock(), realAtStop_)));
    }
    const std::int32_t reading = replay_.msclock();
    // Once the run has diverged, readings are served without waiting.
    if (!replay_.diverged()) {
        pace(reading);
    }
    lastReading_ = reading;
    return reading;
}

std::int16_t PlaybackPlatform::keyState(int vk) {
    if (stopped_) {
        return vk == vk::Escape ? kEscapeHeld : std::int16_t{0};
    }
    return replay_.keyState(vk);
}

MousePosition PlaybackPlatform::mousePosition() {
    return stopped_ ? MousePosition{} : replay_.mousePosition();
}

bool PlaybackPlatform::readJoystick(JoystickReading& reading) {
    return !stopped_ && replay_.readJoystick(reading);
}

std::string PlaybackPlatform::clipboardText() {
    return stopped_ ? std::string() : replay_.clipboardText();
}

void PlaybackPlatform::pumpMessages(std::u32string& typed) {
    if (!stopped_) {
        replay_.pumpMessages(typed);
    }
    pumpReal();
}

bool PlaybackPlatform::displayLost() {
    return !stopped_ && replay_.displayLost();
}

bool PlaybackPlatform::quitRequested() {
    watchViewer();
    return stopped_ || replay_.quitRequested();
}

} // namespace tarvel
