/*
 * Implements the Drawing interface on OpenGL: a window with its context, an offscreen back buffer
 * and composition surface sized from the display mode, runner and tile textures cut from the tile
 * sheet, and a queue of 3D scene calls in scene_. initdx opens the window and context, creates the
 * targets and fonts and loads the pictures; init3d builds the meshes once per context; SelectMode
 * drops both and redoes them for a new mode. Every 2D call first flushes the queued scene draws,
 * so drawing lands in call order, and marks its target as written. flip and present flush, scale
 * the back buffer into the window and swap. A failure that leaves no usable display shows a
 * message and ends the process.
 */
#include "graphics/gl/gl_display.h"

#include "common/language.h"
#include "common/numeric.h"
#include "graphics/gl/gl_renderer2d.h"
#include "graphics/gl/gl_scene.h"
#include "graphics/gl/gl_surfaces.h"
#include "graphics/gl/letterbox.h"
#include "graphics/pictures.h"
#include "platform/resources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tarvel {

namespace {

// The small print's size in points on a 640-wide screen (the screen font's is 20).
constexpr double kSmallPoints = 13;

} // namespace

// Declared in this order because each part is built from the ones above it: the quad renderer from
// the surfaces, the scene from both.
struct GlDisplay::Parts {
    SurfaceStore surfaces;
    Renderer2d quads{surfaces};
    SceneRenderer scene{surfaces, quads};
};

// None maps to an empty message; each other failure maps to its translated text.
const char* displayFailureMessage(DisplayFailure failure) {
    switch (failure) {
    case DisplayFailure::Mode:
        return translated("Grafikmodus nicht erlaubt.");
    case DisplayFailure::Acceleration:
        return translated("Keine 3D-Beschleunigung bei diesem Grafikmodus.");
    case DisplayFailure::DepthBuffer:
        return translated("Z-Buffer bei diesem Grafikmodus nicht verfügbar.");
    case DisplayFailure::Device:
        return translated("Für diesen Grafikmodus ist leider keine 3D-Funktionalität verfügbar. "
                          "Bitte wähle einen anderen.");
    case DisplayFailure::None:
        break;
    }
    return "";
}

GlDisplay::GlDisplay(const DisplayMode& mode, Platform& platform, DisplayOptions options)
    : mode_(mode), platform_(platform), options_(std::move(options)) {
    // Without an image source from the caller, pictures come from the program's resources.
    if (!options_.images) {
        options_.images = [](std::string_view name) { return resource(name); };
    }
}

GlDisplay::~GlDisplay() {
    releaseGl();
}

void GlDisplay::fail(DisplayFailure failure) {
    platform_.messageBox(displayFailureMessage(failure));
    platform_.exitProcess(1);
    std::abort(); // exitProcess does not return
}

void GlDisplay::showWindow() {
    if (!window_.hasWindow()) {
        window_.create(mode_, options_.windowed, true);
    }
    window_.show();
}

void GlDisplay::openContext() {
    // Hardware first, then whatever renders (Mesa's software rasteriser).
    bool anyWindow = false;
    // Tries an accelerated window first, then an unaccelerated one, recreating the window only
    // when its acceleration differs. A forced Acceleration failure skips context creation in both
    // rounds, so the check below fails.
    for (const bool accelerated : {true, false}) {
        if (!window_.hasWindow() || window_.accelerated() != accelerated) {
            window_.create(mode_, options_.windowed, accelerated);
        }
        if (!window_.hasWindow()) {
            continue;
        }
        anyWindow = true;
        if (!forced(DisplayFailure::Acceleration) && window_.createContext()) {
            break;
        }
    }
    // No window at all counts as a Mode failure; a window without a context counts as an
    // Acceleration failure.
    if (!anyWindow) {
        fail(DisplayFailure::Mode);
    }
    if (!window_.hasContext()) {
        fail(DisplayFailure::Acceleration);
    }
}

bool GlDisplay::fitsContext(const DisplayMode& mode) {
    const int w = mode.screenw;
    const int h = mode.screenh;
    GLint maxTexture = 0;
    GLint maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    // The composition surface is 200 pixels larger each way and must fit as a texture, while the
    // back buffer only needs to fit as a renderbuffer: a 1920 x 1080 mode needs a texture limit of
    // at least 2120.
    return w + 200 <= maxTexture && h + 200 <= maxTexture && w <= maxRenderbuffer &&
           h <= maxRenderbuffer;
}

int GlDisplay::createBackbuffer() {
    const int w = mode_.screenw;
    const int h = mode_.screenh;
    // epoxy reports GL 4.1 as 41; that version or the ES2 compatibility extension provides the
    // 16-bit RGB565 format.
    const bool has565 =
        epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility");
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    const bool fits = fitsContext(mode_);

    // The back buffer: 16-bit modes may render into a 16-bit target.
    GlSurface& back = gl_->surfaces[SurfaceId::Backbuffer];
    const GLenum colour =
        (mode_.screenbits == 16 && has565) ? GL_RGB565 : SurfaceStore::kWindowOrderRgba8;
    // A forced failure is tested first, so no target is created; a size over the limits or a
    // failed creation also ends as a Mode failure.
    if (forced(DisplayFailure::Mode) || !fits || !SurfaceStore::createTarget(back, w, h, colour)) {
        fail(DisplayFailure::Mode);
    }
    SurfaceStore::attachDepth(back);
    // The framebuffer's completeness is checked only after depth is attached, so an incomplete one
    // is reported as a depth buffer failure.
    if (forced(DisplayFailure::DepthBuffer) || !SurfaceStore::complete()) {
        fail(DisplayFailure::DepthBuffer);
    }
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Returned so the fonts' glyph textures can keep to the same limit.
    return maxTexture;
}

void GlDisplay::initdx() {
    const int w = mode_.screenw;
    const int h = mode_.screenh;
    // A zero or negative size is refused before any window is opened.
    if (w <= 0 || h <= 0) {
        fail(DisplayFailure::Mode);
    }
    if (!window_.hasContext()) {
        openContext();
    }
    window_.makeCurrent();
    if (options_.windowed) {
        window_.resize(w, h);
    }
    setVsync(options_.vsync);
    if (!gl_) {
        gl_ = std::make_unique<Parts>();
    }
    const int maxTexture = createBackbuffer();
    // Both fonts are sized by myx from their 640-wide point sizes, 20 and 13.
    gl_->quads.text().open(static_cast<int>(roundToInt16(myx(mode_, 20))), maxTexture);
    gl_->quads.smallText().open(static_cast<int>(roundToInt16(myx(mode_, kSmallPoints))),
                                maxTexture);
    // Every surface's text colour starts white until setTextColor changes it.
    textColors_.fill(Rgb{255, 255, 255});

    GlSurface& work = gl_->surfaces[SurfaceId::Worksurf];
    // A missing composition surface is only reported; initialisation goes on without it.
    if (!SurfaceStore::createTarget(work, w + 200, h + 200, GL_RGBA8)) {
        std::fprintf(stderr, "tarvel: no composition surface of %dx%d\n", w + 200, h + 200);
    }
    initsurfaces();
}

void GlDisplay::init3d() {
    if (!gl_) {
        return;
    }
    // Built once per context (SelectMode makes a new one).
    const bool built = gl_->scene.built();
    // A context whose scene is already built skips the build; otherwise the quads are built before
    // the scene, and either failing ends as a Device failure.
    if (forced(DisplayFailure::Device) || (!built && !(gl_->quads.build() && gl_->scene.build()))) {
        fail(DisplayFailure::Device);
    }
    scene_.resetState();
}

std::optional<DisplayMode> GlDisplay::SelectMode(const DisplayMode& mode) {
    bool showable = mode.screenw > 0 && mode.screenh > 0;
    // The new size is checked against the current context's limits before anything is released, so
    // a refused mode returns nullopt and leaves the old display running.
    if (showable && window_.hasContext()) {
        // The next context comes from the same window and driver, with the same limits.
        window_.makeCurrent();
        showable = fitsContext(mode);
    }
    if (!showable) {
        platform_.messageBox(displayFailureMessage(DisplayFailure::Mode));
        return std::nullopt;
    }
    // Releasing drops the context and the parts, so initdx opens a new context and init3d builds
    // the meshes again.
    releaseGl();
    mode_ = mode;
    initdx();
    init3d();
    return mode_;
}

void GlDisplay::release() {
    window_.leave();
    releaseGl();
}

void GlDisplay::releaseGl() {
    if (!window_.hasContext()) {
        return;
    }
    // Made current so that the parts are destroyed while their own context is current, before it
    // is dropped.
    window_.makeCurrent();
    scene_.clear();
    gl_.reset();
    window_.dropContext();
}

void GlDisplay::setWindowed(bool windowed) {
    options_.windowed = windowed;
    window_.setWindowed(mode_, windowed);
}

void GlDisplay::setVsync(bool on) {
    options_.vsync = on;
    window_.setVsync(on);
}

MousePosition GlDisplay::windowToBackbuffer(int x, int y) const {
    if (!window_.hasWindow()) {
        return {x, y};
    }
    // The picture is placed in the drawable's pixels (see present()), which a high-density
    // display has more of than window units: the whole-factor scale differs between the two.
    const GlWindow::Size size = window_.windowSize();
    const GlWindow::Size pixels = window_.drawableSize();
    // The letterbox is computed in drawable pixels; the pixel-per-unit ratios, 2 for a 1280-pixel
    // drawable in a 640-unit window, go to unfitLetterbox, and a zero window size falls back to 1.
    const Letterbox box =
        placePicture(mode_.screenw, mode_.screenh, pixels.w, pixels.h, options_.sharpScale);
    MousePosition p;
    unfitLetterbox(box, mode_.screenw, mode_.screenh, x, y, p.x, p.y,
                   size.w > 0 ? static_cast<double>(pixels.w) / size.w : 1,
                   size.h > 0 ? static_cast<double>(pixels.h) / size.h : 1);
    return p;
}

int GlDisplay::fontSize() const {
    return gl_ ? gl_->quads.text().pointSize() : 0;
}

GlDisplay::Size GlDisplay::surfaceSize(SurfaceId id) const {
    if (!gl_) {
        return {};
    }
    const GlSurface& s = gl_->surfaces[id];
    return Size{s.w, s.h};
}

Rgb GlDisplay::readPixel(SurfaceId id, int x, int y) {
    if (!gl_ || !gl_->surfaces.readable(id, x, y)) {
        return {};
    }
    // Flushed first so that queued scene draws show in the pixels read.
    flushScene();
    return gl_->surfaces.readPixel(id, x, y);
}

std::vector<std::uint8_t> GlDisplay::readSurface(SurfaceId id) {
    if (!gl_ || !gl_->surfaces.readable(id)) {
        return {};
    }
    flushScene();
    return gl_->surfaces.readSurface(id);
}

std::vector<std::uint8_t> GlDisplay::readWindow() {
    if (!gl_) {
        return {};
    }
    // present draws the picture into the window's back buffer without swapping, so the read takes
    // GL_BACK.
    present();
    const GlWindow::Size size = window_.drawableSize();
    const std::size_t row = static_cast<std::size_t>(size.w) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(size.h));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.w, size.h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The window's rows count from the bottom.
    for (int y = 0; y < size.h / 2; ++y) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row) * y,
                         pixels.begin() + static_cast<std::ptrdiff_t>(row) * (y + 1),
                         pixels.end() - static_cast<std::ptrdiff_t>(row) * (y + 1));
    }
    return pixels;
}

TextCache::Use GlDisplay::textCacheUse() const {
    return gl_ ? gl_->quads.text().use() : TextCache::Use{};
}

void GlDisplay::initsurfaces() {
    if (!gl_) {
        return;
    }
    flushScene();
    gl_->surfaces.loadPictures(options_.images, mode_);
    // Opacity results are cleared before each texture cell is copied from the tile sheet and
    // checked again.
    gl_->scene.forgetOpaque();
    for (const TextureCell& cell : kTextureCells) {
        gl_->surfaces.blit(textureSurface(cell.texture), Rect{0, 0, kTextureSize, kTextureSize},
                           SurfaceId::Tiles, cell.cell);
        gl_->scene.checkOpaque(cell.texture);
    }
}

void GlDisplay::restoreSurfaces() {
    // A GL context keeps its framebuffers and textures while the window is away; the images
    // are loaded again by the caller all the same.
}

void GlDisplay::copy(SurfaceId dst, int x, int y, SurfaceId src, const Rect& srcRect, bool keyed) {
    // The copy becomes a stretch onto a rectangle of the same size: source {10, 20, 74, 84} at
    // (100, 50) gives {100, 50, 164, 114}.
    const Rect d{x, y, x + (srcRect.right - srcRect.left), y + (srcRect.bottom - srcRect.top)};
    stretch(dst, d, src, srcRect, keyed);
}

void GlDisplay::stretch(SurfaceId dst, const Rect& dstRect, SurfaceId src, const Rect& srcRect,
                        bool keyed) {
    if (!gl_) {
        return;
    }
    flushScene();
    // Marked as written so that the scene knows the surface's contents changed before its next
    // draw.
    gl_->scene.textureWritten(dst);
    gl_->quads.copy(dst, dstRect, src, srcRect, keyed);
}

bool GlDisplay::prepareTarget(SurfaceId dst) {
    flushScene();
    gl_->scene.textureWritten(dst);
    // False when the target has no framebuffer: fill, text and outline then draw nothing.
    return SurfaceStore::framebufferOf(gl_->surfaces[dst]) != 0;
}

void GlDisplay::fill(SurfaceId dst, const Rect& rect, std::uint32_t pixel) {
    if (gl_ && prepareTarget(dst)) {
        gl_->quads.fill(dst, rect, pixel);
    }
}

void GlDisplay::setTextColor(SurfaceId dst, Rgb color) {
    textColors_[static_cast<std::size_t>(dst)] = color;
}

void GlDisplay::drawText(SurfaceId dst, int x, int y, std::string_view text) {
    // The cheaper tests come first, so prepareTarget, which flushes the scene, runs only when text
    // will be drawn.
    if (gl_ && !text.empty() && gl_->quads.ready() && prepareTarget(dst)) {
        gl_->quads.drawText(dst, x, y, text, textColors_[static_cast<std::size_t>(dst)]);
    }
}

void GlDisplay::drawSmallText(SurfaceId dst, int x, int y, std::string_view text) {
    if (gl_ && !text.empty() && gl_->quads.ready() && prepareTarget(dst)) {
        gl_->quads.drawSmallText(dst, x, y, text, textColors_[static_cast<std::size_t>(dst)]);
    }
}

int GlDisplay::textHeight() {
    return gl_ ? gl_->quads.text().lineHeight() : 0;
}

void GlDisplay::roundedOutline(SurfaceId dst, const Rect& rect, int radiusX, int radiusY) {
    if (gl_ && gl_->quads.ready() && !emptyRect(rect) && prepareTarget(dst)) {
        gl_->quads.outline(dst, rect, radiusX, radiusY, textColors_[static_cast<std::size_t>(dst)]);
    }
}

void GlDisplay::flip() {
    if (!gl_) {
        return;
    }
    present();
    window_.swap();
}

void GlDisplay::present() {
    if (!gl_) {
        return;
    }
    flushScene();
    // Asked at each present, so a change of the sharp-scale choice takes effect with the next
    // frame.
    if (scaleChoice_) {
        options_.sharpScale = scaleChoice_();
    }
    const GlWindow::Size size = window_.drawableSize();
    gl_->quads.present(size.w, size.h, options_.sharpScale);
}

void GlDisplay::flushScene() {
    if (!scene_.any()) {
        return;
    }
    // With no GL parts, queued scene calls are dropped rather than kept for a later context.
    if (!gl_) {
        scene_.clear();
        return;
    }
    gl_->scene.flush(scene_);
}

void GlDisplay::clearDepth() {
    // Only the scene reads depth: the clear waits for its next draws, so that the copies
    // between (the background) do not make a software rasteriser go over the frame twice.
    flushScene();
    scene_.requestDepthClear();
}

// Nothing to do: scene calls queue in scene_ until the next flush.
void GlDisplay::beginScene() {}

void GlDisplay::endScene() {
    flushScene();
}

void GlDisplay::setTexture(int index) {
    scene_.setTexture(index);
}

void GlDisplay::setMaterial(const Material& material) {
    scene_.setTint(tint(material));
}

void GlDisplay::setWorld(const WorldTransform& world) {
    scene_.setWorld(world);
}

void GlDisplay::draw(Mesh mesh) {
    scene_.draw(mesh);
}

} // namespace tarvel
