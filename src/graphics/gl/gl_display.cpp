#include "graphics/gl/gl_display.h"

#include "common/numeric.h"
#include "graphics/gl/letterbox.h"
#include "graphics/gl/screen_font.h"
#include "platform/resources.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

namespace tarvel {

const char* displayFailureMessage(DisplayFailure failure) {
    switch (failure) {
    case DisplayFailure::Mode:
        return "Grafikmodus nicht erlaubt.";
    case DisplayFailure::Acceleration:
        return "Keine 3D-Beschleunigung bei diesem Grafikmodus.";
    case DisplayFailure::DepthBuffer:
        return "Z-Buffer bei diesem Grafikmodus nicht verfügbar.";
    case DisplayFailure::Device:
        return "Für diesen Grafikmodus ist leider keine 3D-Funktionalität verfügbar. "
               "Bitte wähle einen anderen.";
    case DisplayFailure::None:
        break;
    }
    return "";
}

GlDisplay::GlDisplay(DisplayMode& mode, Platform& platform, DisplayOptions options)
    : mode_(mode), platform_(platform), options_(std::move(options)) {
    if (!options_.images) {
        options_.images = [](std::string_view name) { return resource(name); };
    }
}

GlDisplay::~GlDisplay() {
    releaseGl();
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
}

void GlDisplay::fail(DisplayFailure failure) {
    platform_.messageBox(displayFailureMessage(failure));
    platform_.exitProcess(1);
    std::abort(); // exitProcess does not return
}

bool GlDisplay::createWindow(bool accelerated) {
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window only ever shows the finished back buffer: it needs no depth of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, accelerated ? 1 : 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    int w = mode_.screenw > 0 ? mode_.screenw : 640;
    int h = mode_.screenh > 0 ? mode_.screenh : 480;
    if (!options_.windowed) {
        // The desktop's own mode is never changed: the picture is scaled onto it.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            w = desktop.w;
            h = desktop.h;
        }
    }
    window_ =
        SDL_CreateWindow("tarvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    windowAccelerated_ = accelerated;
    if (window_ == nullptr) {
        return false;
    }
    // Every screen draws its own pointer.
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

bool GlDisplay::createContext() {
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        return false;
    }
    if (epoxy_gl_version() < 33) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        return false;
    }
    return true;
}

void GlDisplay::showWindow() {
    if (window_ == nullptr) {
        createWindow(true);
    }
    if (window_ != nullptr) {
        SDL_ShowWindow(window_);
    }
}

void GlDisplay::initdx() {
    const int w = mode_.screenw;
    const int h = mode_.screenh;
    if (w <= 0 || h <= 0) {
        fail(DisplayFailure::Mode);
    }

    // Hardware first, then whatever renders (Mesa's software rasteriser).
    if (context_ == nullptr) {
        bool anyWindow = false;
        for (const bool accelerated : {true, false}) {
            if (window_ == nullptr || windowAccelerated_ != accelerated) {
                createWindow(accelerated);
            }
            if (window_ == nullptr) {
                continue;
            }
            anyWindow = true;
            if (!forced(DisplayFailure::Acceleration) && createContext()) {
                break;
            }
        }
        if (!anyWindow) {
            fail(DisplayFailure::Mode);
        }
        if (context_ == nullptr) {
            fail(DisplayFailure::Acceleration);
        }
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (options_.windowed) {
        SDL_SetWindowSize(window_, w, h);
    }
    setVsync(options_.vsync);
    has565_ = epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility");

    GLint maxTexture = 0;
    GLint maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    maxTexture_ = maxTexture;
    const bool fits = w + 200 <= maxTexture && h + 200 <= maxTexture && w <= maxRenderbuffer &&
                      h <= maxRenderbuffer;

    // The back buffer: 16-bit modes may render into a 16-bit target.
    Surface& back = surface(SurfaceId::Backbuffer);
    const GLenum colour = (mode_.screenbits == 16 && has565_) ? GL_RGB565 : GL_RGBA8;
    if (forced(DisplayFailure::Mode) || !fits || !createTarget(back, w, h, colour)) {
        fail(DisplayFailure::Mode);
    }
    glGenRenderbuffers(1, &back.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, back.depth);
    // 16 bits are plenty for a scene between 1 and 100 units deep, and cheaper to clear and
    // test than more.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, back.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, back.depth);
    if (forced(DisplayFailure::DepthBuffer) || glGetError() != GL_NO_ERROR ||
        glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        fail(DisplayFailure::DepthBuffer);
    }
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    openFont();
    textColors_.fill(Rgb{255, 255, 255});

    if (!createTarget(surface(SurfaceId::Worksurf), w + 200, h + 200, GL_RGBA8)) {
        std::fprintf(stderr, "tarvel: no composition surface of %dx%d\n", w + 200, h + 200);
    }
    initsurfaces();
}

void GlDisplay::openFont() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        std::fprintf(stderr, "tarvel: no font engine: %s\n", TTF_GetError());
        return;
    }
    if (font_ != nullptr) {
        TTF_CloseFont(font_);
        font_ = nullptr;
    }
    freeTextCache();
    fontSize_ = static_cast<int>(roundToInt16(myx(mode_, 20)));
    const auto data = screenFontData();
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    // Point sizes at the usual 96 pixels per inch of a desktop.
    font_ = TTF_OpenFontDPIRW(rw, 1, fontSize_ > 0 ? fontSize_ : 1, 96, 96);
    if (font_ == nullptr) {
        std::fprintf(stderr, "tarvel: no screen font: %s\n", TTF_GetError());
    }
}

void GlDisplay::SelectMode(const std::string& scrnmode) {
    const auto parsed = parseDisplayMode(scrnmode);
    if (!parsed) {
        return;
    }
    releaseGl();
    mode_ = *parsed;
    initdx();
    init3d();
}

void GlDisplay::release() {
    if (window_ != nullptr) {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_HideWindow(window_);
    }
    releaseGl();
}

void GlDisplay::freeSurface(Surface& s) {
    if (s.framebuffer != 0) {
        glDeleteFramebuffers(1, &s.framebuffer);
    }
    if (s.depth != 0) {
        glDeleteRenderbuffers(1, &s.depth);
    }
    if (s.texture != 0) {
        glDeleteTextures(1, &s.texture);
    }
    s = Surface{};
}

void GlDisplay::freeTextCache() {
    for (CachedText& cached : textLru_) {
        glDeleteTextures(1, &cached.texture);
    }
    textCache_.clear();
    textLru_.clear();
    textTexels_ = 0;
}

void GlDisplay::releaseGl() {
    if (context_ == nullptr) {
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    for (auto& queue : queued_) {
        queue.clear();
    }
    anyQueued_ = false;
    for (Surface& s : surfaces_) {
        freeSurface(s);
    }
    freeSurface(scratch_);
    freeTextCache();
    if (font_ != nullptr) {
        TTF_CloseFont(font_);
        font_ = nullptr;
    }
    for (Program2d& p : programs2d_) {
        if (p.id != 0) {
            glDeleteProgram(p.id);
        }
        p = Program2d{};
    }
    for (const GLuint p : {program3d_, program3dOpaque_}) {
        if (p != 0) {
            glDeleteProgram(p);
        }
    }
    program3d_ = program3dOpaque_ = 0;
    opaqueTexture_.fill(false);
    const GLuint arrays[] = {vao2d_, vao3d_};
    glDeleteVertexArrays(2, arrays);
    const GLuint buffers[] = {vbo2d_, sceneBuffer_};
    glDeleteBuffers(2, buffers);
    const GLuint samplers[] = {nearest_, linear_};
    glDeleteSamplers(2, samplers);
    glDeleteTextures(1, &whiteTexture_);
    vao2d_ = vao3d_ = vbo2d_ = sceneBuffer_ = 0;
    nearest_ = linear_ = whiteTexture_ = 0;
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
}

namespace {

// The refresh period of the display the window is on; 60 Hz where it does not say.
double refreshPeriodMs(SDL_Window* window) {
    const int index = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    SDL_DisplayMode current;
    if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &current) == 0 &&
        current.refresh_rate > 0) {
        return 1000.0 / current.refresh_rate;
    }
    return 1000.0 / 60;
}

double nowMs() {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

void GlDisplay::setVsync(bool on) {
    options_.vsync = on;
    if (context_ == nullptr) {
        return;
    }
    const bool waits = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    const FramePacer::Mode mode =
        !on ? FramePacer::Mode::Off : (waits ? FramePacer::Mode::Detect : FramePacer::Mode::Always);
    pacer_.setMode(mode, refreshPeriodMs(window_));
}

MousePosition GlDisplay::windowToBackbuffer(int x, int y) const {
    if (window_ == nullptr) {
        return {x, y};
    }
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Letterbox box = fitLetterbox(mode_.screenw, mode_.screenh, ww, wh);
    MousePosition p;
    unfitLetterbox(box, mode_.screenw, mode_.screenh, x, y, p.x, p.y);
    return p;
}

void GlDisplay::flip() {
    if (context_ == nullptr) {
        return;
    }
    flushScene();
    int dw = 0;
    int dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    Surface windowTarget;
    windowTarget.w = dw;
    windowTarget.h = dh;
    bindTarget(windowTarget);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const Surface& back = surfaces_[static_cast<std::size_t>(SurfaceId::Backbuffer)];
    const Letterbox box = fitLetterbox(back.w, back.h, dw, dh);
    if (box.w > 0 && has2d()) {
        const bool exact = box.w == back.w && box.h == back.h;
        glBindSampler(0, exact ? nearest_ : linear_);
        drawQuad(windowTarget, Rect{box.x, box.y, box.x + box.w, box.y + box.h}, back.texture,
                 back.w, back.h, Rect{0, 0, back.w, back.h}, QuadPlain, Rgb{});
        glBindSampler(0, nearest_);
    }
    if (const double wait = pacer_.beforeSwap(nowMs()); wait >= 1) {
        SDL_Delay(static_cast<Uint32>(wait));
    }
    SDL_GL_SwapWindow(window_);
    pacer_.afterSwap(nowMs());
}

} // namespace tarvel
