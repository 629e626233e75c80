#pragma once
// Plain records shared by the drawing code: rectangles, vectors, colours, materials.

#include <cstdint>

namespace tarvel {

// Edges in pixels; right and bottom are excluded.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// (x, y, x + w, y + h): each sum is formed as a Single, then every edge is taken to the nearest
// 16-bit whole number, halves to the even neighbour.
Rect makerect(float x, float y, float w, float h);

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

Vec3 makevec(double a, double b, double c);

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

Color makecolor(double r, double g, double b, double a);

// Laid out in the device's order: diffuse, ambient, specular, emissive, power.
struct Material {
    Color diffuse;
    Color ambient;
    Color specular;
    Color emissive;
    float power = 0;
    // How much of the face's colour covers what lies behind it (1: all of it). Only faces of
    // textures with transparent texels are blended; the scene's own faces are all opaque.
    float opacity = 1;
    friend bool operator==(const Material&, const Material&) = default;
};

// Takes its colours in the order ambient, diffuse, emissive, specular.
Material makematerial(const Color& ambient, const Color& diffuse, const Color& emissive,
                      const Color& specular, double power);

// The colour a face shows with the scene's grey ambient light of 0.5 and no other lights:
// 0.5 x ambient + emissive per channel, capped at 1 (the texture is multiplied by it); its
// alpha is the material's opacity.
Color tint(const Material& m);

// An 8-bit-per-channel colour for text and outlines.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

} // namespace tarvel
