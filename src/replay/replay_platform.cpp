/*
 * Replays a recording as the platform: each platform call asks next for the recorded answer at the
 * current position and gets null if that answer is of another kind. frameStarts moves to the next
 * frame only once every answer of the current frame is used. The first mismatch is kept by diverge
 * as one line; after it, every query returns a neutral value and quitRequested asks the run to
 * end. position and seek save and restore the cursor fields, but never the divergence.
 */
#include "replay/replay_platform.h"

namespace tarvel {

namespace {

const char* queryName(Query query) {
    switch (query) {
    case Query::Clock:
        return "the clock";
    case Query::Key:
        return "a key";
    case Query::Mouse:
        return "the mouse";
    case Query::Joystick:
        return "the joystick";
    case Query::Typed:
        return "the typed characters";
    case Query::Clipboard:
        return "the clipboard";
    case Query::DisplayLost:
        return "whether the display is lost";
    case Query::QuitRequested:
        return "for a quit request";
    }
    return "?";
}

} // namespace

ReplayPlatform::ReplayPlatform(const Replay& replay) : replay_(replay) {}

// Only the first divergence is kept, with the frame it happened in; later ones are usually
// consequences of it.
void ReplayPlatform::diverge(const std::string& what) {
    if (divergence_.empty()) {
        divergence_ = "frame " + std::to_string(frame_) + ": " + what;
    }
}

bool ReplayPlatform::atFrameEnd() const {
    return frame_ >= replay_.frameCount() || at_ >= replay_.frameEnd(frame_);
}

// A key run served only in part keeps at_ on it, so the frame-end check fails and the frame cannot
// be left early.
void ReplayPlatform::frameStarts() {
    if (diverged()) {
        return;
    }
    if (!atFrameEnd()) {
        diverge("the run asked less than the recording holds");
        return;
    }
    ++frame_;
    read_ = false;
    keyAsk_ = 0;
    if (frame_ >= replay_.frameCount()) {
        diverge("the run goes on after the recording ends");
        return;
    }
    at_ = replay_.frameBegin(frame_);
}

ReplayPlatform::Position ReplayPlatform::position() const {
    return {frame_, at_, afterAnswer_, read_, answer_, keyAsk_, lastClock_};
}

void ReplayPlatform::seek(const Position& position) {
    frame_ = position.frame;
    at_ = position.at;
    afterAnswer_ = position.afterAnswer;
    read_ = position.read;
    answer_ = position.answer;
    keyAsk_ = position.keyAsk;
    lastClock_ = position.lastClock;
}

// The run must end on the recording's last frame with all of its answers used.
bool ReplayPlatform::finish() {
    if (!diverged() && (frame_ + 1 != replay_.frameCount() || !atFrameEnd())) {
        diverge("the run ended before the recording does");
    }
    return !diverged();
}

// The answer is read once and cached in answer_, so a key run can serve many asks. Other queries
// move past it at once, while keyState moves past a key run only after its last ask. The pointer
// stays good until the next read.
const Answer* ReplayPlatform::next(Query query, const char* asked) {
    if (diverged()) {
        return nullptr;
    }
    if (atFrameEnd()) {
        diverge(std::string("the run asked ") + asked + " after the frame's last answer");
        return nullptr;
    }
    if (!read_) {
        answer_ = replay_.answerAt(at_, afterAnswer_);
        read_ = true;
    }
    if (answer_.query != query) {
        diverge(std::string("the run asked ") + asked + ", the recording answers " +
                queryName(answer_.query));
        return nullptr;
    }
    if (query != Query::Key) {
        toNextAnswer();
    }
    return &answer_;
}

void ReplayPlatform::toNextAnswer() {
    at_ = afterAnswer_;
    read_ = false;
}

// After a divergence the last clock reading is returned again, so time stands still instead of
// jumping.
std::int32_t ReplayPlatform::msclock() {
    if (const Answer* a = next(Query::Clock, queryName(Query::Clock))) {
        lastClock_ = a->value;
    }
    return lastClock_;
}

std::int16_t ReplayPlatform::keyState(int vk) {
    const Answer* a = next(Query::Key, "a key");
    if (a == nullptr) {
        return 0;
    }
    // Keys firstKey to lastKey are each asked times in a row. With keys 65 to 67 and times 2, asks
    // 0 and 1 get key 65, 2 and 3 key 66, and 4 and 5 key 67; the sixth ask brings keyAsk_ to 6 =
    // 3 * 2, which resets it and moves on.
    const int recordedKey = a->firstKey + static_cast<int>(keyAsk_ / a->times);
    if (recordedKey != vk) {
        diverge("the run asked key " + std::to_string(vk) + ", the recording answers key " +
                std::to_string(recordedKey));
        return 0;
    }
    // 256 keys asked up to 2^24 times each are more asks than an int holds.
    if (++keyAsk_ == std::int64_t{a->lastKey - a->firstKey + 1} * a->times) {
        keyAsk_ = 0;
        toNextAnswer();
    }
    return static_cast<std::int16_t>(a->value);
}

MousePosition ReplayPlatform::mousePosition() {
    const Answer* a = next(Query::Mouse, queryName(Query::Mouse));
    return a != nullptr ? a->mouse : MousePosition{};
}

bool ReplayPlatform::readJoystick(JoystickReading& reading) {
    const Answer* a = next(Query::Joystick, queryName(Query::Joystick));
    // A value of 0 means no joystick reading was recorded.
    if (a == nullptr || a->value == 0) {
        return false;
    }
    reading = a->joystick;
    return true;
}

std::string ReplayPlatform::clipboardText() {
    const Answer* a = next(Query::Clipboard, queryName(Query::Clipboard));
    return a != nullptr ? std::string(replay_.clipboard(*a)) : std::string();
}

void ReplayPlatform::pumpMessages(std::u32string& typed) {
    if (const Answer* a = next(Query::Typed, queryName(Query::Typed))) {
        typed += replay_.typed(*a);
    }
}

bool ReplayPlatform::displayLost() {
    const Answer* a = next(Query::DisplayLost, queryName(Query::DisplayLost));
    return a != nullptr && a->value != 0;
}

bool ReplayPlatform::quitRequested() {
    const Answer* a = next(Query::QuitRequested, queryName(Query::QuitRequested));
    // After a divergence every loop is asked to end.
    return a == nullptr || a->value != 0;
}

} // namespace tarvel
