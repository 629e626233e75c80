// What a won run puts on the screen: every picture starts on the level's background, and a
// level without a background picture starts each on black, the zoom of the win included.

#include "game_fixture.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {
namespace {

using Picture = std::vector<std::string>;

// The recorded calls cut into the pictures presented, each up to its flip.
std::vector<Picture> pictures(const std::vector<std::string>& calls) {
    std::vector<Picture> result(1);
    for (const std::string& call : calls) {
        if (call == "flip") {
            result.emplace_back();
        } else {
            result.back().push_back(call);
        }
    }
    result.pop_back(); // drawn after the last flip: never shown
    return result;
}

// The first call from `from` on that draws on the back buffer.
std::string firstOnBackbuffer(const Picture& picture, std::size_t from = 0) {
    for (std::size_t i = from; i < picture.size(); ++i) {
        const std::string& call = picture[i];
        const std::size_t space = call.find(' ');
        if (space != std::string::npos && call.compare(space + 1, 11, "Backbuffer ") == 0 &&
            !call.starts_with("textcolor ")) {
            return call;
        }
    }
    return "";
}

struct WinPictureCase {
    int bgimg;
    std::string_view runStart;  // of every run frame
    std::string_view zoomStart; // of every picture of the zoom
};

void PrintTo(const WinPictureCase& c, std::ostream* os) {
    *os << "BgImg=" << c.bgimg;
}

class WinPicture : public GameTest, public ::testing::WithParamInterface<WinPictureCase> {
  protected:
    WinPicture() {
        // Lane 0 of 4 characters: won after a few frames with Up held.
        setLevel(flatTrack(4), 0.05f);
        state.level.bgimg = static_cast<std::uint8_t>(GetParam().bgimg);
        hold(0, vk::Up);
        drawing.recording = true;
    }
};

constexpr int kZoomPictures = 40; // 80 units at 2 per 40 ms frame

TEST_P(WinPicture, EveryPictureStartsOnTheBackgroundOrOnBlack) {
    const WinPictureCase& c = GetParam();
    game.spiel();
    ASSERT_EQ(state.settings.levelstep, 1);

    const std::vector<Picture> shown = pictures(drawing.calls);
    ASSERT_GT(shown.size(), static_cast<std::size_t>(kZoomPictures));
    const std::size_t zoomFrom = shown.size() - kZoomPictures;
    int runFrames = 0;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        SCOPED_TRACE(k);
        const Picture& picture = shown[k];
        const auto sceneEnd = std::find(picture.begin(), picture.end(), "endscene");
        if (sceneEnd != picture.end()) {
            ++runFrames;
            EXPECT_TRUE(firstOnBackbuffer(picture).starts_with(c.runStart))
                << firstOnBackbuffer(picture);
        }
        if (k >= zoomFrom) {
            // The frame that wins ends its scene and shows the zoom's first picture.
            const auto afterScene = static_cast<std::size_t>(
                sceneEnd == picture.end() ? 0 : sceneEnd - picture.begin() + 1);
            EXPECT_TRUE(firstOnBackbuffer(picture, afterScene).starts_with(c.zoomStart))
                << firstOnBackbuffer(picture, afterScene);
        }
    }
    EXPECT_GE(runFrames, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Backgrounds, WinPicture,
    ::testing::Values(
        WinPictureCase{1, "copy Backbuffer 0 0 Background1 0 0 640 480 plain",
                       "stretch Backbuffer 0 0 640 480 Background1 "},
        WinPictureCase{2, "copy Backbuffer 0 0 Background2 0 0 640 480 plain",
                       "stretch Backbuffer 0 0 640 480 Background2 "},
        WinPictureCase{0, "fill Backbuffer 0 0 640 480 0", "fill Backbuffer 0 0 640 480 0"},
        WinPictureCase{7, "fill Backbuffer 0 0 640 480 0", "fill Backbuffer 0 0 640 480 0"}),
    [](const auto& info) { return "BgImg" + std::to_string(info.param.bgimg); });

// The words over the zoom: what the whole run earned, its winning frame counted, on every
// picture of the zoom; none where nobody says anything (a watched replay).
class WinWords : public GameTest {
  protected:
    WinWords() {
        setLevel(flatTrack(4), 0.05f);
        state.level.bgimg = 1;
        hold(0, vk::Up);
        drawing.recording = true;
    }

    // The zoom's pictures with a call that `matches`.
    template <typename Match> int zoomPicturesWith(Match matches) const {
        const std::vector<Picture> shown = pictures(drawing.calls);
        int with = 0;
        for (std::size_t k = shown.size() - kZoomPictures; k < shown.size(); ++k) {
            with += std::any_of(shown[k].begin(), shown[k].end(), matches) ? 1 : 0;
        }
        return with;
    }
};

TEST_F(WinWords, EveryPictureOfTheZoomSaysWhatTheWholeRunEarned) {
    std::vector<std::pair<double, bool>> asked;
    runScreen.setWinWords([&](GameTime gameTime, bool cheat) {
        asked.emplace_back(gameTime.tenths(), cheat);
        return "Gold! " + formatGameTime(gameTime);
    });
    game.spiel();
    ASSERT_EQ(state.settings.levelstep, 1);
    ASSERT_TRUE(game.report().won);
    ASSERT_EQ(asked.size(), static_cast<std::size_t>(kZoomPictures));
    for (const auto& [tenths, cheat] : asked) {
        EXPECT_EQ(tenths, game.report().gameTime.tenths()) << "the run's time, its last frame in";
        EXPECT_FALSE(cheat);
    }
    const std::string words = " Gold! " + formatGameTime(game.report().gameTime);
    EXPECT_EQ(zoomPicturesWith([&](const std::string& call) {
                  return call.starts_with("text Backbuffer ") && call.ends_with(words);
              }),
              kZoomPictures);
}

TEST_F(WinWords, AZoomWithoutWordsShowsNoText) {
    runScreen.setWinWords([](GameTime, bool) { return std::string(); });
    game.spiel();
    ASSERT_EQ(state.settings.levelstep, 1);
    // Neither a text nor the strip under it: the zoom alone.
    EXPECT_EQ(zoomPicturesWith([](const std::string& call) {
                  return call.starts_with("text Backbuffer ") ||
                         (call.starts_with("fill Backbuffer ") && !call.ends_with(" 0"));
              }),
              0);
}

} // namespace
} // namespace tarvel
