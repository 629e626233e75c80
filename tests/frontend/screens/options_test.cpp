// The options screen: the stored modes it lists, scrolling, cancel and choosing a mode.

#include "recorded_frames.h"

#include <utility>

namespace tarvel {
namespace {

using Section = std::vector<std::pair<std::string, std::string>>;

// The blank key carries the section's caption and Default repeats a listed mode; neither is a mode
// entry of its own, so only the three mode keys should appear in the list.
const Section kWritten = {{" ", "Erlaubte Grafikmodi"},
                          {"mode1", "640x480, 16 Bit"},
                          {"mode3", "800x600, 32 Bit"},
                          {"mode4", "1024x768, 16 Bit"},
                          {"Default", "800x600, 32 Bit"}};

// Mode entries edited by hand among those the dialog wrote: only usable modes are offered.
const Section kEdited = {
    {" ", "Erlaubte Grafikmodi"},  {"mode1", "640x480, 16 Bit"}, {"mode2", "0x480, 16 Bit"},
    {"mode3", "kaputt"},           {"mode4", "800x600 32 Bit"},  {"mode5", "-800x600, 32 Bit"},
    {"mode6", "1024x768, 16 Bit"}, {"mode7", "640x0, 16 Bit"},   {"Default", "640x480, 16 Bit"}};

// A listed entry in the 640 x 480 mode: x 10, lines of 23 units from 150.
std::string line(int row, const std::string& text) {
    // The list starts at 150 with 23 units per entry, drawn 100 further down and right on the
    // composition surface: row 2 lands at 250 + 46 = 296.
    return "text Worksurf 110 " + std::to_string(250 + 23 * row) + " " + text;
}

class OptionsTest : public RecordedFramesTest {
  protected:
    // Each pair is written in order, so a case's section order is the order the screen reads it.
    void storeSection(const Section& section) {
        for (const auto& [key, value] : section) {
            ASSERT_TRUE(store.set("DisplayMode", key, value));
        }
    }

    // A single tap at (300, 450) cancels; it plays one click and selects nothing.
    void cancelAt(int frame) {
        platform.at(frame, [this] {
            platform.pointAt(300, 450);
            platform.tap(vk::LeftButton);
        });
    }

    // Built once per test, so every case in a loop runs the same screen object.
    Screens screens{state, platform, drawing, effects, displayModes(), host};
};

TEST_F(OptionsTest, ListsTheStoredModesButNeverTheBlankOrDefaultEntry) {
    struct Case {
        const char* name;
        Section section;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {"as written",
         kWritten,
         {line(0, "640x480, 16 Bit"), line(1, "800x600, 32 Bit"), line(2, "1024x768, 16 Bit")}},
        // Before the first end on the start screen: the last mode is listed all the same.
        {"no default",
         Section(kWritten.begin(), kWritten.end() - 1),
         {line(0, "640x480, 16 Bit"), line(1, "800x600, 32 Bit"), line(2, "1024x768, 16 Bit")}},
        {"default in between",
         {kWritten[0], kWritten[1], kWritten[4], kWritten[2]},
         {line(0, "640x480, 16 Bit"), line(1, "800x600, 32 Bit")}},
        {"edited by hand", kEdited, {line(0, "640x480, 16 Bit"), line(1, "1024x768, 16 Bit")}},
        {"no mode", {kWritten[0]}, {}},
        {"nothing stored", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The section is wiped first so each case sees only its own entries, including the empty
        // section of the last case.
        ASSERT_TRUE(store.deleteSection("DisplayMode"));
        storeSection(c.section);
        frames.clear();
        recordFrames();
        // The pointer rests far above the list, so no entry is under it when the list is drawn.
        platform.pointAt(320, 20);
        cancelAt(platform.frame() + 3);
        screens.options();
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.front().texts, c.listed);
        // Only the cancel tap clicks; the sound record is cleared after each case so the next one
        // counts from zero.
        EXPECT_EQ(sounds.clicks(), 1);
        sounds.played.clear();
    }
    // No case, whatever it stored, made the screen switch a mode.
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(OptionsTest, ScrollsOneEntryPerClickPastTheEndAndBack) {
    storeSection(kWritten);
    // Both arrows sit at x 620, right of the list; up at the list's top, down at its bottom.
    const std::pair<int, int> up{620, 158};
    const std::pair<int, int> down{620, 392};
    struct Step {
        std::pair<int, int> arrow;
        std::vector<std::string> listed; // in the frame after the click
    };
    // The first up at the top changes nothing. Downs keep counting past the end: after four downs
    // the offset is 4 with three modes, so the next up still shows nothing and only the second
    // shows the last mode again.
    const std::vector<Step> steps = {
        {up, {line(0, "640x480, 16 Bit"), line(1, "800x600, 32 Bit"), line(2, "1024x768, 16 Bit")}},
        {down, {line(0, "800x600, 32 Bit"), line(1, "1024x768, 16 Bit")}},
        {down, {line(0, "1024x768, 16 Bit")}},
        {down, {}},
        {down, {}},
        {up, {}},
        {up, {line(0, "1024x768, 16 Bit")}},
        {up, {line(0, "800x600, 32 Bit"), line(1, "1024x768, 16 Bit")}},
    };
    recordFrames();
    // Clicks three frames apart leave a released pass between them, so each counts as a fresh
    // press.
    int frame = 2;
    for (const Step& step : steps) {
        platform.at(frame, [this, arrow = step.arrow] {
            platform.pointAt(arrow.first, arrow.second);
            platform.tap(vk::LeftButton);
        });
        frame += 3;
    }
    cancelAt(frame);
    screens.options();

    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(k);
        const Frame* after = nullptr;
        for (const Frame& f : frames) {
            // The last frame with k + 1 clicks is the one just before the next click, the settled
            // result of step k.
            if (f.clicks == static_cast<int>(k) + 1) {
                after = &f;
            }
        }
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->texts, steps[k].listed);
    }
    // Every arrow click sounds, even those that moved nothing, plus the cancel.
    EXPECT_EQ(sounds.clicks(), static_cast<int>(steps.size()) + 1);
}

TEST_F(OptionsTest, AHeldButtonScrollsOnce) {
    storeSection(kWritten);
    recordFrames();
    platform.at(2, [this] {
        platform.pointAt(620, 392);
        platform.hold(vk::LeftButton);
    });
    platform.releaseKey(12, vk::LeftButton);
    cancelAt(15);
    screens.options();
    EXPECT_EQ(sounds.clicks(), 2);
    ASSERT_GE(frames.size(), 2u);
    // The frame before the cancel shows a single step down, though the button stayed down for ten
    // frames.
    EXPECT_EQ(frames[frames.size() - 2].texts,
              (std::vector<std::string>{line(0, "800x600, 32 Bit"), line(1, "1024x768, 16 Bit")}));
}

TEST_F(OptionsTest, ChoosingAnEntrySwitchesToItsMode) {
    struct Case {
        bool withDefault;
        int y;
        const char* chosen;
    };
    const Case cases[] = {
        {true, 160, "640x480, 16 Bit"},
        {true, 183, "800x600, 32 Bit"},
        {true, 218, "1024x768, 16 Bit"},
        // Without a stored default the last mode written can be chosen too.
        {false, 218, "1024x768, 16 Bit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        ASSERT_TRUE(store.deleteSection("DisplayMode"));
        storeSection(c.withDefault ? kWritten : Section(kWritten.begin(), kWritten.end() - 1));
        host.calls.clear();
        sounds.played.clear();
        // Drawing calls are not cleared between cases, so the search below starts at this case's
        // first call.
        const std::size_t before = drawing.calls.size();
        // Opened with a click over the list that is still held: it must not choose.
        platform.pointAt(300, c.y);
        platform.hold(vk::LeftButton);
        // The press is released three frames in and a fresh tap comes at six; only that tap may
        // choose.
        platform.releaseKey(platform.frame() + 3, vk::LeftButton);
        platform.at(platform.frame() + 6, [this] { platform.tap(vk::LeftButton); });
        screens.options();

        EXPECT_EQ(host.calls, std::vector<std::string>{std::string("SelectMode ") + c.chosen});
        EXPECT_EQ(sounds.clicks(), 1);
        // The entry under the pointer is blue until then.
        const auto drawn = recorded("text", before);
        // y 218 gives row (218 - 150) / 23 = 2, the third listed mode.
        const auto at = std::find(drawn.begin(), drawn.end(), line((c.y - 150) / 23, c.chosen));
        ASSERT_NE(at, drawn.end());
        ASSERT_NE(at, drawn.begin());
        EXPECT_EQ(*(at - 1), "textcolor Worksurf 0 0 255");
    }
}

// The list shows only 640x480 and 1024x768 here, so the second row maps to mode6, skipping the
// unusable entries before it.
TEST_F(OptionsTest, AnEntryThatNamesNoUsableModeCannotBeChosen) {
    storeSection(kEdited);
    // The second line: the first usable mode after the edited ones.
    platform.pointAt(300, 183);
    platform.at(3, [this] { platform.tap(vk::LeftButton); });
    screens.options();
    EXPECT_EQ(host.calls, std::vector<std::string>{"SelectMode 1024x768, 16 Bit"});
}

TEST_F(OptionsTest, ClicksOutsideTheListOnlyClick) {
    storeSection(kWritten);
    struct Click {
        int x;
        int y;
    };
    // Beside the list, below it, at the list's right edge, on the up arrow at the top.
    const Click clicks[] = {{320, 120}, {320, 420}, {614, 160}, {620, 158}, {5, 160}};
    recordFrames();
    int frame = 2;
    for (const Click& click : clicks) {
        platform.at(frame, [this, click] {
            platform.pointAt(click.x, click.y);
            platform.tap(vk::LeftButton);
        });
        frame += 3;
    }
    cancelAt(frame);
    screens.options();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(sounds.clicks(), 6);
    // Still three entries: none of the clicks scrolled.
    EXPECT_EQ(frames[frames.size() - 2].texts.size(), 3u);
}

} // namespace
} // namespace tarvel
