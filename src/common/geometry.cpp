/*
 * Builds the drawing records from double or float inputs, storing each component as a Single once,
 * and derives the colour a face shows from its material.
 */
#include "common/geometry.h"

#include "common/numeric.h"

#include <algorithm>

namespace tarvel {

Rect makerect(float x, float y, float w, float h) {
    // The sum is formed in double and stored as a Single before rounding. So x = 0.5, w = 2 gives
    // left 0 and right 2, because 2.5 rounds to the even 2.
    const float right = single(static_cast<double>(x) + w);
    const float bottom = single(static_cast<double>(y) + h);
    return Rect{roundToInt16(x), roundToInt16(y), roundToInt16(right), roundToInt16(bottom)};
}

Vec3 makevec(double a, double b, double c) {
    return Vec3{single(a), single(b), single(c)};
}

Color makecolor(double r, double g, double b, double a) {
    return Color{single(r), single(g), single(b), single(a)};
}

Material makematerial(const Color& ambient, const Color& diffuse, const Color& emissive,
                      const Color& specular, double power) {
    Material m;
    m.diffuse = diffuse;
    m.ambient = ambient;
    m.specular = specular;
    m.emissive = emissive;
    m.power = single(power);
    return m;
}

Color tint(const Material& m) {
    auto channel = [](float ambient, float emissive) {
        // Example: ambient 0.6 and emissive 0.8 give 0.3 + 0.8 = 1.1, which is capped to 1.
        return std::min(1.0f, single(0.5 * ambient + emissive));
    };
    return Color{channel(m.ambient.r, m.emissive.r), channel(m.ambient.g, m.emissive.g),
                 channel(m.ambient.b, m.emissive.b), m.opacity};
}

} // namespace tarvel
