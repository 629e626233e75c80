#pragma once
// Small pieces the screens' files share: where a point lies.

#include "frontend/screens/screens.h"

namespace tarvel {

// A point lies inside a rectangle only strictly between its edges.
inline bool inside(VirtualPoint p, double left, double top, double right, double bottom) {
    return p.x > left && p.x < right && p.y > top && p.y < bottom;
}

inline bool between(int value, int low, int high) {
    return value > low && value < high;
}

} // namespace tarvel
