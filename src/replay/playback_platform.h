#pragma once
// A replay watched in the game's window: the run reads the recorded answers (a ReplayPlatform),
// while the real platform keeps the window alive and the viewer in control. Every pump of the
// run pumps the real window too (what the viewer types goes nowhere); the viewer's Escape or a
// quit request ends the playback, and from then on the run is told to leave. The recorded
// clock readings set the pace: each is served once as much real time has passed since the
// playback began as had passed in the recording, or a share of it at another pace (a replay
// viewer's speeds). Give it to the run as its frame observer too (or a viewer that passes the
// frame start on).

#include "game/game.h"
#include "platform/frame_observer.h"
#include "platform/platform.h"
#include "replay/replay_file.h"
#include "replay/replay_platform.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvel {

// How a playback ended.
enum class PlaybackEnd {
    AsRecorded, // the run asked exactly what the replay holds, to its end
    Stopped,    // the viewer pressed Escape or asked the program to quit
    Diverged,   // the run left the recording (see divergence())
};

// What a playback in the window came to: the run's report and how the playback ended.
struct PlaybackOutcome {
    RunReport report;
    PlaybackEnd end = PlaybackEnd::AsRecorded;
    std::string divergence; // where the run left the recording, when it did
    std::string gap;        // where the recording's clock jumped, when it did (see gap())
};

class PlaybackPlatform : public Platform, public FrameObserver {
  public:
    // The real platform is waited on in steps this long at most, so Escape is seen at once.
    static constexpr int kPaceStepMs = 5;
    // The longest the playback waits for one clock reading. The run itself bounds no frame,
    // so a recording may hold any step, real (a machine that stalled) or not (a clock that
    // jumped, a hand-edited file); one second keeps the picture from standing still for
    // longer while every real frame of a run is far shorter.
    static constexpr int kMaxWaitMs = 1000;
    // The recorded pace in quarters: 4 plays as recorded, 8 twice as fast; kNoWait serves every
    // reading at once (a viewer playing ahead to a chosen frame).
    static constexpr int kAsRecorded = 4;
    static constexpr int kNoWait = 0;

    PlaybackPlatform(const Replay& replay, Platform& real);

    // After the run.
    PlaybackEnd finish();
    bool stopped() const { return stopped_; }
    const std::string& divergence() const { return replay_.divergence(); }
    // The first step of the recorded clock that was not waited for in full (beyond
    // kMaxWaitMs, or backwards) and how many there were, one line; empty when none.
    std::string gap() const;

    // The pace from now on; the time already waited for counts as caught up with.
    void setPace(int quarters);
    // The recording from a position met before (a viewer's step back or jump).
    void seek(const ReplayPlatform::Position& position);
    const ReplayPlatform& replay() const { return replay_; }
    // Pumps the real window and looks at the viewer's keys (a viewer's own wait).
    void pumpReal();
    // Called after every pump of the real window, before the run goes on: a viewer reads its
    // keys there.
    std::function<void()> onPump;

    // FrameObserver
    void frameStarts() override;

    // Platform
    std::int32_t msclock() override;
    std::int16_t keyState(int vk) override;
    MousePosition mousePosition() override;
    bool readJoystick(JoystickReading& reading) override;
    std::string clipboardText() override;
    void setClipboardText(std::string_view /*text*/) override {} // the viewer's stays
    void pumpMessages(std::u32string& typed) override;
    bool displayLost() override;
    bool quitRequested() override;
    void sleepMs(int /*milliseconds*/) override {} // the recorded clock readings set the pace
    void messageBox(std::string_view text) override { replay_.messageBox(text); }
    [[noreturn]] void exitProcess(int code) override { throw ProcessExit{code}; }

  private:
    // Waits until the real time since the first reading catches up with the recorded one.
    void pace(std::int32_t reading);
    // Looks for the viewer's Escape or a quit request.
    void watchViewer();

    ReplayPlatform replay_;
    Platform& real_;
    bool stopped_ = false;
    bool paced_ = false; // the first reading was served
    std::int32_t realStart_ = 0;
    std::int32_t lastReading_ = 0;
    std::int64_t due_ = 0; // recorded time since realStart_, each step capped
    int quarters_ = kAsRecorded;
    int gaps_ = 0;
    std::size_t gapFrame_ = 0;
    std::size_t newestFrame_ = 0; // the farthest frame paced
    std::int32_t gapMs_ = 0;
    std::int32_t realAtStop_ = 0;
    std::u32string dropped_; // what the viewer typed
};

} // namespace tarvel
