/*
 * Checks RecordingDrawing, a drawing target that writes each call as one text line in calls, so
 * that frames can be compared as strings. The tests fix the exact wording of each kind of line,
 * the prefix filter callsStartingWith, the flip counter and onFlip hook that keep working when
 * recording is off, and the name given to each surface.
 */
#include "graphics/recording_drawing.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

TEST(RecordingDrawing, WritesOneReadableLinePerCall) {
    RecordingDrawing d;
    d.copy(SurfaceId::Texture0, 0, 0, SurfaceId::Tiles, Rect{0, 128, 64, 192}, false);
    d.stretch(SurfaceId::Worksurf, Rect{100, 100, 900, 700}, SurfaceId::Start, Rect{0, 0, 640, 480},
              true);
    // The fill colour is written as one packed integer; kWhite appears as 16777215.
    d.fill(SurfaceId::Backbuffer, Rect{289, 464, 351, 476}, kWhite);
    d.setTextColor(SurfaceId::Backbuffer, Rgb{255, 0, 0});
    d.drawText(SurfaceId::Backbuffer, 312, 262, "PAUSED");
    d.roundedOutline(SurfaceId::Backbuffer, Rect{0, -110, 640, 100}, 10, 10);
    d.setTexture(-1);
    d.setWorld(WorldTransform{0.5f, Vec3{-4, 0, 1.8f}});
    d.setMaterial(makematerial(makecolor(1, 0, 1, 1), makecolor(0.5, 0.5, 0.5, 0.5),
                               makecolor(0.1, 0.1, 0.1, 1), makecolor(0, 0, 0, 0), 1));
    d.draw(Mesh::SideFaces);

    const std::vector<std::string> expected = {
        "copy Texture0 0 0 Tiles 0 128 64 192 plain",
        "stretch Worksurf 100 100 900 700 Start 0 0 640 480 keyed",
        "fill Backbuffer 289 464 351 476 16777215",
        "textcolor Backbuffer 255 0 0",
        "text Backbuffer 312 262 PAUSED",
        "outline Backbuffer 0 -110 640 100 10 10",
        "texture -1",
        "world 0.5 -4 0 1.8",
        "material ambient 1 0 1 1 diffuse 0.5 0.5 0.5 0.5 emissive 0.1 0.1 0.1 1 specular 0 0 0 0 "
        "power 1",
        "draw SideFaces",
    };
    EXPECT_EQ(d.calls, expected);
    // The filter is a plain prefix match, so "text" also catches "textcolor" and "texture -1", and
    // the recorded order is kept.
    EXPECT_EQ(d.callsStartingWith("text"),
              (std::vector<std::string>{"textcolor Backbuffer 255 0 0",
                                        "text Backbuffer 312 262 PAUSED", "texture -1"}));
}

TEST(RecordingDrawing, CountsFlipsEvenWhenNotRecording) {
    RecordingDrawing d;
    int seen = 0;
    // onFlip runs after flips has been incremented, so after the second flip it reads 2.
    d.onFlip = [&] { seen = d.flips; };
    d.flip();
    // With recording off, the flip is still counted and onFlip still runs, but neither this flip
    // nor the fill adds a line.
    d.recording = false;
    d.flip();
    d.fill(SurfaceId::Backbuffer, Rect{}, kBlack);
    EXPECT_EQ(d.flips, 2);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(d.calls, std::vector<std::string>{"flip"});
}

TEST(RecordingDrawing, NamesEverySurface) {
    // Every id from 0 through Texture4 must get a real name rather than the "?" fallback.
    for (int id = 0; id <= static_cast<int>(SurfaceId::Texture4); ++id) {
        EXPECT_STRNE(surfaceName(static_cast<SurfaceId>(id)), "?") << id;
    }
    EXPECT_STREQ(surfaceName(textureSurface(3)), "Texture3");
}

} // namespace
} // namespace tarvel
