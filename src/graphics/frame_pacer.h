#pragma once
// Frames no faster than the display refreshes, where the buffer swap does not wait for it
// (no vsync to be had, or a swap that returns at once): the screens and runs poll in tight
// loops and would otherwise keep a processor core busy drawing frames nobody sees.

namespace tarvel {

class FramePacer {
  public:
    enum class Mode {
        Off,    // never wait (measuring how fast frames can be drawn)
        Detect, // the swap should wait: pace only once swaps prove to come far too fast
        Always, // the swap cannot wait: pace every frame
    };

    // Swaps in a row, each less than half a refresh period after the last, that show the swap
    // does not wait (a working vsync lets through at most an odd one).
    static constexpr int kFastSwapsToPace = 30;

    explicit FramePacer(double periodMs = 1000.0 / 60) : periodMs_(periodMs) {}

    void setMode(Mode mode, double periodMs) {
        mode_ = mode;
        periodMs_ = periodMs > 0 ? periodMs : 1000.0 / 60;
        pacing_ = mode == Mode::Always;
        fastSwaps_ = 0;
        started_ = false;
    }

    // Right before a swap at `nowMs`: how many milliseconds to wait first, so that swaps come
    // at most once per period. Frames keep to the period on average; a slow frame is not made
    // up for by hurrying the next ones.
    double beforeSwap(double nowMs) {
        if (!pacing_) {
            return 0;
        }
        if (!started_) {
            nextMs_ = nowMs;
            started_ = true;
        }
        const double wait = nextMs_ > nowMs ? nextMs_ - nowMs : 0;
        nextMs_ = (nextMs_ > nowMs ? nextMs_ : nowMs) + periodMs_;
        return wait;
    }

    // Right after a swap returned at `nowMs`: in Detect mode, counts the swaps that came far
    // too soon after the last one.
    void afterSwap(double nowMs) {
        if (mode_ != Mode::Detect || pacing_) {
            return;
        }
        if (started_) {
            fastSwaps_ = nowMs - lastSwapMs_ < periodMs_ / 2 ? fastSwaps_ + 1 : 0;
        }
        lastSwapMs_ = nowMs;
        started_ = true;
        if (fastSwaps_ >= kFastSwapsToPace) {
            pacing_ = true;
            nextMs_ = nowMs + periodMs_;
        }
    }

    bool pacing() const { return pacing_; }
    double periodMs() const { return periodMs_; }

  private:
    Mode mode_ = Mode::Off;
    double periodMs_;
    bool pacing_ = false;
    bool started_ = false;
    int fastSwaps_ = 0;
    double lastSwapMs_ = 0;
    double nextMs_ = 0;
};

} // namespace tarvel
