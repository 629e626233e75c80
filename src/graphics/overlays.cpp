/*
 * Draws a run's overlays onto the back buffer through Drawing, and builds the texts of the timer
 * and the frame rate. Most positions and sizes are scaled through myx and myy. The cheat banner at
 * 2,2, the 2-pixel progress bars and the small-print y of 4 stay in plain pixels. drawGhostGap
 * sets kRunTextColor again once its own colour has been used. frameRateText takes the separator as
 * a parameter in one overload and from the C locale in the other.
 */
#include "graphics/overlays.h"

#include "common/numeric.h"
#include "common/utf8.h"
#include "graphics/drawing.h"
#include "graphics/scene.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <string>

namespace tarvel {

namespace {

constexpr std::string_view kCheatBanner = "*** CHEAT MODE ENABLED ***";
constexpr std::string_view kPausedText = "PAUSED";

// Width of the frame-rate text, in characters.
constexpr std::size_t kFrameRateWidth = 9;

constexpr Rgb kAheadColor{0, 230, 0};

// Subtracts in double and narrows only the result to float through single.
float minus(double a, double b) {
    return single(a - b);
}

} // namespace

void drawFirstOverlays(Drawing& drawing, const DisplayMode& mode, const RunnerState& runner,
                       const LevelRecord& level, const RunSettings& settings) {
    const double screenw = mode.screenw;
    const double screenh = mode.screenh;
    // Horizontal centre of the screen: the gauge frame starts 31 units left of it and is 62 wide,
    // so it sits centred on it.
    const std::int16_t h = static_cast<std::int16_t>(mode.screenw / 2);

    // Speed gauge: a black frame with a white bar that grows with the speed.
    drawing.fill(SurfaceId::Backbuffer,
                 makerect(minus(h, myx(mode, 31)), minus(screenh, myy(mode, 16)), myx(mode, 62),
                          myy(mode, 12)),
                 kBlack);
    // Bar length is speed times ten plus one, rounded: zspeed 2.9 gives 30, and zspeed 0 still
    // leaves a bar one unit wide. The bar starts one unit inside the frame's left edge and one
    // unit below its top, 10 high inside a 12-high frame.
    const std::int16_t n = roundToInt16(static_cast<double>(runner.zspeed) * 10.0 + 1.0);
    drawing.fill(SurfaceId::Backbuffer,
                 makerect(minus(h, myx(mode, 30)), minus(screenh, myy(mode, 15)), myx(mode, n),
                          myy(mode, 10)),
                 kWhite);

    // Progress bars at both edges; a track without an off-track lane has no length to show.
    const std::size_t length = level.lines[0].size();
    if (length != 0) {
        // zpos is divided by 11 before it is compared with the number of lines. With 100 lines and
        // zpos 550 the bars reach half the screen height, grown up from the bottom edge.
        const double p = (static_cast<double>(runner.zpos) / 11.0) / static_cast<double>(length);
        const double b = p * screenh;
        drawing.fill(SurfaceId::Backbuffer, makerect(0, minus(screenh, b), 2, single(b)), kWhite);
        drawing.fill(SurfaceId::Backbuffer,
                     makerect(minus(screenw, 2), minus(screenh, b), 2, single(b)), kWhite);
    }

    if (settings.cheatmode) {
        // Placed at pixel 2,2 unscaled, unlike the paused text below.
        drawing.drawText(SurfaceId::Backbuffer, 2, 2, kCheatBanner);
    }
    if (settings.paused) {
        drawing.drawText(SurfaceId::Backbuffer, roundToInt32(myx(mode, 250)),
                         roundToInt32(myy(mode, 210)), kPausedText);
    }
}

void drawGhostGap(Drawing& drawing, const DisplayMode& mode, std::string_view gap, bool ahead) {
    if (gap.empty()) {
        return;
    }
    drawing.setTextColor(SurfaceId::Backbuffer, ahead ? kAheadColor : kRunTextColor);
    drawing.drawSmallText(SurfaceId::Backbuffer, roundToInt32(myx(mode, 300)), 4, gap);
    // Puts the usual run colour back, so text drawn after this is not left green.
    drawing.setTextColor(SurfaceId::Backbuffer, kRunTextColor);
}

std::string runTimeText(GameTime elapsed, std::optional<GameTime> best) {
    if (!best) {
        return formatGameTime(elapsed);
    }
    // Three spaces part the run's time from the best time.
    return formatGameTime(elapsed) + "   " + formatBestTime(*best);
}

void drawRunTime(Drawing& drawing, const DisplayMode& mode, std::string_view text) {
    drawing.setTextColor(SurfaceId::Backbuffer, kRunTextColor);
    drawing.drawSmallText(SurfaceId::Backbuffer, roundToInt32(myx(mode, 10)), 4, text);
}

std::string frameRateText(float frametime, std::string_view decimalSeparator) {
    char number[96];
    // A frametime of 0.25 gives 40 fps. With one fixed decimal, 40 prints as "40.0".
    const double fps = 10.0 / static_cast<double>(frametime);
    const auto result =
        std::to_chars(number, number + sizeof number, fps, std::chars_format::fixed, 1);
    const std::string_view digits(number, static_cast<std::size_t>(result.ptr - number));

    // Ten leading spaces leave at least nine characters to keep, even for a short number such as
    // "inf". With separator "," and 40 fps the result is " 40,0 fps".
    std::string padded(10, ' ');
    const std::size_t point = digits.find('.');
    if (point == std::string_view::npos) {
        padded += digits; // "inf", "nan"
    } else {
        padded += digits.substr(0, point);
        padded += decimalSeparator;
        padded += digits.substr(point + 1);
    }
    padded += " fps";

    // The last nine characters; a separator may be more than one byte long.
    std::size_t start = padded.size();
    // Steps back one character per pass, so the count is in characters, not bytes.
    for (std::size_t count = 0; count < kFrameRateWidth && start > 0; ++count) {
        start = utf8::lastStart(std::string_view(padded).substr(0, start));
    }
    return padded.substr(start);
}

std::string frameRateText(float frametime) {
    // The program has taken the user's number settings into the C locale at start.
    const char* separator = std::localeconv()->decimal_point;
    // A missing or empty separator from localeconv falls back to a point.
    return frameRateText(frametime, separator != nullptr && *separator != '\0' ? separator : ".");
}

void drawFrameRate(Drawing& drawing, const DisplayMode& mode, const RunnerState& runner,
                   const RunSettings& settings) {
    // A frametime of exactly 0 would make the rate infinite, so nothing is drawn then.
    if (!settings.showfps || runner.frametime == 0) {
        return;
    }
    drawing.drawText(SurfaceId::Backbuffer, roundToInt32(myx(mode, 500)), 2,
                     frameRateText(runner.frametime));
}

void drawConsole(Drawing& drawing, const DisplayMode& mode, const ConsoleState& console) {
    // |consolepos|, kept within 16 bits (-32768 has no positive partner).
    const std::int16_t p =
        static_cast<std::int16_t>(std::min(std::abs(static_cast<int>(console.consolepos)), 32767));
    // Height of the black panel from the top of the screen, myy(210) when fully open.
    const float edge = myy(mode, p);

    drawing.fill(SurfaceId::Backbuffer, makerect(0, 0, mode.screenw, edge), kBlack);
    // The top edge is a pixel value: 0 when fully open at 210, off screen while sliding.
    const Rect outline{0, p - 210, mode.screenw, roundToInt32(edge)};
    drawing.roundedOutline(SurfaceId::Backbuffer, outline, roundToInt32(myx(mode, 10)),
                           roundToInt32(myy(mode, 10)));

    const int x = roundToInt32(myx(mode, 10));
    for (int i = 0; i < 6; ++i) {
        // Lines are 32 units apart, the first 200 above p. Fully open at 210 they sit at 10, 42,
        // 74, 106, 138 and 170, and they slide with the panel.
        const int y = roundToInt32(myy(mode, static_cast<std::int16_t>(p + 32 * i - 200)));
        // The trailing space means even an empty console line passes a non-empty text.
        drawing.drawText(SurfaceId::Backbuffer, x, y,
                         console.consolelines[static_cast<std::size_t>(i)] + " ");
    }
}

} // namespace tarvel
