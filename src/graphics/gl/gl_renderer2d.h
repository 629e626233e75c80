#pragma once
// The 2D drawing on the surfaces: copies with and without the transparent colour, fills,
// text in the screen font, the rounded outline, and the back buffer fitted into the window.
// Each kind of quad has a program of its own, so that no pixel pays for the others' branches
// (a software rasteriser runs every branch).

#include "graphics/gl/gl_handles.h"
#include "graphics/gl/gl_surfaces.h"
#include "graphics/gl/gl_text.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tarvel {

class Renderer2d {
  public:
    explicit Renderer2d(SurfaceStore& surfaces) : surfaces_(surfaces) {}

    // The programs, samplers, quad buffer and the white texture; false on any GL error.
    bool build();
    bool ready() const { return static_cast<bool>(programs_[QuadPlain].id); }
    // Shared with the scene: the sampler that keeps texels sharp, and what a draw without a
    // texture samples.
    GLuint nearestSampler() const { return nearest_.get(); }
    GLuint whiteTexture() const { return white_.get(); }
    TextCache& text() { return text_; }
    const TextCache& text() const { return text_; }
    TextCache& smallText() { return smallText_; }

    void copy(SurfaceId dst, const Rect& dstRect, SurfaceId src, const Rect& srcRect, bool keyed);
    // The surfaces drawn on below have a framebuffer.
    void fill(SurfaceId dst, const Rect& rect, std::uint32_t pixel);
    void drawText(SurfaceId dst, int x, int y, std::string_view text, Rgb colour);
    void drawSmallText(SurfaceId dst, int x, int y, std::string_view text, Rgb colour);
    void outline(SurfaceId dst, const Rect& rect, int radiusX, int radiusY, Rgb colour);
    // The back buffer scaled into a window of the drawable size, black bars around it: fitted
    // with bilinear filtering, or sharp (by a whole factor, nearest sampling).
    void present(int windowW, int windowH, bool sharp);

  private:
    // QuadSmooth is QuadPlain with its texture coordinates interpolated without perspective
    // (the same values on a flat quad). A software rasteriser (llvmpipe) takes plain copies
    // into the window or a surface of its byte order through a fast 8-bit path whose bilinear
    // filter rounds differently; the smooth scale stays on the exact one, so that its picture
    // does not change.
    enum QuadKind : std::uint8_t {
        QuadPlain,
        QuadSmooth,
        QuadKeyed,
        QuadColour,
        QuadText,
        QuadKinds
    };

    struct Program {
        GlProgram id;
        GLint target = -1;
        GLint flip = -1;
        GLint colour = -1;
    };

    // Binds the program of a kind of quad for drawing into a target.
    void use(QuadKind kind, const DrawTarget& target, Rgb colour);
    void drawQuad(const DrawTarget& target, const Rect& dstRect, GLuint texture, int texW, int texH,
                  const Rect& srcRect, QuadKind kind, Rgb colour);
    void drawText(TextCache& font, SurfaceId dst, int x, int y, std::string_view text, Rgb colour);

    SurfaceStore& surfaces_;
    TextCache text_;
    TextCache smallText_;
    std::array<Program, QuadKinds> programs_{};
    GlVertexArray vao_;
    GlBuffer vbo_;
    GlSampler nearest_;
    GlSampler linear_;
    GlTexture white_;
};

} // namespace tarvel
