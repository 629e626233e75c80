#pragma once
// The screens' fixture with every presented frame kept: the texts drawn since the frame before,
// the clock at its flip and the clicks heard by then.

#include "screens_fixture.h"

#include <cstddef>
#include <cstdint>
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
    };

    // From the next flip on, adds each presented frame to `frames`.
    void recordFrames() {
        seen_ = drawing.calls.size();
        drawing.onFlip = [this] {
            Frame frame{platform.msclock(), sounds.clicks(), {}};
            for (std::size_t i = seen_; i < drawing.calls.size(); ++i) {
                if (drawing.calls[i].starts_with("text ") ||
                    drawing.calls[i].starts_with("smalltext ")) {
                    frame.texts.push_back(drawing.calls[i]);
                }
            }
            seen_ = drawing.calls.size();
            frames.push_back(std::move(frame));
        };
    }

    std::vector<Frame> frames;

  private:
    std::size_t seen_ = 0;
};

} // namespace tarvel
