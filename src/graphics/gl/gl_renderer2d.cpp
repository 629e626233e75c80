/*
 * Draws the 2D side of the display with GL: plain and keyed copies, colour fills, text and rounded
 * outlines onto the surfaces in surfaces_, and the scaled back buffer into the window. build has
 * to run first: it links one program per QuadKind and makes a nearest and a linear sampler, the
 * streamed vertex array and a 1×1 white texture. Nearly every draw goes through drawQuad, which
 * binds the target, picks the program and its uniforms, binds a texture on unit 0 and streams four
 * vertices of x, y, u and v. Unit 0 keeps the nearest sampler except during present's smooth
 * scale.
 */
#include "graphics/gl/gl_renderer2d.h"

#include "graphics/gl/gl_programs.h"
#include "graphics/gl/letterbox.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace tarvel {

namespace {

// The vertex program of the 2D quads, after its version line and the declaration of the texture
// coordinate it hands on.
const char* const kVertex2d = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoordIn;
uniform vec2 target;
uniform bool flipY;
void main() {
    vec2 ndc = position / target * 2.0 - 1.0;
    if (flipY) {
        ndc.y = -ndc.y;
    }
    gl_Position = vec4(ndc, 0.0, 1.0);
    texCoord = texCoordIn;
}
)";

// The fragment programs of the 2D quads, in the order of QuadKind: a plain copy, the smooth
// scale into the window (a plain copy too, see QuadSmooth), a copy without its transparent
// texels, a colour, and text (the colour through the glyphs' alpha).
const char* const kFragment2d[] = {
    R"(#version 330 core
in vec2 texCoord;
uniform sampler2D image;
out vec4 result;
void main() {
    result = texture(image, texCoord);
}
)",
    R"(#version 330 core
noperspective in vec2 texCoord;
uniform sampler2D image;
out vec4 result;
void main() {
    result = texture(image, texCoord);
}
)",
    R"(#version 330 core
in vec2 texCoord;
uniform sampler2D image;
out vec4 result;
void main() {
    vec4 texel = texture(image, texCoord);
    if (texel.a < 0.5) {
        discard;
    }
    result = texel;
}
)",
    R"(#version 330 core
uniform vec3 colour;
out vec4 result;
void main() {
    result = vec4(colour, 1.0);
}
)",
    R"(#version 330 core
in vec2 texCoord;
uniform sampler2D image;
uniform vec3 colour;
out vec4 result;
void main() {
    result = vec4(colour, texture(image, texCoord).a);
}
)"};

Rgb pixelColour(std::uint32_t pixel) {
    return Rgb{static_cast<std::uint8_t>((pixel >> 16) & 0xFF),
               static_cast<std::uint8_t>((pixel >> 8) & 0xFF),
               static_cast<std::uint8_t>(pixel & 0xFF)};
}

// The points of a 1-pixel pen through the centres of the rectangle's outermost pixels (right
// and bottom edges excluded), with quarter ellipses at the corners: x, y and two unused
// texture coordinates each.
std::vector<float> outlinePoints(const Rect& rect, int radiusX, int radiusY) {
    // Half a pixel in from each edge puts the pen on pixel centres: Rect{0, 0, 10, 6} gives left
    // 0.5, right 9.5, top 0.5 and bottom 5.5.
    const double left = rect.left + 0.5;
    const double top = rect.top + 0.5;
    const double right = rect.right - 0.5;
    const double bottom = rect.bottom - 0.5;
    // Radii are held to half the pen's span so that opposite arcs meet at most; for that rect rx
    // stays within 4.5 and ry within 2.5.
    const double rx = std::clamp(static_cast<double>(radiusX), 0.0, (right - left) / 2);
    const double ry = std::clamp(static_cast<double>(radiusY), 0.0, (bottom - top) / 2);
    // About one step per two pixels of the larger radius, and never fewer than two: radii 9 and 5
    // give ceil(4.5) = 5 steps, so 6 points per corner and 24 in all. Radius 0 gives 2 steps whose
    // points all sit on the corner.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::max(rx, ry) / 2)));
    struct Corner {
        double cx, cy, startAngle;
    };
    // With y growing downwards, the first arc starts at the top of the top-right corner, and each
    // arc ends where the next begins: top-right, bottom-right, bottom-left, top-left, so the
    // points go round the rectangle clockwise on screen.
    const Corner corners[] = {{right - rx, top + ry, -M_PI / 2},
                              {right - rx, bottom - ry, 0},
                              {left + rx, bottom - ry, M_PI / 2},
                              {left + rx, top + ry, M_PI}};
    std::vector<float> points;
    for (const Corner& c : corners) {
        for (int i = 0; i <= steps; ++i) {
            const double a = c.startAngle + (M_PI / 2) * i / steps;
            points.push_back(static_cast<float>(c.cx + rx * std::cos(a)));
            points.push_back(static_cast<float>(c.cy + ry * std::sin(a)));
            points.push_back(0);
            points.push_back(0);
        }
    }
    return points;
}

} // namespace

// Returns false on the first program that fails to link, or when GL reports an error at the end of
// the set-up.
bool Renderer2d::build() {
    static_assert(std::size(kFragment2d) == QuadKinds);
    for (std::size_t kind = 0; kind < QuadKinds; ++kind) {
        Program& p = programs_[kind];
        // The version line has to come first; QuadSmooth's texCoord output is marked noperspective
        // to match its fragment program's input.
        const std::string vertex = std::string("#version 330 core\n") +
                                   (kind == QuadSmooth ? "noperspective " : "") +
                                   "out vec2 texCoord;\n" + kVertex2d;
        p.id = linkProgram(vertex.c_str(), kFragment2d[kind]);
        if (!p.id) {
            return false;
        }
        // A name a program lacks gives location -1: use() skips colour then, and GL ignores the
        // other uniforms set at -1.
        p.target = glGetUniformLocation(p.id.get(), "target");
        p.flip = glGetUniformLocation(p.id.get(), "flipY");
        p.colour = glGetUniformLocation(p.id.get(), "colour");
        // A uniform is set on the current program, hence making it current first.
        glUseProgram(p.id.get());
        // Every program samples texture unit 0, where drawQuad binds its texture.
        glUniform1i(glGetUniformLocation(p.id.get(), "image"), 0);
    }
    // A sampler bound to a unit overrides the texture's own filtering and wrapping.
    nearest_ = newSampler();
    linear_ = newSampler();
    for (const GLuint sampler : {nearest_.get(), linear_.get()}) {
        const GLint filter = sampler == nearest_.get() ? GL_NEAREST : GL_LINEAR;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindSampler(0, nearest_.get());

    // Position and texture coordinate per vertex, streamed per call.
    vao_ = newVertexArray();
    vbo_ = newBuffer();
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glEnableVertexAttribArray(0);
    // Four floats per vertex: position at offset 0, texture coordinate at offset 2.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    // Unbound so that later vertex-array calls cannot alter this one's set-up.
    glBindVertexArray(0);

    // Gives fill a texture for drawQuad, which always binds one.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = newTexture();
    glBindTexture(GL_TEXTURE_2D, white_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return glGetError() == GL_NO_ERROR;
}

void Renderer2d::use(QuadKind kind, const DrawTarget& target, Rgb colour) {
    const Program& p = programs_[kind];
    glUseProgram(p.id.get());
    // The vertex program maps pixels 0..w onto -1..1: for a target 640 wide, x = 320 lands on 0.
    glUniform2f(p.target, static_cast<float>(target.w), static_cast<float>(target.h));
    // The window keeps its bottom row first, every surface its top row.
    glUniform1i(p.flip, target.framebuffer == 0 ? 1 : 0);
    if (p.colour >= 0) {
        glUniform3f(p.colour, colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f);
    }
}

void Renderer2d::drawQuad(const DrawTarget& target, const Rect& d, GLuint texture, int texW,
                          int texH, const Rect& s, QuadKind kind, Rgb colour) {
    // Texture coordinates are the source rect over the texture's size: {0, 0, 320, 200} of a
    // 640×400 texture gives u and v from 0 to 0.5.
    const float u0 = static_cast<float>(s.left) / static_cast<float>(texW);
    const float v0 = static_cast<float>(s.top) / static_cast<float>(texH);
    const float u1 = static_cast<float>(s.right) / static_cast<float>(texW);
    const float v1 = static_cast<float>(s.bottom) / static_cast<float>(texH);
    const auto l = static_cast<float>(d.left);
    const auto t = static_cast<float>(d.top);
    const auto r = static_cast<float>(d.right);
    const auto b = static_cast<float>(d.bottom);
    // The strip's order, top-left, top-right, bottom-left, bottom-right, makes two triangles
    // covering the rect.
    const float quad[] = {l, t, u0, v0, r, t, u1, v0, l, b, u0, v1, r, b, u1, v1};
    bindTarget(target);
    use(kind, target, colour);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void Renderer2d::copy(SurfaceId dst, const Rect& dstRect, SurfaceId src, const Rect& srcRect,
                      bool keyed) {
    // Plain copies go to the surface store's blit, not through a quad.
    if (!keyed) {
        surfaces_.blit(dst, dstRect, src, srcRect);
        return;
    }
    const GlSurface& from = surfaces_[src];
    // A keyed copy is dropped without a word when the source has no texture, the destination no
    // framebuffer, or the programs are not ready.
    if (!from.texture || SurfaceStore::framebufferOf(surfaces_[dst]) == 0 || !ready()) {
        return;
    }
    Rect s = srcRect;
    Rect d = dstRect;
    // Trims both rects to the source's bounds; nothing remains to draw when it returns false.
    if (!clipToSource(s, d, from.w, from.h)) {
        return;
    }
    // Within one surface the regions may overlap: the quad reads a copy.
    const GlSurface& texture = src == dst ? surfaces_.throughScratch(src, s) : from;
    drawQuad(targetOf(surfaces_[dst]), d, texture.texture.get(), texture.w, texture.h, s, QuadKeyed,
             Rgb{});
}

void Renderer2d::fill(SurfaceId dst, const Rect& rect, std::uint32_t pixel) {
    const DrawTarget to = targetOf(surfaces_[dst]);
    // The rect is clamped to the target: {-5, 10, 700, 20} on a target 640 wide becomes {0, 10,
    // 640, 20}.
    const Rect r{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, to.w),
                 std::min(rect.bottom, to.h)};
    if (emptyRect(r)) {
        return;
    }
    const Rgb c = pixelColour(pixel);
    if (ready()) {
        // A coloured quad: a scissored clear costs a software rasteriser far more.
        drawQuad(to, r, white_.get(), 1, 1, Rect{0, 0, 1, 1}, QuadColour, c);
        return;
    }
    // Without the programs, a scissored clear of the clamped rect paints the colour.
    bindTarget(to);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Scissoring is turned off again so that later clears cover their whole target.
    glDisable(GL_SCISSOR_TEST);
}

void Renderer2d::drawText(SurfaceId dst, int x, int y, std::string_view text, Rgb colour) {
    drawText(text_, dst, x, y, text, colour);
}

void Renderer2d::drawSmallText(SurfaceId dst, int x, int y, std::string_view text, Rgb colour) {
    drawText(smallText_, dst, x, y, text, colour);
}

void Renderer2d::drawText(TextCache& font, SurfaceId dst, int x, int y, std::string_view text,
                          Rgb colour) {
    const DrawTarget to = targetOf(surfaces_[dst]);
    // No cached text means nothing is drawn.
    const CachedText* t = font.render(text, x, to.w);
    if (t == nullptr) {
        return;
    }
    const int left = x + t->kept.from;
    // Transparent background: only the glyphs are blended in.
    glEnable(GL_BLEND);
    // Colour is mixed by the glyph's alpha, while the destination's own alpha is kept as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    drawQuad(to, Rect{left, y, left + t->w, y + t->h}, t->texture.get(), t->w, t->h,
             Rect{0, 0, t->w, t->h}, QuadText, colour);
    // Blending stays off for other quads, which replace pixels outright.
    glDisable(GL_BLEND);
}

void Renderer2d::outline(SurfaceId dst, const Rect& rect, int radiusX, int radiusY, Rgb colour) {
    const DrawTarget to = targetOf(surfaces_[dst]);
    const std::vector<float> points = outlinePoints(rect, radiusX, radiusY);
    bindTarget(to);
    use(QuadColour, to, colour);
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(float)),
                 points.data(), GL_STREAM_DRAW);
    // Four floats per point give the vertex count.
    glDrawArrays(GL_LINE_LOOP, 0, static_cast<GLsizei>(points.size() / 4));
    // The end points of a line are not drawn; close the loop's corners explicitly.
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points.size() / 4));
}

// Letterboxes the back buffer into the window's default framebuffer, scaled by placePicture.
void Renderer2d::present(int windowW, int windowH, bool sharp) {
    const DrawTarget window{0, windowW, windowH};
    bindTarget(window);
    const GlSurface& back = surfaces_[SurfaceId::Backbuffer];
    const Letterbox box = placePicture(back.w, back.h, windowW, windowH, sharp);
    const bool fills = box.x == 0 && box.y == 0 && box.w == windowW && box.h == windowH;
    // Unready programs draw no picture, so the whole window is cleared black.
    if (!fills || !ready()) {
        // The bars; a picture that fills the window leaves none to clear.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // A box with no width leaves only the cleared window.
    if (box.w > 0 && ready()) {
        const bool exact = box.w == back.w && box.h == back.h;
        // Nearest at 1:1 or with the sharp whole-factor scale keeps pixels crisp; linear only for
        // the fitted bilinear scale.
        glBindSampler(0, exact || sharp ? nearest_.get() : linear_.get());
        drawQuad(window, Rect{box.x, box.y, box.x + box.w, box.y + box.h}, back.texture.get(),
                 back.w, back.h, Rect{0, 0, back.w, back.h},
                 exact || sharp ? QuadPlain : QuadSmooth, Rgb{});
        // Back to nearest, which the other draws expect on unit 0.
        glBindSampler(0, nearest_.get());
    }
}

} // namespace tarvel
