#pragma once
// The game's display on SDL 2 and OpenGL 3.3: one window showing the back buffer (an
// off-screen framebuffer of exactly the mode's size) scaled to fit. It implements the Drawing
// interface over its parts: the window and context, the surfaces, the 2D renderer with the
// screen font, and the scene renderer.

#include "common/display_mode.h"
#include "graphics/drawing.h"
#include "graphics/gl/gl_text.h"
#include "graphics/gl/gl_window.h"
#include "graphics/scene_vertices.h"
#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvel {

// The four set-up failures, each with its own message; tests force them one by one.
enum class DisplayFailure : std::uint8_t {
    None,
    Mode,         // no window or back buffer of the mode's size
    Acceleration, // no OpenGL 3.3 context, with or without hardware acceleration
    DepthBuffer,  // no depth buffer for the back buffer
    Device,       // the 3D device's shaders or targets cannot be set up
};

struct DisplayOptions {
    // A window of the mode's size instead of the full desktop.
    bool windowed = false;
    // Wait for the monitor's refresh at every flip; where the swap cannot wait, frames are
    // paced to the refresh rate instead. Off: frames as fast as they can be drawn.
    bool vsync = true;
    // The picture scaled onto the window by the largest whole factor that fits, with nearest
    // sampling, instead of fitted with bilinear filtering.
    bool sharpScale = false;
    // Where the images come from: the embedded files unless a test brings its own.
    std::function<std::span<const unsigned char>(std::string_view)> images;
    // Test seam: behave as if this set-up step failed.
    DisplayFailure forcedFailure = DisplayFailure::None;
};

class GlDisplay : public Drawing {
  public:
    GlDisplay(const DisplayMode& mode, Platform& platform, DisplayOptions options = {});
    ~GlDisplay() override;
    GlDisplay(const GlDisplay&) = delete;
    GlDisplay& operator=(const GlDisplay&) = delete;

    // The main window, shown before the set-up so that the desktop is covered at once.
    void showWindow();
    // Window, GL context, back buffer with depth buffer, font, composition surface, images.
    // A failure shows its message and ends the program.
    void initdx();
    // Shaders, meshes and the fixed camera of the run scene.
    void init3d();
    // Switches to another display mode: everything is released and set up anew, images
    // included, and the mode now shown is returned for the game to keep. A mode this display
    // cannot show (no size, or larger than its GL allows) is refused before anything is let
    // go: its message is shown, nothing changes, and none is returned.
    std::optional<DisplayMode> SelectMode(const DisplayMode& mode);
    // End of the program: full screen left, window hidden, GL objects and context released.
    void release();

    // Between the whole desktop and a window of the mode's size, at any time: the window,
    // its context and everything drawn stay.
    void setWindowed(bool windowed);
    bool windowed() const { return options_.windowed; }
    // The sharp scale or the fitted one, from the next flip on.
    void setSharpScale(bool sharp) { options_.sharpScale = sharp; }
    // Where the scale is asked at every flip from now on (the console's choice); none keeps
    // the scale set last.
    void setScaleChoice(std::function<bool()> choice) { scaleChoice_ = std::move(choice); }
    bool sharpScale() const { return options_.sharpScale; }

    bool setUp() const { return window_.hasContext(); }
    SDL_Window* window() const { return window_.window(); }
    // A window position in back-buffer pixels (the inverse of the fit of flip).
    MousePosition windowToBackbuffer(int x, int y) const;
    void setVsync(bool on);
    // True once flips are paced by the program itself (the swap does not wait).
    bool pacing() const { return window_.pacing(); }
    // The screen font's size in points (myx(20)).
    int fontSize() const;
    using Size = GlWindow::Size;
    Size surfaceSize(SurfaceId id) const;
    // Reads back a pixel of a surface, (0, 0) being its top-left corner (tests).
    Rgb readPixel(SurfaceId id, int x, int y);
    // The whole surface, rows from the top, 4 bytes (r, g, b, a) per pixel (tests).
    std::vector<std::uint8_t> readSurface(SurfaceId id);
    // The window's picture as the next flip shows it, rows from the top, 4 bytes per pixel:
    // the back buffer presented into the window and read back before any swap (tests).
    std::vector<std::uint8_t> readWindow();
    // How much the rendered texts take (bounded by TextCache::kEntries and kTexels).
    TextCache::Use textCacheUse() const;
    // The two halves of a flip, apart for the frame-cost benchmark: the back buffer drawn
    // into the window, and the window shown.
    void present();
    void swapWindow() { window_.swap(); }
    const GlWindow::SwapTiming& lastSwap() const { return window_.lastSwap(); }

    // Drawing
    void initsurfaces() override;
    void restoreSurfaces() override;
    void copy(SurfaceId dst, int x, int y, SurfaceId src, const Rect& srcRect, bool keyed) override;
    void stretch(SurfaceId dst, const Rect& dstRect, SurfaceId src, const Rect& srcRect,
                 bool keyed) override;
    void fill(SurfaceId dst, const Rect& rect, std::uint32_t pixel) override;
    void setTextColor(SurfaceId dst, Rgb color) override;
    void drawText(SurfaceId dst, int x, int y, std::string_view text) override;
    void drawSmallText(SurfaceId dst, int x, int y, std::string_view text) override;
    int textHeight() override;
    void roundedOutline(SurfaceId dst, const Rect& rect, int radiusX, int radiusY) override;
    void flip() override;
    void clearDepth() override;
    void beginScene() override;
    void endScene() override;
    void setTexture(int index) override;
    void setMaterial(const Material& material) override;
    void setWorld(const WorldTransform& world) override;
    void draw(Mesh mesh) override;

  private:
    // Everything made in the GL context: made by initdx, gone with the context.
    struct Parts;
    static constexpr std::size_t kSurfaceCount = static_cast<std::size_t>(SurfaceId::Texture4) + 1;

    [[noreturn]] void fail(DisplayFailure failure);
    bool forced(DisplayFailure failure) const { return options_.forcedFailure == failure; }
    // A window with a 3.3 context: hardware first, then whatever renders.
    void openContext();
    // The back buffer with its depth buffer; returns the largest texture's width.
    int createBackbuffer();
    // Whether the context made current holds the mode's back buffer and composition surface.
    static bool fitsContext(const DisplayMode& mode);
    // The GL objects and the context go; the window stays.
    void releaseGl();
    void flushScene();
    // Before a 2D drawing: the queued scene drawn; false where dst cannot be drawn on.
    bool prepareTarget(SurfaceId dst);

    DisplayMode mode_;
    Platform& platform_;
    DisplayOptions options_;
    std::function<bool()> scaleChoice_;
    std::array<Rgb, kSurfaceCount> textColors_{};
    SceneQueue scene_;
    GlWindow window_;
    // Declared after the window: torn down while its context is still there.
    std::unique_ptr<Parts> gl_;
};

// The failure message of a set-up step, in the game's words.
const char* displayFailureMessage(DisplayFailure failure);

} // namespace tarvel
