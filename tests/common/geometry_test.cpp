/*
 * Checks that rectangles are built from a position and size, that materials are assembled and
 * tinted, and that vectors are built from doubles.
 */
#include "common/geometry.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

TEST(Makerect, SumsBeforeRoundingHalfToEven) {
    // A 50-unit band at virtual y 200 in 800 x 600: 250 + 100 = 350 to 412.5, which is 412.
    EXPECT_EQ(makerect(0, 350, 800, 62.5f), (Rect{0, 350, 800, 412}));
    // Right and bottom are rounded from the sums: 0.5 + 1.0 = 1.5 gives 2 and 1.5 + 2.0 = 3.5
    // gives 4, while the left edge 0.5 rounds to 0 and the top 1.5 to 2.
    EXPECT_EQ(makerect(0.5f, 1.5f, 1.0f, 2.0f), (Rect{0, 2, 2, 4}));
    EXPECT_EQ(makerect(289, 464, 62, 12), (Rect{289, 464, 351, 476}));
}

TEST(Materials, TakeColoursInTheirOrderAndTintWithHalfTheAmbient) {
    const Material m = makematerial(makecolor(2, 0, 0, 1), makecolor(1, 0.1, 0.1, 0.1),
                                    makecolor(0.1, 0, 0, 1), makecolor(0, 0, 0, 0), 1);
    EXPECT_EQ(m.ambient, makecolor(2, 0, 0, 1));
    EXPECT_EQ(m.diffuse, makecolor(1, 0.1, 0.1, 0.1));
    EXPECT_EQ(m.emissive, makecolor(0.1, 0, 0, 1));
    EXPECT_EQ(m.power, 1.0f);
    // 0.5 x 2 + 0.1 is capped at 1.
    EXPECT_EQ(tint(m), (Color{1, 0, 0, 1}));

    const Material block = makematerial(makecolor(1, 0, 1, 1), makecolor(0.5, 0.5, 0.5, 0.5),
                                        makecolor(0.1, 0.1, 0.1, 1), makecolor(0, 0, 0, 0), 0);
    // Tint is half the ambient plus the emissive in each channel: red 0.5 x 1 + 0.1 = 0.6, green 0
    // + 0.1 = 0.1, and blue the same as red.
    EXPECT_FLOAT_EQ(tint(block).r, 0.6f);
    EXPECT_FLOAT_EQ(tint(block).g, 0.1f);
    EXPECT_FLOAT_EQ(tint(block).b, 0.6f);
}

TEST(Makevec, StoresSingles) {
    // The inputs are doubles that floats represent exactly, so the exact comparison still holds
    // after narrowing.
    EXPECT_EQ(makevec(1.0, -0.5, 3.5), (Vec3{1.0f, -0.5f, 3.5f}));
}

} // namespace
} // namespace tarvel
