#pragma once
// The game time of a run: the sum of its frame times in the game's own unit, tenths of a second
// (a frame's frametime is its milliseconds / 100), added up in double in frame order. It only
// reads the frame times; it never feeds anything back into the run.

#include <cstdint>
#include <string>

namespace tarvel {

class GameTime {
  public:
    constexpr GameTime() = default;
    static constexpr GameTime fromTenths(double tenths) {
        GameTime time;
        time.tenths_ = tenths;
        return time;
    }

    void addFrame(float frametime) { tenths_ += frametime; }

    constexpr double tenths() const { return tenths_; }

    // The whole milliseconds, halves to even: the clock's unit, which also removes the float
    // noise of the frame times. Below zero and NaN give 0; clamped at the 32-bit limit (some
    // 596 hours).
    std::int32_t milliseconds() const;

    // Faster by at least a whole millisecond: two times that only differ in the noise of the
    // sum are equal.
    bool fasterThan(GameTime other) const { return milliseconds() < other.milliseconds(); }

    // The same sum (a replay viewer compares whole run states; a sum of frame times is never
    // NaN or -0).
    friend constexpr bool operator==(GameTime, GameTime) = default;

  private:
    double tenths_ = 0;
};

// The time as the game shows it: "0:42,31" (minutes:seconds,hundredths), from an hour on
// "1:02:03,04". The hundredths are cut off, not rounded, after taking the whole milliseconds,
// so a shown time is never later than the true one and two shown times order as the true ones.
std::string formatGameTime(GameTime time);

// The line under a level's name in the level selection: "Bestzeit 0:42,31".
std::string formatBestTime(GameTime time);

} // namespace tarvel
