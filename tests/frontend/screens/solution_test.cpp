// F1 and R in the level selection: the selected level's solution or best run is asked of the
// host, and the Esc that ended it leads back to the selection instead of out of it; a level
// without one says so. F2 races the solution as the ghost.
// A run whose replay or time could not be kept says so in the same small print.

#include "recorded_frames.h"

#include <algorithm>

namespace tarvel {
namespace {

// The screens work on the fixture's state, platform, drawing, effects and host, so whatever a test
// schedules on the platform or sets on the host reaches selectlevel. This one instance is kept
// across the cases of a loop.
class SolutionTest : public RecordedFramesTest {
  protected:
    Screens screens{state, platform, drawing, effects, displayModes(), host};
};

TEST_F(SolutionTest, F1PlaysTheSelectedLevelsSolutionAndEscReturnsToTheSelection) {
    struct Case {
        int index;
        bool escHeld; // the viewer still holds the Esc that ended the playback
        bool f1Held;  // ... or F1
    };
    // The first case plays plainly. The second ends the playback with Esc still down and the third
    // with F1 still down. The expected call list allows only one playSolution, so a held F1 taken
    // as a fresh press would fail the case.
    for (const Case c : {Case{0, false, false}, Case{2, true, false}, Case{1, false, true}}) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        host.names = catalogueOf(3);
        // The host outlives each case, so its call log is cleared for each one.
        host.calls.clear();
        screens.levelindex = static_cast<std::int16_t>(c.index);
        int leaveAt = 0; // the frame of the Esc that leaves the selection
        std::size_t shownAfter = 0;
        // The hook runs when the host is asked for the solution. It schedules the release of the
        // held key five frames on and the leaving Esc twenty frames on. It also notes the count of
        // draw calls, so the flip check looks only at drawing after the playback.
        host.onSolution = [&] {
            for (const int vk : {vk::Escape, vk::F1}) {
                if ((vk == vk::Escape && c.escHeld) || (vk == vk::F1 && c.f1Held)) {
                    platform.hold(vk);
                    platform.at(platform.frame() + 5, [this, vk] { platform.letGo(vk); });
                }
            }
            // If the held Esc at frame f were taken as leaving, selectlevel would return before
            // f+20 and the EXPECT_GE below would fail.
            leaveAt = platform.frame() + 20;
            platform.at(leaveAt, [this] { platform.tap(vk::Escape); });
            shownAfter = drawing.calls.size();
        };
        // F1 is tapped two frames after entering, once the selection has drawn and loaded.
        platform.at(platform.frame() + 2, [this] { platform.tap(vk::F1); });
        screens.selectlevel();

        // The empty-named loadlevel comes from entering the selection. Nothing else may follow the
        // one playSolution for the chosen index.
        const std::vector<std::string> expected = {"loadlevel ",
                                                   "playSolution L" + std::to_string(c.index)};
        EXPECT_EQ(host.calls, expected) << "F1 neither plays the level nor leaves";
        EXPECT_GE(platform.frame(), leaveAt) << "the selection acted on the playback's keys";
        // At least one flip after the playback began means the selection drew itself again before
        // the leaving Esc.
        EXPECT_FALSE(recorded("flip", shownAfter).empty()) << "the selection was shown again";
        EXPECT_EQ(screens.levelindex, c.index);
    }
}

// The host has neither a solution nor a best run. The key is pressed at frames 5 and 400 and Right
// at 420. The note must be absent before the first press and from the step on, and gone within the
// window from pressed+3020 ms to 210 ms before the step. That window leaves room for the second
// press.
TEST_F(SolutionTest, F1OrROnALevelWithoutItsReplaySaysSoInSmallPrintForThreeSeconds) {
    const struct {
        int key;
        const char* call;
        const char* note;
    } cases[] = {
        {vk::F1, "playSolution L1", "Zu diesem Level gibt es keine Lösung."},
        {vk::R, "playBest L1", "Zu diesem Level ist keine Bestfahrt gespeichert."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // A fresh Screens for each case, so the first case's note cannot carry into the second.
        Screens screens{state, platform, drawing, effects, displayModes(), host};
        // The platform's frame count runs on across cases, so every scheduled frame is counted
        // from start.
        const int start = platform.frame();
        host.names = catalogueOf(3);
        host.calls.clear();
        frames.clear();
        host.hasSolution = false;
        host.hasBest = false;
        screens.levelindex = 1;
        // The exact draw call for the small print at 205,516. Counting == 1 per frame also fails a
        // frame that draws it twice.
        const std::string note = std::string("smalltext Worksurf 205 516 ") + c.note;
        std::int32_t pressed = 0;
        std::int32_t steppedAway = 0;
        recordFrames();
        platform.at(start + 5, [&] {
            pressed = platform.msclock();
            platform.tap(c.key);
        });
        platform.at(start + 400, [&] { platform.tap(c.key); });
        platform.at(start + 420, [&] {
            steppedAway = platform.msclock();
            platform.tap(vk::Right);
        });
        platform.at(start + 700, [&] { platform.tap(vk::Escape); });
        screens.selectlevel();

        // Two calls: the second press asks the host again even after the first was refused.
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), c.call), 2);
        // Index 1 plus the one Right gives 2. The Esc at frame 700 then ends the selection.
        EXPECT_EQ(screens.levelindex, 2) << "the key left the selection or moved it";
        int shown = 0;
        bool goneInTime = false;
        for (const Frame& frame : frames) {
            const bool hasNote = std::count(frame.texts.begin(), frame.texts.end(), note) == 1;
            shown += hasNote ? 1 : 0;
            if (frame.clock < pressed || frame.clock >= steppedAway) {
                EXPECT_FALSE(hasNote)
                    << "at " << frame.clock << " ms, before the key or after the step";
            } else if (frame.clock >= pressed + 3020 && frame.clock < steppedAway - 210) {
                EXPECT_FALSE(hasNote) << "still at " << frame.clock - pressed << " ms";
                goneInTime = true;
            }
        }
        // More than 290 frames with the note, so it stayed and did not flash for a single frame.
        EXPECT_GT(shown, 290);
        EXPECT_TRUE(goneInTime);
    }
}

// The run ends won with a runNote on the host. The selection must take the note out of the host
// and show it from the run's end for up to 3020 ms, even though it has moved on to the next level.
TEST_F(SolutionTest, ARunThatCouldNotBeKeptSaysSoInSmallPrintForThreeSeconds) {
    host.names = catalogueOf(3);
    const std::string line = "Replay nicht gespeichert: No space left on device (/data)";
    const std::string note = "smalltext Worksurf 205 516 " + line;
    std::int32_t ended = 0;
    host.onSpiel = [&] {
        // A won run: the selection stays open on the next level.
        state.settings.levelstep = 1;
        host.runNote = line;
        ended = platform.msclock();
    };
    recordFrames();
    platform.at(5, [&] { platform.tap(vk::Enter); });
    platform.at(500, [&] { platform.tap(vk::Escape); });
    screens.selectlevel();

    // Enter on index 0 loads L0 and runs spiel. The Esc at frame 500 leaves without any further
    // host call.
    ASSERT_EQ(host.calls, (std::vector<std::string>{"loadlevel ", "loadlevel L0", "spiel"}));
    EXPECT_TRUE(host.runNote.empty()) << "the note was not taken";
    int shown = 0;
    for (const Frame& frame : frames) {
        const bool hasNote = std::count(frame.texts.begin(), frame.texts.end(), note) == 1;
        shown += hasNote ? 1 : 0;
        // Frames before the run ended, or 3020 ms or more after it, must not carry the note.
        if (frame.clock < ended || frame.clock >= ended + 3020) {
            EXPECT_FALSE(hasNote) << "at " << frame.clock - ended << " ms after the run";
        }
    }
    // On the next level too: the note is about the run, not the level.
    EXPECT_GT(shown, 290);
}

// F2 asks the host to race the solution whether or not one exists. The note must show in some
// frame only when hasSolution is false.
TEST_F(SolutionTest, F2RacesTheSolutionAsAGhostOrSaysThereIsNone) {
    const std::string note = "smalltext Worksurf 205 516 Zu diesem Level gibt es keine Lösung.";
    for (const bool hasSolution : {true, false}) {
        SCOPED_TRACE(hasSolution ? "with a solution" : "without one");
        host.names = catalogueOf(3);
        host.calls.clear();
        host.hasSolution = hasSolution;
        // A lost run: the selection stays on the level.
        host.onSpiel = [&] { state.settings.levelstep = 0; };
        screens.levelindex = 2;
        frames.clear();
        recordFrames();
        const int start = platform.frame();
        // F2 at five frames in, Esc at sixty to leave, both counted from this case's start.
        platform.at(start + 5, [&] { platform.tap(vk::F2); });
        platform.at(start + 60, [&] { platform.tap(vk::Escape); });
        screens.selectlevel();

        EXPECT_EQ(host.calls,
                  (std::vector<std::string>{"loadlevel ", "loadlevel L2", "raceSolution"}));
        EXPECT_EQ(screens.levelindex, 2);
        int shown = 0;
        for (const Frame& frame : frames) {
            shown += std::count(frame.texts.begin(), frame.texts.end(), note) == 1 ? 1 : 0;
        }
        EXPECT_EQ(shown > 0, !hasSolution) << "the note under the name";
    }
}

} // namespace
} // namespace tarvel
