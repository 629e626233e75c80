// The level selection's lines under the best time: the medal won, the medal times, the stars as
// blocky pictures, and what stands there while a level is measured or when nobody won it.

#include "recorded_frames.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tarvel {
namespace {

constexpr long long kLit = 0xFFC828;
constexpr long long kDark = 0x463E5A;
constexpr int kFillsPerStar = 12; // the runs of blocks in the star's rows

class LevelFiguresLinesTest : public RecordedFramesTest {
  protected:
    Screens screens{state, platform, drawing, effects, displayModes(), host};

    // The star fills of the given pixel drawn on the composition surface.
    int starFills(long long pixel) const {
        const std::string end = " " + std::to_string(pixel);
        return static_cast<int>(
            std::count_if(drawing.calls.begin(), drawing.calls.end(), [&](const std::string& call) {
                return call.starts_with("fill Worksurf") && call.ends_with(end);
            }));
    }
};

TEST_F(LevelFiguresLinesTest, TheSelectedLevelShowsItsMedalItsMedalTimesAndItsStars) {
    const MedalTimes medals{GameTime::fromTenths(412.0), GameTime::fromTenths(450.0),
                            GameTime::fromTenths(600.0)};
    const struct {
        const char* what;
        LevelShowing showing;
        std::vector<std::string> lines; // after the resting name
        int lit;
        int dark;
    } cases[] = {
        {"three stars, silver won",
         {LevelFigures{3, medals}, false, Medal::Silver},
         {"smalltext Worksurf 430 450 \u25cf Silber", "smalltext Worksurf 205 472 Gold 0:41,20",
          "smalltext Worksurf 370 472 Silber 0:45,00", "smalltext Worksurf 535 472 Bronze 1:00,00",
          "smalltext Worksurf 205 494 Schwierigkeit"},
         3,
         2},
        {"nobody simulated won it",
         {LevelFigures{5, std::nullopt}, false, Medal::None},
         {"smalltext Worksurf 205 472 Keine Medaillenzeiten: kein Testspieler kam ins Ziel",
          "smalltext Worksurf 205 494 Schwierigkeit"},
         5,
         0},
        {"being measured",
         {std::nullopt, true, Medal::Gold},
         {"smalltext Worksurf 430 450 \u25cf Gold",
          "smalltext Worksurf 205 494 Schwierigkeit wird ermittelt …"},
         0,
         0},
        {"not measurable", {std::nullopt, false, Medal::None}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drawing.calls.clear();
        frames.clear();
        host.names = catalogueOf(1);
        host.showings["L0"] = c.showing;
        recordFrames();
        platform.at(platform.frame() + 3, [&] { platform.tap(vk::Escape); });
        screens.selectlevel();
        ASSERT_FALSE(frames.empty());
        const Frame& frame = frames.back();
        std::vector<std::string> expected{"text Worksurf 205 310 L0"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        // Below them, the line that opens the code entry.
        expected.push_back("smalltext Worksurf 205 536 C oder Klick hier: Code eingeben");
        EXPECT_EQ(frame.texts, expected);
        // Every frame drew the same stars.
        const int rested = static_cast<int>(frames.size());
        EXPECT_EQ(starFills(kLit), c.lit * kFillsPerStar * rested);
        EXPECT_EQ(starFills(kDark), c.dark * kFillsPerStar * rested);
        // The names stay red after the lines in their medals' colours.
        std::string colour;
        for (const std::string& call : drawing.calls) {
            if (call.starts_with("textcolor ")) {
                colour = call;
            } else if (call.starts_with("text Worksurf")) {
                EXPECT_EQ(colour, "textcolor Worksurf 255 0 0") << call;
            }
        }
    }
}

} // namespace
} // namespace tarvel
