#pragma once
// The game's surfaces as textures with framebuffers: the back buffer with its depth buffer,
// the composition surface, the pictures and the scene's textures, made anew after a change
// of mode. Every surface keeps its top row in texture row 0, so pixel coordinates are
// texture rows everywhere; only the flip to the window turns them over.

#include "common/display_mode.h"
#include "graphics/drawing.h"
#include "graphics/gl/gl_handles.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace tarvel {

struct GlSurface {
    GlTexture texture;
    GlFramebuffer framebuffer;
    GlRenderbuffer depth;
    int w = 0;
    int h = 0;
    bool windowOrder = false; // stored as SurfaceStore::kWindowOrderRgba8
};

// Where a 2D drawing goes: a surface's framebuffer, or the window (framebuffer 0).
struct DrawTarget {
    GLuint framebuffer = 0;
    int w = 0;
    int h = 0;
};

inline DrawTarget targetOf(const GlSurface& surface) {
    return DrawTarget{surface.framebuffer.get(), surface.w, surface.h};
}

// Binds the target for drawing, its whole area the viewport.
void bindTarget(const DrawTarget& target);

bool emptyRect(const Rect& r);
// Cuts a source rectangle to its surface and the destination by the same share, so that a
// copy reaching beyond an image's edge draws what lies inside it. False if nothing is left.
bool clipToSource(Rect& src, Rect& dst, int srcW, int srcH);

// Uploads the columns [left, left + width) of an RGBA32 image, or of a BGRA32 one kept in that
// order (SurfaceStore::kWindowOrderRgba8); all of it by default.
GlTexture uploadTexture(const SDL_Surface* image, int left = 0, int width = -1);

using ImageSource = std::function<std::span<const unsigned char>(std::string_view)>;

class SurfaceStore {
  public:
    GlSurface& operator[](SurfaceId id) { return surfaces_[static_cast<std::size_t>(id)]; }
    const GlSurface& operator[](SurfaceId id) const {
        return surfaces_[static_cast<std::size_t>(id)];
    }

    // 8 bits a channel stored in the byte order of a window's pixels (blue first). A software
    // rasteriser (llvmpipe) shows a back buffer of this order in the window on a fast path of
    // its own, and copies a background of the same order into the back buffer as plain
    // memory. Only those two kinds of surface have it: a draw between two surfaces of this
    // order may take the fast path, whose scaled copies and filters round differently (see
    // copyInto and QuadSmooth).
    static constexpr GLenum kWindowOrderRgba8 = GL_BGRA;

    // A cleared render target of the size and format (a sized format or kWindowOrderRgba8);
    // false (and nothing held) on failure.
    static bool createTarget(GlSurface& surface, int w, int h, GLenum format);
    // The surface's framebuffer, made on first use; 0 where the texture cannot be one.
    static GLuint framebufferOf(GlSurface& surface);
    // A 16-bit depth buffer for the surface, left bound. Complete tells whether it took.
    static void attachDepth(GlSurface& surface);
    static bool complete();

    // Every picture loaded at its size in the mode, and the textures made transparent.
    void loadPictures(const ImageSource& images, const DisplayMode& mode);
    // An unkeyed copy, scaled where the rectangles differ in size.
    void blit(SurfaceId dst, const Rect& dstRect, SurfaceId src, const Rect& srcRect);
    // The rectangle of a surface copied to the same place of a scratch surface, for copies
    // within one surface, whose regions may overlap.
    const GlSurface& throughScratch(SurfaceId src, const Rect& rect);

    // True where the surface can be read, or where (x, y) lies on it.
    bool readable(SurfaceId id) { return framebufferOf((*this)[id]) != 0; }
    bool readable(SurfaceId id, int x, int y);
    Rgb readPixel(SurfaceId id, int x, int y);
    // The whole surface, rows from the top, 4 bytes (r, g, b, a) per pixel; empty where it
    // cannot be read.
    std::vector<std::uint8_t> readSurface(SurfaceId id);

  private:
    static constexpr std::size_t kSurfaceCount = static_cast<std::size_t>(SurfaceId::Texture4) + 1;

    // The picture at the size, in the back buffer's byte order where windowOrder is set.
    void loadsurface(const ImageSource& images, SurfaceId id, std::string_view resourceName, int w,
                     int h, bool keyed, bool windowOrder);

    // A copy of the rectangle s of a framebuffer into the rectangle d of a surface.
    void copyInto(GLuint readFb, Rect s, GlSurface& to, const Rect& d);

    std::array<GlSurface, kSurfaceCount> surfaces_{};
    GlSurface scratch_;
    GlSurface scaledScratch_;
};

} // namespace tarvel
