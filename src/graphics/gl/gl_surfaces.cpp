// The 2D side of the display: surfaces as textures with framebuffers, the images, copies,
// fills, text and the rounded outline. Every surface keeps its top row in texture row 0, so
// pixel coordinates are texture rows everywhere; only the flip to the window turns them over.

#include "graphics/gl/gl_display.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarvel {

namespace {

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// Decodes a BMP into 8-bit RGBA rows, top row first. Keyed images get their magenta pixels
// made transparent here, once.
SurfacePtr decodeImage(std::span<const unsigned char> bytes, bool keyed) {
    if (bytes.empty()) {
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SurfacePtr image(SDL_LoadBMP_RW(rw, 1));
    if (!image) {
        return nullptr;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(image.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return nullptr;
    }
    for (int y = 0; y < rgba->h; ++y) {
        auto* row = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            std::uint8_t* p = row + 4 * x;
            const bool magenta = p[0] == 255 && p[1] == 0 && p[2] == 255;
            p[3] = keyed && magenta ? 0 : 255;
        }
    }
    return rgba;
}

// Uploads the columns [left, left + width) of an RGBA image; all of it by default.
GLuint uploadTexture(const SDL_Surface* rgba, int left = 0, int width = -1) {
    if (width < 0) {
        width = rgba->w - left;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 static_cast<const std::uint8_t*>(rgba->pixels) + 4 * left);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return texture;
}

bool emptyRect(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Cuts a source rectangle to its surface and the destination by the same share, so that a
// copy reaching beyond an image's edge draws what lies inside it.
bool clipToSource(Rect& src, Rect& dst, int srcW, int srcH) {
    if (emptyRect(src) || emptyRect(dst)) {
        return false;
    }
    const double sx = static_cast<double>(dst.right - dst.left) / (src.right - src.left);
    const double sy = static_cast<double>(dst.bottom - dst.top) / (src.bottom - src.top);
    const Rect inside{std::max(src.left, 0), std::max(src.top, 0), std::min(src.right, srcW),
                      std::min(src.bottom, srcH)};
    if (emptyRect(inside)) {
        return false;
    }
    const Rect clippedDst{
        dst.left + static_cast<int>(std::lround((inside.left - src.left) * sx)),
        dst.top + static_cast<int>(std::lround((inside.top - src.top) * sy)),
        dst.right - static_cast<int>(std::lround((src.right - inside.right) * sx)),
        dst.bottom - static_cast<int>(std::lround((src.bottom - inside.bottom) * sy))};
    src = inside;
    dst = clippedDst;
    return !emptyRect(dst);
}

// The start of a text up to the character at pixel column `columns`, and a few characters
// more, so that the glyphs at that column are whole.
std::string textStart(TTF_Font* font, const std::string& text, int columns) {
    int extent = 0;
    int count = 0;
    if (TTF_MeasureUTF8(font, text.c_str(), columns, &extent, &count) != 0) {
        return text;
    }
    std::size_t end = 0;
    for (int n = 0; n < count + 3 && end < text.size(); ++n) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    return text.substr(0, end);
}

Rgb pixelColour(std::uint32_t pixel) {
    return Rgb{static_cast<std::uint8_t>((pixel >> 16) & 0xFF),
               static_cast<std::uint8_t>((pixel >> 8) & 0xFF),
               static_cast<std::uint8_t>(pixel & 0xFF)};
}

} // namespace

bool GlDisplay::createTarget(Surface& s, int w, int h, GLenum format) {
    freeSurface(s);
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &s.texture);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    s.w = w;
    s.h = h;
    if (glGetError() != GL_NO_ERROR) {
        freeSurface(s);
        return false;
    }
    if (framebufferOf(s) == 0) {
        freeSurface(s);
        return false;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

GLuint GlDisplay::framebufferOf(Surface& s) {
    if (s.framebuffer == 0 && s.texture != 0) {
        glGenFramebuffers(1, &s.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.texture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glDeleteFramebuffers(1, &s.framebuffer);
            s.framebuffer = 0;
        }
    }
    return s.framebuffer;
}

void GlDisplay::loadsurface(SurfaceId id, std::string_view resourceName, int w, int h, bool keyed) {
    const SurfacePtr image = decodeImage(options_.images(resourceName), keyed);
    Surface& s = surface(id);
    freeSurface(s);
    if (image && image->w == w && image->h == h) {
        s.texture = uploadTexture(image.get());
        s.w = w;
        s.h = h;
        return;
    }
    if (!createTarget(s, w, h, GL_RGBA8)) {
        return;
    }
    if (!image) {
        // No picture: the surface stays black (and see-through where it is keyed).
        std::fprintf(stderr, "tarvel: image %.*s is missing\n",
                     static_cast<int>(resourceName.size()), resourceName.data());
        glClearColor(0, 0, 0, keyed ? 0.0f : 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // Scaled to the size asked for (the backgrounds follow the screen).
    Surface loaded;
    loaded.texture = uploadTexture(image.get());
    loaded.w = image->w;
    loaded.h = image->h;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebufferOf(loaded));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.framebuffer);
    glBlitFramebuffer(0, 0, loaded.w, loaded.h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    freeSurface(loaded);
}

void GlDisplay::initsurfaces() {
    if (context_ == nullptr) {
        return;
    }
    flushScene();
    loadsurface(SurfaceId::Tiles, "TILES.bmp", 640, 480, true);
    loadsurface(SurfaceId::Select, "SELECT.bmp", 640, 530, true);
    loadsurface(SurfaceId::Start, "START.bmp", 640, 680, false);
    loadsurface(SurfaceId::Options, "OPTIONS.bmp", 640, 480, false);
    loadsurface(SurfaceId::Info, "INFO.bmp", 640, 480, false);
    loadsurface(SurfaceId::Background1, "BACK1.bmp", mode_.screenw, mode_.screenh, false);
    loadsurface(SurfaceId::Background2, "BACK2.bmp", mode_.screenw, mode_.screenh, false);
    for (int i = 0; i <= 4; ++i) {
        Surface& t = surface(textureSurface(i));
        if (createTarget(t, 64, 64, GL_RGBA8)) {
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    // The four tile faces of the sheet's second row.
    opaqueTexture_.fill(false);
    for (int i = 1; i <= 4; ++i) {
        const int left = 64 * (i - 1);
        blit(textureSurface(i), Rect{0, 0, 64, 64}, SurfaceId::Tiles,
             Rect{left, 64, left + 64, 128});
        checkOpaque(i);
    }
}

void GlDisplay::restoreSurfaces() {
    // A GL context keeps its framebuffers and textures while the window is away; the images
    // are loaded again by the caller all the same.
}

GlDisplay::Size GlDisplay::surfaceSize(SurfaceId id) const {
    const Surface& s = surfaces_[static_cast<std::size_t>(id)];
    return Size{s.w, s.h};
}

void GlDisplay::bindTarget(Surface& target) {
    const GLuint fb = target.framebuffer != 0 ? target.framebuffer : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glViewport(0, 0, target.w, target.h);
}

void GlDisplay::blit(SurfaceId dst, const Rect& dstRect, SurfaceId src, const Rect& srcRect) {
    Surface& from = surface(src);
    Surface& to = surface(dst);
    if (from.texture == 0 || to.texture == 0) {
        return;
    }
    Rect s = srcRect;
    Rect d = dstRect;
    if (!clipToSource(s, d, from.w, from.h)) {
        return;
    }
    GLuint readFb = framebufferOf(from);
    if (src == dst) {
        // Copying within one surface: through a scratch copy, since the regions may overlap.
        if (scratch_.w < from.w || scratch_.h < from.h) {
            createTarget(scratch_, from.w, from.h, GL_RGBA8);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, readFb);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scratch_.framebuffer);
        glBlitFramebuffer(s.left, s.top, s.right, s.bottom, s.left, s.top, s.right, s.bottom,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        readFb = scratch_.framebuffer;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFb);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebufferOf(to));
    glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlDisplay::copy(SurfaceId dst, int x, int y, SurfaceId src, const Rect& srcRect, bool keyed) {
    const Rect d{x, y, x + (srcRect.right - srcRect.left), y + (srcRect.bottom - srcRect.top)};
    stretch(dst, d, src, srcRect, keyed);
}

void GlDisplay::stretch(SurfaceId dst, const Rect& dstRect, SurfaceId src, const Rect& srcRect,
                        bool keyed) {
    if (context_ == nullptr) {
        return;
    }
    flushScene();
    textureWritten(dst);
    Surface& from = surface(src);
    Surface& to = surface(dst);
    if (!keyed) {
        blit(dst, dstRect, src, srcRect);
        return;
    }
    if (from.texture == 0 || framebufferOf(to) == 0 || !has2d()) {
        return;
    }
    Rect s = srcRect;
    Rect d = dstRect;
    if (!clipToSource(s, d, from.w, from.h)) {
        return;
    }
    GLuint texture = from.texture;
    int texW = from.w;
    int texH = from.h;
    if (src == dst) {
        // Copying within one surface: through a scratch copy, since the regions may overlap.
        if (scratch_.w < from.w || scratch_.h < from.h) {
            createTarget(scratch_, from.w, from.h, GL_RGBA8);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebufferOf(from));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scratch_.framebuffer);
        glBlitFramebuffer(s.left, s.top, s.right, s.bottom, s.left, s.top, s.right, s.bottom,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        texture = scratch_.texture;
        texW = scratch_.w;
        texH = scratch_.h;
    }
    drawQuad(to, d, texture, texW, texH, s, QuadKeyed, Rgb{});
}

GlDisplay::Surface* GlDisplay::drawTarget(SurfaceId dst) {
    flushScene();
    textureWritten(dst);
    Surface& to = surface(dst);
    return framebufferOf(to) != 0 ? &to : nullptr;
}

void GlDisplay::fill(SurfaceId dst, const Rect& rect, std::uint32_t pixel) {
    if (context_ == nullptr) {
        return;
    }
    Surface* target = drawTarget(dst);
    if (target == nullptr) {
        return;
    }
    Surface& to = *target;
    const Rect r{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, to.w),
                 std::min(rect.bottom, to.h)};
    if (emptyRect(r)) {
        return;
    }
    const Rgb c = pixelColour(pixel);
    if (has2d()) {
        // A coloured quad: a scissored clear costs a software rasteriser far more.
        drawQuad(to, r, whiteTexture_, 1, 1, Rect{0, 0, 1, 1}, QuadColour, c);
        return;
    }
    bindTarget(to);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void GlDisplay::setTextColor(SurfaceId dst, Rgb color) {
    textColors_[static_cast<std::size_t>(dst)] = color;
}

int GlDisplay::textHeight() {
    return font_ != nullptr ? TTF_FontHeight(font_) : 0;
}

void GlDisplay::forgetText(TextList::iterator entry) {
    glDeleteTextures(1, &entry->texture);
    textTexels_ -= static_cast<std::size_t>(entry->w) * static_cast<std::size_t>(entry->h);
    textCache_.erase(entry->text);
    textLru_.erase(entry);
}

const GlDisplay::CachedText* GlDisplay::renderText(std::string_view text, int x, int targetWidth) {
    // What of a text of this width shows on the target.
    const auto visible = [x, targetWidth](int width) {
        return Columns{std::max(0, -x), std::clamp(targetWidth - x, 0, width)};
    };
    if (const auto it = textCache_.find(text); it != textCache_.end()) {
        const TextList::iterator entry = it->second;
        if (!entry->cut || entry->kept == visible(entry->fullWidth)) {
            textLru_.splice(textLru_.begin(), textLru_, entry);
            return &*entry;
        }
        forgetText(entry);
    }
    if (font_ == nullptr) {
        return nullptr;
    }
    CachedText cached;
    cached.text = std::string(text);
    int height = 0;
    if (TTF_SizeUTF8(font_, cached.text.c_str(), &cached.fullWidth, &height) != 0) {
        return nullptr;
    }
    // Beyond the largest texture only what shows on the target is rendered and kept.
    cached.cut = cached.fullWidth > maxTexture_;
    if (cached.cut) {
        cached.kept = visible(cached.fullWidth);
        if (cached.kept.to <= cached.kept.from) {
            return nullptr;
        }
    }
    std::string glyphs = cached.cut ? textStart(font_, cached.text, cached.kept.to) : cached.text;
    int startHeight = 0;
    if (cached.cut && (TTF_SizeUTF8(font_, glyphs.c_str(), nullptr, &startHeight) != 0 ||
                       startHeight != height)) {
        // A taller glyph further on moves the whole line: only the full text looks the same.
        glyphs = cached.text;
    }
    // White glyphs: the colour is applied when the text is drawn.
    SurfacePtr rendered(
        TTF_RenderUTF8_Blended(font_, glyphs.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!rendered) {
        return nullptr;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return nullptr;
    }
    if (!cached.cut) {
        cached.kept = Columns{0, rgba->w};
    }
    const int right = std::min(cached.kept.to, rgba->w);
    if (right <= cached.kept.from) {
        return nullptr;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    cached.texture = uploadTexture(rgba.get(), cached.kept.from, right - cached.kept.from);
    cached.w = right - cached.kept.from;
    cached.h = rgba->h;
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &cached.texture);
        return nullptr;
    }
    const std::size_t texels =
        static_cast<std::size_t>(cached.w) * static_cast<std::size_t>(cached.h);
    while (!textLru_.empty() &&
           (textLru_.size() >= TextCacheEntries || textTexels_ + texels > TextCacheTexels)) {
        forgetText(std::prev(textLru_.end()));
    }
    textLru_.push_front(std::move(cached));
    textTexels_ += texels;
    textCache_.emplace(textLru_.front().text, textLru_.begin());
    return &textLru_.front();
}

void GlDisplay::drawText(SurfaceId dst, int x, int y, std::string_view text) {
    if (context_ == nullptr || text.empty() || !has2d()) {
        return;
    }
    Surface* target = drawTarget(dst);
    if (target == nullptr) {
        return;
    }
    Surface& to = *target;
    const CachedText* t = renderText(text, x, to.w);
    if (t == nullptr) {
        return;
    }
    const int left = x + t->kept.from;
    // Transparent background: only the glyphs are blended in.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    drawQuad(to, Rect{left, y, left + t->w, y + t->h}, t->texture, t->w, t->h,
             Rect{0, 0, t->w, t->h}, QuadText, textColors_[static_cast<std::size_t>(dst)]);
    glDisable(GL_BLEND);
}

void GlDisplay::roundedOutline(SurfaceId dst, const Rect& rect, int radiusX, int radiusY) {
    if (context_ == nullptr || !has2d() || emptyRect(rect)) {
        return;
    }
    Surface* target = drawTarget(dst);
    if (target == nullptr) {
        return;
    }
    Surface& to = *target;
    // A 1-pixel pen through the centres of the rectangle's outermost pixels (right and bottom
    // edges excluded), with quarter ellipses at the corners.
    const double left = rect.left + 0.5;
    const double top = rect.top + 0.5;
    const double right = rect.right - 0.5;
    const double bottom = rect.bottom - 0.5;
    const double rx = std::clamp(static_cast<double>(radiusX), 0.0, (right - left) / 2);
    const double ry = std::clamp(static_cast<double>(radiusY), 0.0, (bottom - top) / 2);
    const int steps = std::max(2, static_cast<int>(std::ceil(std::max(rx, ry) / 2)));
    struct Corner {
        double cx, cy, startAngle;
    };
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
    bindTarget(to);
    const Rgb colour = textColors_[static_cast<std::size_t>(dst)];
    use2d(QuadColour, to, colour);
    glBindVertexArray(vao2d_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo2d_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(float)),
                 points.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINE_LOOP, 0, static_cast<GLsizei>(points.size() / 4));
    // The end points of a line are not drawn; close the loop's corners explicitly.
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points.size() / 4));
}

void GlDisplay::use2d(QuadKind kind, const Surface& target, Rgb color) {
    const Program2d& p = programs2d_[kind];
    glUseProgram(p.id);
    glUniform2f(p.target, static_cast<float>(target.w), static_cast<float>(target.h));
    // The window keeps its bottom row first, every surface its top row.
    glUniform1i(p.flip, target.framebuffer == 0 ? 1 : 0);
    if (p.colour >= 0) {
        glUniform3f(p.colour, color.r / 255.0f, color.g / 255.0f, color.b / 255.0f);
    }
}

void GlDisplay::drawQuad(Surface& target, const Rect& d, GLuint texture, int texW, int texH,
                         const Rect& s, QuadKind kind, Rgb color) {
    const float u0 = static_cast<float>(s.left) / static_cast<float>(texW);
    const float v0 = static_cast<float>(s.top) / static_cast<float>(texH);
    const float u1 = static_cast<float>(s.right) / static_cast<float>(texW);
    const float v1 = static_cast<float>(s.bottom) / static_cast<float>(texH);
    const auto l = static_cast<float>(d.left);
    const auto t = static_cast<float>(d.top);
    const auto r = static_cast<float>(d.right);
    const auto b = static_cast<float>(d.bottom);
    const float quad[] = {l, t, u0, v0, r, t, u1, v0, l, b, u0, v1, r, b, u1, v1};
    bindTarget(target);
    use2d(kind, target, color);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao2d_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo2d_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

Rgb GlDisplay::readPixel(SurfaceId id, int x, int y) {
    Rgb result;
    Surface& s = surface(id);
    if (context_ == nullptr || framebufferOf(s) == 0 || x < 0 || y < 0 || x >= s.w || y >= s.h) {
        return result;
    }
    flushScene();
    std::uint8_t p[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Rgb{p[0], p[1], p[2]};
}

std::vector<std::uint8_t> GlDisplay::readSurface(SurfaceId id) {
    Surface& s = surface(id);
    if (context_ == nullptr || framebufferOf(s) == 0) {
        return {};
    }
    flushScene();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(s.w) * s.h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.w, s.h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

} // namespace tarvel
