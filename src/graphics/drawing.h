#pragma once
// Everything the game draws goes through this interface: 2D copies, fills, text and outlines
// on the game's surfaces, and the few 3D operations of the run scene. The OpenGL back end
// implements it for the program; RecordingDrawing records the calls for tests.

#include "common/geometry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvel {

enum class SurfaceId : std::uint8_t {
    Backbuffer,  // screenw x screenh: what a flip shows
    Worksurf,    // (screenw + 200) x (screenh + 200): composition surface of the screens
    Tiles,       // "TILES" sprite sheet, 640 x 480, keyed
    Select,      // "SELECT", 640 x 530, keyed
    Start,       // "START", 640 x 680
    Options,     // "OPTIONS", 640 x 480
    Info,        // "INFO", 640 x 480
    Background1, // "BACK1" scaled to screenw x screenh
    Background2, // "BACK2" scaled to screenw x screenh
    Texture0,    // the runner's current frame, 64 x 64, keyed
    Texture1,
    Texture2, // side faces
    Texture3, // top faces
    Texture4, // shadow ring
};

inline SurfaceId textureSurface(int index) {
    return static_cast<SurfaceId>(static_cast<int>(SurfaceId::Texture0) + index);
}

// The shapes of the run scene (built once per run by the back end).
enum class Mesh : std::uint8_t {
    TopFace,   // square in y = 0, x -1..1, z 0..2
    SideFaces, // front, right and left faces of the box below it, y -1..0
    Billboard, // upright square in z = 0, x -0.5..0.5, y 0..1
    // The colour aid's marks: flat strokes just above a top face, within its square.
    MarkCross,   // an X (deadly)
    MarkChevron, // a chevron pointing ahead (fast)
    MarkBar,     // a bar across the lane (slow)
    MarkSlash,   // one stroke from front left to back right (slippery)
};
inline constexpr std::size_t kMeshCount = static_cast<std::size_t>(Mesh::MarkSlash) + 1;

// Rotation about the z axis (the lane's direction) through the object's origin, then the
// translation.
struct WorldTransform {
    float angleZ = 0;
    Vec3 translation;
    friend bool operator==(const WorldTransform&, const WorldTransform&) = default;
};

// Fill values: black, and all colour bits set (white).
constexpr std::uint32_t kBlack = 0;
constexpr std::uint32_t kWhite = 16777215;

class Drawing {
  public:
    virtual ~Drawing() = default;

    // (Re)creates the image surfaces and textures from the embedded images.
    virtual void initsurfaces() = 0;
    // After the display was lost and given back: every surface usable again.
    virtual void restoreSurfaces() = 0;

    // Plain copy of src's rectangle to dst at (x, y), unscaled; keyed leaves magenta out.
    virtual void copy(SurfaceId dst, int x, int y, SurfaceId src, const Rect& srcRect,
                      bool keyed) = 0;
    // Copy of src's rectangle stretched onto dst's rectangle.
    virtual void stretch(SurfaceId dst, const Rect& dstRect, SurfaceId src, const Rect& srcRect,
                         bool keyed) = 0;
    virtual void fill(SurfaceId dst, const Rect& rect, std::uint32_t pixel) = 0;
    virtual void setTextColor(SurfaceId dst, Rgb color) = 0;
    // UTF-8 text with the screen font, its top-left corner at (x, y), in dst's text colour.
    virtual void drawText(SurfaceId dst, int x, int y, std::string_view text) = 0;
    // The same in the small print of the screens (two thirds of the screen font's size).
    virtual void drawSmallText(SurfaceId dst, int x, int y, std::string_view text) = 0;
    // Height in pixels of a line of text in the screen font.
    virtual int textHeight() = 0;
    // Rounded-corner rectangle outline in dst's text colour.
    virtual void roundedOutline(SurfaceId dst, const Rect& rect, int radiusX, int radiusY) = 0;
    // Shows the back buffer.
    virtual void flip() = 0;

    // The run scene.
    virtual void clearDepth() = 0;
    virtual void beginScene() = 0;
    virtual void endScene() = 0;
    // index 0 to 4 of the textures, or -1 for none.
    virtual void setTexture(int index) = 0;
    virtual void setMaterial(const Material& material) = 0;
    virtual void setWorld(const WorldTransform& world) = 0;
    virtual void draw(Mesh mesh) = 0;
};

} // namespace tarvel
