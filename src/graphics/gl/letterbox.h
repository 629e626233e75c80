#pragma once
// Where the back buffer lands in the window: scaled to fit with its aspect kept, centred,
// black bars on the remaining sides; or, with the sharp scale, scaled by a whole factor.

#include <algorithm>
#include <cmath>

namespace tarvel {

struct Letterbox {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

inline Letterbox fitLetterbox(int srcW, int srcH, int dstW, int dstH) {
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) {
        return {};
    }
    const double scale =
        std::min(static_cast<double>(dstW) / srcW, static_cast<double>(dstH) / srcH);
    Letterbox box;
    box.w = std::clamp(static_cast<int>(std::lround(srcW * scale)), 1, dstW);
    box.h = std::clamp(static_cast<int>(std::lround(srcH * scale)), 1, dstH);
    box.x = (dstW - box.w) / 2;
    box.y = (dstH - box.h) / 2;
    return box;
}

// The sharp scale: the largest whole factor of the picture that fits the window, centred;
// where even the picture's own size does not fit, the aspect-fit size of fitLetterbox.
inline Letterbox sharpLetterbox(int srcW, int srcH, int dstW, int dstH) {
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) {
        return {};
    }
    const int factor = std::min(dstW / srcW, dstH / srcH);
    if (factor < 1) {
        return fitLetterbox(srcW, srcH, dstW, dstH);
    }
    Letterbox box;
    box.w = srcW * factor;
    box.h = srcH * factor;
    box.x = (dstW - box.w) / 2;
    box.y = (dstH - box.h) / 2;
    return box;
}

inline Letterbox placePicture(int srcW, int srcH, int dstW, int dstH, bool sharp) {
    return sharp ? sharpLetterbox(srcW, srcH, dstW, dstH) : fitLetterbox(srcW, srcH, dstW, dstH);
}

// A window position through the inverse of the fit; outside the picture it goes on beyond
// the back buffer's edges. The fit is made in the drawable's pixels; a high-density display
// counts window positions in larger units, `pixelsPerUnit` drawable pixels each.
inline void unfitLetterbox(const Letterbox& box, int srcW, int srcH, int wx, int wy, int& bx,
                           int& by, double pixelsPerUnitX = 1, double pixelsPerUnitY = 1) {
    if (box.w <= 0 || box.h <= 0) {
        bx = wx;
        by = wy;
        return;
    }
    bx = static_cast<int>(std::floor(((wx + 0.5) * pixelsPerUnitX - box.x) * srcW / box.w));
    by = static_cast<int>(std::floor(((wy + 0.5) * pixelsPerUnitY - box.y) * srcH / box.h));
}

} // namespace tarvel
