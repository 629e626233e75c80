/*
 * Turns a run's summed game time into whole milliseconds and into the texts shown for a time and a
 * best time; formatGameTime starts from milliseconds(), so every shown time shares that one
 * rounding and clamp.
 */
#include "game/game_time.h"

#include "common/language.h"
#include "common/numeric.h"

#include <cstdio>

namespace tarvel {

namespace {

constexpr std::int32_t kMsPerHundredth = 10;
constexpr std::int32_t kHundredthsPerSecond = 100;
constexpr std::int32_t kSecondsPerMinute = 60;
constexpr std::int32_t kMinutesPerHour = 60;

} // namespace

std::int32_t GameTime::milliseconds() const {
    // Tenths times 100 are milliseconds: 423.1 tenths give 42310 ms.
    const std::int32_t ms = roundToInt32(tenths_ * 100.0);
    return ms < 0 ? 0 : ms;
}

std::string formatGameTime(GameTime time) {
    // Traced: 42310 ms give 4231 hundredths, 42 whole seconds, 0 minutes and a rest of 31, so
    // "0:42,31" with a comma mark.
    const std::int32_t hundredths = time.milliseconds() / kMsPerHundredth;
    const std::int32_t totalSeconds = hundredths / kHundredthsPerSecond;
    const std::int32_t totalMinutes = totalSeconds / kSecondsPerMinute;
    const int hours = totalMinutes / kMinutesPerHour;
    const int minutes = totalMinutes % kMinutesPerHour;
    const int seconds = totalSeconds % kSecondsPerMinute;
    const int rest = hundredths % kHundredthsPerSecond;
    char text[32];
    // The hour field only appears from 60 minutes on; below that the minutes lead unpadded.
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%d:%02d:%02d%c%02d", hours, minutes, seconds,
                      decimalMark(), rest);
    } else {
        std::snprintf(text, sizeof text, "%d:%02d%c%02d", minutes, seconds, decimalMark(), rest);
    }
    return text;
}

std::string formatBestTime(GameTime time) {
    return withValues(translated("Bestzeit %1"), {formatGameTime(time)});
}

} // namespace tarvel
