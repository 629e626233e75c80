#pragma once
// A platform that serves a replay's answers in the order they were recorded (give it to the
// run as its frame observer too). A query the recording does not have at that point is a
// divergence: it is noted once, and from then on the platform asks the run to quit, so every
// loop ends as it would on a closed window.

#include "platform/frame_observer.h"
#include "platform/platform.h"
#include "replay/replay_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvel {

class ReplayPlatform : public Platform, public FrameObserver {
  public:
    explicit ReplayPlatform(const Replay& replay);

    // After the run: notes a divergence if the recording holds answers the run did not ask
    // for. True when the run asked exactly what was recorded.
    bool finish();
    bool diverged() const { return !divergence_.empty(); }
    // Where and how the run left the recording, one line; empty while it has not.
    const std::string& divergence() const { return divergence_; }
    std::size_t frame() const { return frame_; }

    // Where the platform stands in the recording, to come back to (a replay viewer's step
    // back); a divergence is never undone.
    struct Position {
        std::size_t frame = 0;
        std::size_t at = 0;
        std::size_t afterAnswer = 0;
        bool read = false;
        Answer answer;
        std::int64_t keyAsk = 0;
        std::int32_t lastClock = 0;
    };
    Position position() const;
    void seek(const Position& position);

    std::vector<std::string> messages; // message boxes the run showed

    // FrameObserver
    void frameStarts() override;

    // Platform
    std::int32_t msclock() override;
    std::int16_t keyState(int vk) override;
    MousePosition mousePosition() override;
    bool readJoystick(JoystickReading& reading) override;
    std::string clipboardText() override;
    void setClipboardText(std::string_view /*text*/) override {}
    void pumpMessages(std::u32string& typed) override;
    bool displayLost() override;
    bool quitRequested() override;
    void sleepMs(int /*milliseconds*/) override {} // the recorded clock readings hold the time
    void messageBox(std::string_view text) override { messages.emplace_back(text); }
    [[noreturn]] void exitProcess(int code) override { throw ProcessExit{code}; }

  private:
    // The next recorded answer if it answers `query`; null (and the divergence noted) if not.
    const Answer* next(Query query, const char* asked);
    void diverge(const std::string& what);
    bool atFrameEnd() const;
    void toNextAnswer();

    const Replay& replay_;
    std::size_t frame_ = 0;
    std::size_t at_ = 0;          // where the next answer begins in the replay
    Answer answer_;               // the answer at at_, once read
    std::size_t afterAnswer_ = 0; // where the one after it begins
    bool read_ = false;           // answer_ is the one at at_
    std::int64_t keyAsk_ = 0;     // asks already served from the current key run
    std::int32_t lastClock_ = 0;
    std::string divergence_;
};

} // namespace tarvel
