// F1 in the level selection: the selected level's solution is asked of the host, and the Esc
// that ended it leads back to the selection instead of out of it.

#include "screens_fixture.h"

namespace tarvel {
namespace {

class SolutionTest : public ScreensTest {
  protected:
    Screens screens{state, platform, drawing, effects, displayModes(), host};
};

TEST_F(SolutionTest, F1PlaysTheSelectedLevelsSolutionAndEscReturnsToTheSelection) {
    struct Case {
        int index;
        bool escHeld; // the viewer still holds the Esc that ended the playback
        bool f1Held;  // ... or F1
    };
    for (const Case c : {Case{0, false, false}, Case{2, true, false}, Case{1, false, true}}) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        host.names = catalogueOf(3);
        host.calls.clear();
        screens.levelindex = static_cast<std::int16_t>(c.index);
        int leaveAt = 0; // the frame of the Esc that leaves the selection
        std::size_t shownAfter = 0;
        host.onSolution = [&] {
            for (const int vk : {vk::Escape, vk::F1}) {
                if ((vk == vk::Escape && c.escHeld) || (vk == vk::F1 && c.f1Held)) {
                    platform.hold(vk);
                    platform.at(platform.frame() + 5, [this, vk] { platform.letGo(vk); });
                }
            }
            leaveAt = platform.frame() + 20;
            platform.at(leaveAt, [this] { platform.tap(vk::Escape); });
            shownAfter = drawing.calls.size();
        };
        platform.tap(vk::F1);
        screens.selectlevel();

        const std::vector<std::string> expected = {"loadlevel ",
                                                   "playSolution L" + std::to_string(c.index)};
        EXPECT_EQ(host.calls, expected) << "F1 neither plays the level nor leaves";
        EXPECT_GE(platform.frame(), leaveAt) << "the selection acted on the playback's keys";
        EXPECT_FALSE(recorded("flip", shownAfter).empty()) << "the selection was shown again";
        EXPECT_EQ(screens.levelindex, c.index);
    }
}

} // namespace
} // namespace tarvel
