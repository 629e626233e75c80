#include "graphics/gl/gl_surfaces.h"

#include "common/language.h"
#include "graphics/pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarvel {

namespace {

// Decodes a BMP into 8-bit RGBA rows, top row first. Keyed images get their magenta pixels
// made transparent here, once.
ImageHandle decodeImage(std::span<const unsigned char> bytes, bool keyed) {
    if (bytes.empty()) {
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    const ImageHandle image(SDL_LoadBMP_RW(rw, 1));
    if (!image) {
        return nullptr;
    }
    ImageHandle rgba(SDL_ConvertSurfaceFormat(image.get(), SDL_PIXELFORMAT_RGBA32, 0));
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

// A texture of nearest texels that ends at its edges, left bound.
GlTexture newPlainTexture() {
    GlTexture texture = newTexture();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void readPixels(GLuint framebuffer, int x, int y, int w, int h, std::uint8_t* out) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

// The rectangle s of one framebuffer into the rectangle d of another, nearest texels where it
// scales.
void copyPixels(GLuint readFb, const Rect& s, GLuint drawFb, const Rect& d) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFb);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFb);
    glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

} // namespace

void bindTarget(const DrawTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.w, target.h);
}

bool emptyRect(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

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

GlTexture uploadTexture(const SDL_Surface* image, int left, int width) {
    if (width < 0) {
        width = image->w - left;
    }
    GlTexture texture = newPlainTexture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image->pitch / 4);
    const auto* pixels = static_cast<const std::uint8_t*>(image->pixels) + 4 * left;
    if (image->format->format == SDL_PIXELFORMAT_BGRA32) {
        // Unsized, so that the driver keeps the byte order the pixels are handed in.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, image->h, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     pixels);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, image->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return texture;
}

bool SurfaceStore::createTarget(GlSurface& s, int w, int h, GLenum format) {
    s = GlSurface{};
    while (glGetError() != GL_NO_ERROR) {
    }
    s.texture = newPlainTexture();
    if (format == kWindowOrderRgba8) {
        // Unsized, so that the driver keeps the byte order the pixels are handed in.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    }
    s.w = w;
    s.h = h;
    s.windowOrder = format == kWindowOrderRgba8;
    if (glGetError() != GL_NO_ERROR || framebufferOf(s) == 0) {
        s = GlSurface{};
        return false;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

GLuint SurfaceStore::framebufferOf(GlSurface& s) {
    if (!s.framebuffer && s.texture) {
        s.framebuffer = newFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.texture.get(),
                               0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            s.framebuffer.reset();
        }
    }
    return s.framebuffer.get();
}

void SurfaceStore::attachDepth(GlSurface& s) {
    s.depth = newRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, s.depth.get());
    // 16 bits are plenty for a scene between 1 and 100 units deep, and cheaper to clear and
    // test than more.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, s.w, s.h);
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depth.get());
}

bool SurfaceStore::complete() {
    return glGetError() == GL_NO_ERROR &&
           glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void SurfaceStore::loadsurface(const ImageSource& images, SurfaceId id,
                               std::string_view resourceName, int w, int h, bool keyed,
                               bool windowOrder) {
    const ImageHandle image = decodeImage(images(resourceName), keyed);
    GlSurface& s = (*this)[id];
    s = GlSurface{};
    if (image && image->w == w && image->h == h) {
        const ImageHandle ordered(
            windowOrder ? SDL_ConvertSurfaceFormat(image.get(), SDL_PIXELFORMAT_BGRA32, 0)
                        : nullptr);
        s.texture = uploadTexture(ordered ? ordered.get() : image.get());
        s.w = w;
        s.h = h;
        s.windowOrder = ordered != nullptr;
        return;
    }
    if (!createTarget(s, w, h, windowOrder ? kWindowOrderRgba8 : GL_RGBA8)) {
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
    GlSurface loaded;
    loaded.texture = uploadTexture(image.get());
    loaded.w = image->w;
    loaded.h = image->h;
    copyInto(framebufferOf(loaded), Rect{0, 0, loaded.w, loaded.h}, s, Rect{0, 0, w, h});
}

void SurfaceStore::loadPictures(const ImageSource& images, const DisplayMode& mode) {
    for (const Picture& picture : kPictures) {
        const PictureSize size = pictureSize(picture, mode);
        // The backgrounds are copied whole into the back buffer every frame: in its byte
        // order that is a plain copy of memory.
        const bool followsMode = picture.w == 0;
        loadsurface(images, picture.surface, pictureFile(picture, language()), size.w, size.h,
                    picture.keyed, followsMode);
    }
    for (int i = 0; i < kTextureCount; ++i) {
        if (createTarget((*this)[textureSurface(i)], kTextureSize, kTextureSize, GL_RGBA8)) {
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
}

const GlSurface& SurfaceStore::throughScratch(SurfaceId src, const Rect& s) {
    GlSurface& from = (*this)[src];
    if (scratch_.w < from.w || scratch_.h < from.h) {
        createTarget(scratch_, from.w, from.h, GL_RGBA8);
    }
    copyPixels(framebufferOf(from), s, scratch_.framebuffer.get(), s);
    return scratch_;
}

void SurfaceStore::blit(SurfaceId dst, const Rect& dstRect, SurfaceId src, const Rect& srcRect) {
    GlSurface& from = (*this)[src];
    GlSurface& to = (*this)[dst];
    if (!from.texture || !to.texture) {
        return;
    }
    Rect s = srcRect;
    Rect d = dstRect;
    if (!clipToSource(s, d, from.w, from.h)) {
        return;
    }
    GLuint readFb = framebufferOf(from);
    if (src == dst) {
        readFb = throughScratch(src, s).framebuffer.get();
    }
    copyInto(readFb, s, to, d);
}

void SurfaceStore::copyInto(GLuint readFb, Rect s, GlSurface& to, const Rect& d) {
    const bool scaled =
        s.right - s.left != d.right - d.left || s.bottom - s.top != d.bottom - d.top;
    if (scaled && to.windowOrder) {
        // Scaled into a surface in the window's byte order, the software rasteriser would pick
        // the nearest texels a little differently (a background in a larger mode, its zoom
        // when a level is won): scaled into an ordinary surface first, as always, then copied
        // over one to one.
        if (scaledScratch_.w < d.right || scaledScratch_.h < d.bottom) {
            createTarget(scaledScratch_, std::max(d.right, scaledScratch_.w),
                         std::max(d.bottom, scaledScratch_.h), GL_RGBA8);
        }
        // Without the scratch (a size the driver refuses) the copy goes straight in.
        if (scaledScratch_.framebuffer) {
            copyPixels(readFb, s, scaledScratch_.framebuffer.get(), d);
            readFb = scaledScratch_.framebuffer.get();
            s = d;
        }
    }
    copyPixels(readFb, s, framebufferOf(to), d);
}

bool SurfaceStore::readable(SurfaceId id, int x, int y) {
    const GlSurface& s = (*this)[id];
    return readable(id) && x >= 0 && y >= 0 && x < s.w && y < s.h;
}

Rgb SurfaceStore::readPixel(SurfaceId id, int x, int y) {
    std::uint8_t p[4] = {};
    readPixels((*this)[id].framebuffer.get(), x, y, 1, 1, p);
    return Rgb{p[0], p[1], p[2]};
}

std::vector<std::uint8_t> SurfaceStore::readSurface(SurfaceId id) {
    if (!readable(id)) {
        return {};
    }
    const GlSurface& s = (*this)[id];
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(s.w) * s.h * 4);
    readPixels(s.framebuffer.get(), 0, 0, s.w, s.h, pixels.data());
    return pixels;
}

} // namespace tarvel
