#include "graphics/gl/gl_window.h"

#include <chrono>
#include <thread>

namespace tarvel {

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

GlWindow::Size modeSize(const DisplayMode& mode) {
    return {mode.screenw > 0 ? mode.screenw : 640, mode.screenh > 0 ? mode.screenh : 480};
}

// The size of the first display's desktop; the fallback where it cannot be had.
GlWindow::Size desktopSize(GlWindow::Size fallback) {
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        return {desktop.w, desktop.h};
    }
    return fallback;
}

double nowMs() {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

bool GlWindow::create(const DisplayMode& mode, bool windowed, bool accelerated) {
    window_.reset();
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window only ever shows the finished back buffer: it needs no depth of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, accelerated ? 1 : 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    Size size = modeSize(mode);
    if (windowed) {
        flags |= SDL_WINDOW_RESIZABLE;
    } else {
        // The desktop's own mode is never changed: the picture is scaled onto it.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        size = desktopSize(size);
    }
    window_.reset(SDL_CreateWindow("tarvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                                   size.h, flags));
    accelerated_ = accelerated;
    if (!window_) {
        return false;
    }
    // Every screen draws its own pointer.
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

void GlWindow::setWindowed(const DisplayMode& mode, bool windowed) {
    SDL_Window* window = window_.get();
    if (window == nullptr) {
        return;
    }
    if (windowed) {
        const Size size = modeSize(mode);
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowResizable(window, SDL_TRUE);
        SDL_SetWindowSize(window, size.w, size.h);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return;
    }
    // Sized to the desktop first: without a window manager the full-screen request alone
    // leaves the window as it was.
    const Size size = desktopSize(windowSize());
    SDL_SetWindowResizable(window, SDL_FALSE);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, 0, 0);
    SDL_SetWindowSize(window, size.w, size.h);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool GlWindow::createContext() {
    context_.reset(SDL_GL_CreateContext(window_.get()));
    if (!context_) {
        return false;
    }
    if (epoxy_gl_version() < 33) {
        context_.reset();
        return false;
    }
    return true;
}

void GlWindow::show() {
    if (window_) {
        SDL_ShowWindow(window_.get());
    }
}

void GlWindow::leave() {
    if (window_) {
        SDL_SetWindowFullscreen(window_.get(), 0);
        SDL_HideWindow(window_.get());
    }
}

GlWindow::Size GlWindow::windowSize() const {
    Size size;
    SDL_GetWindowSize(window_.get(), &size.w, &size.h);
    return size;
}

GlWindow::Size GlWindow::drawableSize() const {
    Size size;
    SDL_GL_GetDrawableSize(window_.get(), &size.w, &size.h);
    return size;
}

void GlWindow::setVsync(bool on) {
    if (!context_) {
        return;
    }
    const bool waits = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    const FramePacer::Mode mode =
        !on ? FramePacer::Mode::Off : (waits ? FramePacer::Mode::Detect : FramePacer::Mode::Always);
    pacer_.setMode(mode, refreshPeriodMs(window_.get()));
}

void GlWindow::swap() {
    if (pacer_.pacing()) {
        // The picture finished before the wait, not in the swap after it: without a GPU the
        // rasteriser draws the whole frame when the picture is needed, and that time varies
        // from frame to frame. Waited for first, it leaves the swap only the handing over.
        glFinish();
    }
    const double start = nowMs();
    const double wait = pacer_.beforeSwap(start);
    if (wait > 0) {
        // To the microsecond: whole milliseconds would leave each frame up to one early.
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(wait * 1000)));
    }
    const double woke = nowMs();
    SDL_GL_SwapWindow(window_.get());
    const double returned = nowMs();
    lastSwap_ = {wait, woke - start, returned - woke, returned};
    pacer_.afterSwap(returned);
}

} // namespace tarvel
