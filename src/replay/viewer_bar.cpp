/*
 * Draws the replay viewer's bar and maps a pointer back onto its track, working in virtual 640 x
 * 480 units that myx and myy scale to the display mode. drawViewerBar fills the strip, writes the
 * times and the speed, draws the track line and then the crash marks, the hover mark and the place
 * mark, in that order. barPoint turns a pixel into a track share and trackShare turns a game time
 * into one, so a click and the place mark use the same scale. The text colour is set for the bar
 * and set back to kRunTextColor at the end.
 */
#include "replay/viewer_bar.h"

#include "common/language.h"
#include "common/numeric.h"
#include "graphics/scene.h"

#include <algorithm>

namespace tarvel {

namespace {

// In virtual units (640 x 480): the bar's strip, the help line's above it, the track.
constexpr std::int16_t kBarTop = 441;
constexpr std::int16_t kBarHeight = 18;
// Two lines of help: the small print is some 10.6 units a character, 58 to a line.
constexpr std::int16_t kHelpTop = kBarTop - 2 * kBarHeight;
// The track spans 200 to 584, 384 units wide, and its middle row is 441 + 9 = 450.
constexpr std::int16_t kTrackLeft = 200;
constexpr std::int16_t kTrackRight = 584;
constexpr std::int16_t kTrackMiddle = kBarTop + kBarHeight / 2;
constexpr std::int16_t kTextLeft = 6;
constexpr std::int16_t kSpeedLeft = 596;

constexpr std::uint32_t kStrip = 0x101018;
constexpr std::uint32_t kTrack = 0x5A5A6E;
constexpr std::uint32_t kPlace = 0xFFFFFF;
constexpr std::uint32_t kCrash = 0xE03030;
constexpr std::uint32_t kHover = 0x8C9CFF;
constexpr Rgb kText{200, 205, 225};

// x and w are doubles rounded to int16 before scaling, and the scaled width and height are never
// under 1, so a 2-unit mark cannot vanish at a small display mode.
Rect virtualRect(const DisplayMode& mode, double x, std::int16_t y, double w, std::int16_t h) {
    const float left = myx(mode, roundToInt16(x));
    return makerect(left, myy(mode, y), std::max(1.0F, myx(mode, roundToInt16(w))),
                    std::max(1.0F, myy(mode, h)));
}

// A share of 0 gives 200, 1 gives 584 and 0.5 gives 200 + 0.5 * 384 = 392.
double trackX(double share) {
    return kTrackLeft + share * (kTrackRight - kTrackLeft);
}

// A mark across the track at `share`: `half` units up and down from its middle.
void mark(Drawing& drawing, const DisplayMode& mode, double share, int half, std::uint32_t pixel) {
    // The mark is 2 units wide, centred on trackX; with half 7 it spans 450 - 7 = 443 down to 457.
    drawing.fill(SurfaceId::Backbuffer,
                 virtualRect(mode, trackX(share) - 1,
                             static_cast<std::int16_t>(kTrackMiddle - half), 2,
                             static_cast<std::int16_t>(2 * half)),
                 pixel);
}

void smallText(Drawing& drawing, const DisplayMode& mode, std::int16_t x, std::int16_t y,
               const std::string& text) {
    drawing.drawSmallText(SurfaceId::Backbuffer, roundToInt32(myx(mode, x)),
                          roundToInt32(myy(mode, y)), text);
}

} // namespace

const char* const kViewerHelp[2] = {
    translatable("Leertaste: weiter   ←/→: ein Bild zurück/vor   ↑/↓: Tempo"),
    translatable("Pos1: Anfang   Klick auf die Leiste: springen   Esc: Ende")};

std::string barTimes(GameTime now, GameTime total) {
    return formatGameTime(now) + " / " + formatGameTime(total);
}

// A speed of 4 quarters gives "×1" and 8 gives "×2"; 3 and 6 are not whole multiples of four and
// read "×3/4" and "×6/4".
std::string speedText(int quarters) {
    switch (quarters) {
    case 1:
        return "\u00d7\u00bc";
    case 2:
        return "\u00d7\u00bd";
    default:
        if (quarters % 4 == 0) {
            return "\u00d7" + std::to_string(quarters / 4);
        }
        return "\u00d7" + std::to_string(quarters) + "/4";
    }
}

// The vertical test covers the whole 18-unit strip and is half open, so the row at 459 is already
// off the bar. The x share is clamped, so a click over the times or the speed text jumps to the
// start or the end.
std::optional<double> barPoint(const DisplayMode& mode, MousePosition pixel) {
    const double top = myy(mode, kBarTop);
    const double bottom = myy(mode, kBarTop + kBarHeight);
    if (pixel.y < top || pixel.y >= bottom) {
        return std::nullopt;
    }
    const double left = myx(mode, kTrackLeft);
    const double right = myx(mode, kTrackRight);
    return std::clamp((pixel.x - left) / (right - left), 0.0, 1.0);
}

// A total of zero or less returns 0 and never divides. A time past the total is clamped to 1.
double trackShare(GameTime time, GameTime total) {
    if (total.tenths() <= 0) {
        return 0;
    }
    return std::clamp(time.tenths() / total.tenths(), 0.0, 1.0);
}

void drawViewerBar(Drawing& drawing, const DisplayMode& mode, const BarView& view) {
    // While paused the strip starts at the help top, so it is 459 - 405 = 54 units tall and holds
    // both help lines above the bar's own row.
    const std::int16_t top = view.paused ? kHelpTop : kBarTop;
    drawing.fill(
        SurfaceId::Backbuffer,
        virtualRect(mode, 0, top, 640, static_cast<std::int16_t>(kBarTop + kBarHeight - top)),
        kStrip);
    drawing.setTextColor(SurfaceId::Backbuffer, kText);
    if (view.paused) {
        smallText(drawing, mode, kTextLeft, kHelpTop + 1, translated(kViewerHelp[0]));
        smallText(drawing, mode, kTextLeft, kHelpTop + kBarHeight + 1, translated(kViewerHelp[1]));
    }
    smallText(drawing, mode, kTextLeft, kBarTop + 1, barTimes(view.now, view.total));
    smallText(drawing, mode, kSpeedLeft, kBarTop + 1, speedText(view.quarters));

    drawing.fill(SurfaceId::Backbuffer,
                 virtualRect(mode, kTrackLeft, kTrackMiddle - 1, kTrackRight - kTrackLeft, 2),
                 kTrack);
    for (const GameTime crash : view.crashes) {
        mark(drawing, mode, trackShare(crash, view.total), 5, kCrash);
    }
    if (view.hover) {
        mark(drawing, mode, *view.hover, 4, kHover);
    }
    // The place mark is drawn last and is the tallest, at 14 units against 10 for a crash and 8
    // for the hover, so it stays visible over them.
    mark(drawing, mode, trackShare(view.now, view.total), 7, kPlace);
    // The run sets its red only once: its console, pause and frame rate stay red.
    drawing.setTextColor(SurfaceId::Backbuffer, kRunTextColor);
}

} // namespace tarvel
