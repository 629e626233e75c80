#pragma once
// The layout figures of the dialog windows are twips, at 15 twips to the pixel.

namespace tarvel {

inline constexpr int kTwipsPerPixel = 15;

constexpr int pixels(int twips) {
    return twips / kTwipsPerPixel;
}

// A rectangle given in twips, as a toolkit's rectangle type built from (left, top, width,
// height) in pixels.
template <class Rect> Rect twipsRect(int left, int top, int width, int height) {
    return Rect(pixels(left), pixels(top), pixels(width), pixels(height));
}

} // namespace tarvel
