// The level selection's lines under the best time: the medal won on the selected level, its
// medal times and its stars, each in small print in its medal's colour, the stars drawn as
// blocky pictures in the game's pixel style.

#include "common/language.h"
#include "frontend/screens/screens.h"

#include <array>
#include <string_view>

namespace tarvel {

namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kLabelText{200, 205, 225};
constexpr Rgb kGold{255, 200, 40};
constexpr Rgb kSilver{205, 212, 228};
constexpr Rgb kBronze{222, 140, 72};

// The medal won stands on the best time's line, right of it.
constexpr std::int16_t kMedalWonX = 330;
constexpr std::int16_t kMedalWonY = 350;
// The medal times, one column each.
constexpr std::int16_t kMedalTimesY = 372;
constexpr std::int16_t kMedalColumnX[] = {105, 270, 435};
// The stars' line: its label, then the stars.
constexpr std::int16_t kStarsY = 394;
constexpr std::int16_t kLabelX = 105;
constexpr std::int16_t kStarsX = 255;

// A star of 9 x 9 blocks, each kBlock virtual units square.
constexpr std::array<std::string_view, 9> kStarShape = {
    "....#....", "....#....", "...###...", "#########", ".#######.",
    "..#####..", "..##.##..", ".##...##.", ".#.....#.",
};
constexpr int kBlock = 2;
constexpr int kStarStep = 22; // one star and the gap to the next
constexpr int kMostStars = 5;
constexpr std::uint32_t kStarLit = 0xFFC828;
constexpr std::uint32_t kStarDark = 0x463E5A;

Rgb medalColour(Medal medal) {
    switch (medal) {
    case Medal::Gold:
        return kGold;
    case Medal::Silver:
        return kSilver;
    case Medal::Bronze:
    case Medal::None:
        break;
    }
    return kBronze;
}

} // namespace

void Screens::starsAt(std::int16_t x, std::int16_t y, int stars) {
    for (int star = 0; star < kMostStars; ++star) {
        const std::uint32_t colour = star < stars ? kStarLit : kStarDark;
        const int left = x + star * kStarStep;
        for (std::size_t row = 0; row < kStarShape.size(); ++row) {
            const std::string_view line = kStarShape[row];
            // One fill per run of blocks in the row.
            for (std::size_t at = line.find('#'); at != std::string_view::npos;) {
                const std::size_t end = std::min(line.find('.', at), line.size());
                drawing_.fill(SurfaceId::Worksurf,
                              virtualRect(left + static_cast<int>(at) * kBlock,
                                          y + static_cast<int>(row) * kBlock,
                                          static_cast<int>(end - at) * kBlock, kBlock),
                              colour);
                at = line.find('#', end);
            }
        }
    }
}

void Screens::figuresLines(const std::string& levelName) {
    const LevelShowing showing = host_.levelShowing(levelName);
    if (showing.medal != Medal::None) {
        drawing_.setTextColor(SurfaceId::Worksurf, medalColour(showing.medal));
        smallText(kMedalWonX, kMedalWonY, "\u25cf " + medalName(showing.medal));
    }
    if (showing.figures && showing.figures->medals) {
        const MedalTimes& times = *showing.figures->medals;
        const std::pair<Medal, GameTime> columns[] = {{Medal::Gold, times.gold},
                                                      {Medal::Silver, times.silver},
                                                      {Medal::Bronze, times.bronze}};
        for (std::size_t c = 0; c < std::size(columns); ++c) {
            drawing_.setTextColor(SurfaceId::Worksurf, medalColour(columns[c].first));
            smallText(kMedalColumnX[c], kMedalTimesY,
                      medalName(columns[c].first) + " " + formatGameTime(columns[c].second));
        }
    } else if (showing.figures) {
        drawing_.setTextColor(SurfaceId::Worksurf, kLabelText);
        smallText(kLabelX, kMedalTimesY,
                  translated("Keine Medaillenzeiten: kein Testspieler kam ins Ziel"));
    }
    drawing_.setTextColor(SurfaceId::Worksurf, kLabelText);
    if (showing.figures) {
        smallText(kLabelX, kStarsY, translated("Schwierigkeit"));
        starsAt(kStarsX, kStarsY, showing.figures->stars);
    } else if (showing.measuring) {
        smallText(kLabelX, kStarsY, translated("Schwierigkeit wird ermittelt …"));
    }
    drawing_.setTextColor(SurfaceId::Worksurf, kRed);
}

} // namespace tarvel
