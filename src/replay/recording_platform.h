#pragma once
// A platform that passes every query on to another one and writes the answers the run read
// into a replay, frame by frame (give it to the run as its frame observer too). Once its
// replay has room reserved, a frame adds nothing to the heap.

#include "game/game.h"
#include "platform/frame_observer.h"
#include "platform/platform.h"
#include "replay/replay_file.h"

namespace tarvel {

// The head of a run just recorded: the level it ran on, how it went, and what it started from.
ReplayHead recordedHead(std::string_view levelName, const LevelRecord& level,
                        const RunReport& report, std::uint32_t seed, const RunStart& start);

class RecordingPlatform : public Platform, public FrameObserver {
  public:
    // Room for a run of five minutes at a hundred frames a second; a played frame holds about
    // twenty answers of two to four bytes once the key-state sweep is a few runs of answers.
    // (The room is only reserved: the pages are touched as the run fills them.)
    static constexpr std::size_t kReservedFrames = 30000;
    static constexpr std::size_t kReservedAnswerBytes = kReservedFrames * 96;

    explicit RecordingPlatform(Platform& inner);

    Replay& replay() { return replay_; }

    // FrameObserver
    void frameStarts() override { replay_.startFrame(); }

    // Platform
    std::int32_t msclock() override;
    std::int16_t keyState(int vk) override;
    MousePosition mousePosition() override;
    bool readJoystick(JoystickReading& reading) override;
    std::string clipboardText() override;
    void setClipboardText(std::string_view text) override { inner_.setClipboardText(text); }
    void pumpMessages(std::u32string& typed) override;
    bool displayLost() override;
    bool quitRequested() override;
    void sleepMs(int milliseconds) override { inner_.sleepMs(milliseconds); }
    void messageBox(std::string_view text) override { inner_.messageBox(text); }
    void tellConsoleOpen(bool open) override { inner_.tellConsoleOpen(open); }
    [[noreturn]] void exitProcess(int code) override;

  private:
    Platform& inner_;
    Replay replay_;
};

} // namespace tarvel
