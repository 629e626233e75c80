#pragma once
// The window and its OpenGL 3.3 context: made, shown, paced at the flip, let go. Nothing
// drawn lives here.

#include "common/display_mode.h"
#include "graphics/frame_pacer.h"
#include "graphics/gl/gl_handles.h"

namespace tarvel {

class GlWindow {
  public:
    struct Size {
        int w = 0;
        int h = 0;
    };
    // The pieces of the last swap, in milliseconds (the frame-cost benchmark reads them).
    struct SwapTiming {
        double asked = 0;    // the wait the pacer asked for
        double waited = 0;   // the wait as it happened
        double swapped = 0;  // the swap itself
        double returned = 0; // the clock when the swap returned
    };

    // A new window for the mode (the old one goes): the mode's size in a window the player
    // may resize, otherwise the whole desktop. False where none could be made.
    bool create(const DisplayMode& mode, bool windowed, bool accelerated);
    // The same window (and context) between the whole desktop and a window of the mode's
    // size, centred.
    void setWindowed(const DisplayMode& mode, bool windowed);
    // A 3.3 context for the window, made current; false where there is none.
    bool createContext();
    void makeCurrent() { SDL_GL_MakeCurrent(window_.get(), context_.get()); }
    // The context goes; whatever GL objects it held must have gone before.
    void dropContext() { context_.reset(); }

    bool hasWindow() const { return window_ != nullptr; }
    bool hasContext() const { return context_ != nullptr; }
    bool accelerated() const { return accelerated_; }
    SDL_Window* window() const { return window_.get(); }

    void show();
    void resize(int w, int h) { SDL_SetWindowSize(window_.get(), w, h); }
    // Full screen left and the window hidden, at the end of the program.
    void leave();
    Size windowSize() const;
    Size drawableSize() const;

    void setVsync(bool on);
    bool pacing() const { return pacer_.pacing(); }
    // Shows what was drawn into the window, paced where the swap does not wait.
    void swap();
    const SwapTiming& lastSwap() const { return lastSwap_; }

  private:
    SwapTiming lastSwap_;
    bool accelerated_ = false;
    FramePacer pacer_;
    // Declared in the order they are made: the context goes before its window.
    WindowHandle window_;
    ContextHandle context_;
};

} // namespace tarvel
