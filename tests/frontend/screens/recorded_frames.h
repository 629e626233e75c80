#pragma once
// The screens' fixture with every presented frame kept: the texts drawn since the frame before,
// the clock at its flip and the clicks heard by then.

#include "screens_fixture.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tarvel {

class RecordedFramesTest : public ScreensTest {
  protected:
    struct Frame {
        std::int32_t clock = 0;
        int clicks = 0;
        std::vector<std::string> texts;
        // The player's keys in small print at the foot of the level selection.
        std::vector<std::string> keyLines;
    };
    // Where the level selection's key lines begin: virtual 398 in the 640 x 480 mode.
    static constexpr int kKeyLinesY = 556;

    // From the next flip on, adds each presented frame to `frames`.
    void recordFrames() {
        seen_ = drawing.calls.size();
        drawing.onFlip = [this] {
            Frame frame{platform.msclock(), sounds.clicks(), {}, {}};
            for (std::size_t i = seen_; i < drawing.calls.size(); ++i) {
                const std::string& call = drawing.calls[i];
                if (call.starts_with("smalltext ") && yOf(call) >= kKeyLinesY) {
                    frame.keyLines.push_back(call);
                } else if (call.starts_with("text ") || call.starts_with("smalltext ")) {
                    frame.texts.push_back(call);
                }
            }
            seen_ = drawing.calls.size();
            frames.push_back(std::move(frame));
        };
    }

    std::vector<Frame> frames;

  private:
    // The y of "smalltext Worksurf X Y words".
    static int yOf(const std::string& call) {
        std::istringstream words(call);
        std::string kind;
        std::string surface;
        int x = 0;
        int y = 0;
        words >> kind >> surface >> x >> y;
        return y;
    }

    std::size_t seen_ = 0;
};

} // namespace tarvel
