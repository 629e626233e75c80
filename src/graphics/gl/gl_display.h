#pragma once
// The game's display on SDL 2 and OpenGL 3.3: one window showing the back buffer (an
// off-screen framebuffer of exactly the mode's size) scaled to fit, the composition surface,
// the image surfaces and textures, the screen font and the 3D scene. All game drawing goes
// through the Drawing interface it implements.

#include "common/display_mode.h"
#include "graphics/drawing.h"
#include "graphics/frame_pacer.h"
#include "platform/platform.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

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
    // A normal window of the mode's size instead of the full desktop (development, tests).
    bool windowed = false;
    // Wait for the monitor's refresh at every flip; where the swap cannot wait, frames are
    // paced to the refresh rate instead. Off: frames as fast as they can be drawn.
    bool vsync = true;
    // Where the images come from: the embedded files unless a test brings its own.
    std::function<std::span<const unsigned char>(std::string_view)> images;
    // Test seam: behave as if this set-up step failed.
    DisplayFailure forcedFailure = DisplayFailure::None;
};

class GlDisplay : public Drawing {
  public:
    GlDisplay(DisplayMode& mode, Platform& platform, DisplayOptions options = {});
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
    // Switches to the display mode of a text such as "800x600, 32 Bit": everything is
    // released and set up anew, images included. A text that names no mode changes nothing.
    void SelectMode(const std::string& scrnmode);
    // End of the program: full screen left, window hidden, GL objects and context released.
    void release();

    bool setUp() const { return context_ != nullptr; }
    SDL_Window* window() const { return window_; }
    // A window position in back-buffer pixels (the inverse of the fit of flip).
    MousePosition windowToBackbuffer(int x, int y) const;
    void setVsync(bool on);
    // True once flips are paced by the program itself (the swap does not wait).
    bool pacing() const { return pacer_.pacing(); }
    // The screen font's size in points (myx(20)).
    int fontSize() const { return fontSize_; }
    struct Size {
        int w = 0;
        int h = 0;
    };
    Size surfaceSize(SurfaceId id) const;
    // Reads back a pixel of a surface, (0, 0) being its top-left corner (tests).
    Rgb readPixel(SurfaceId id, int x, int y);
    // The whole surface, rows from the top, 4 bytes (r, g, b, a) per pixel (tests).
    std::vector<std::uint8_t> readSurface(SurfaceId id);

    // The rendered texts are kept as textures up to both bounds, the least recently drawn
    // going first: the frame-rate text and every keystroke in the console make new ones.
    static constexpr std::size_t TextCacheEntries = 512;
    static constexpr std::size_t TextCacheTexels = std::size_t{8} << 20; // 32 MB
    struct TextCacheUse {
        std::size_t entries = 0;
        std::size_t texels = 0;
    };
    TextCacheUse textCacheUse() const { return {textLru_.size(), textTexels_}; }

    // Drawing
    void initsurfaces() override;
    void restoreSurfaces() override;
    void copy(SurfaceId dst, int x, int y, SurfaceId src, const Rect& srcRect, bool keyed) override;
    void stretch(SurfaceId dst, const Rect& dstRect, SurfaceId src, const Rect& srcRect,
                 bool keyed) override;
    void fill(SurfaceId dst, const Rect& rect, std::uint32_t pixel) override;
    void setTextColor(SurfaceId dst, Rgb color) override;
    void drawText(SurfaceId dst, int x, int y, std::string_view text) override;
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
    static constexpr std::size_t SurfaceCount = static_cast<std::size_t>(SurfaceId::Texture4) + 1;

    struct Surface {
        GLuint texture = 0;
        GLuint framebuffer = 0;
        GLuint depth = 0;
        int w = 0;
        int h = 0;
    };

    // Pixel columns of a rendered text, from its left edge.
    struct Columns {
        int from = 0;
        int to = 0;
        friend bool operator==(const Columns&, const Columns&) = default;
    };

    struct CachedText {
        std::string text;
        GLuint texture = 0;
        int w = 0;
        int h = 0;
        // A text wider than the largest texture keeps only the columns that showed on its
        // surface; drawn elsewhere it is rendered anew.
        bool cut = false;
        Columns kept;
        int fullWidth = 0;
    };
    using TextList = std::list<CachedText>;

    // The kinds of 2D quad, each drawn by a program of its own.
    enum QuadKind : std::uint8_t { QuadPlain, QuadKeyed, QuadColour, QuadText, QuadKinds };

    struct Program2d {
        GLuint id = 0;
        GLint target = -1;
        GLint flip = -1;
        GLint colour = -1;
    };

    // One queued draw of the run scene.
    struct QueuedDraw {
        float angle;
        float x, y, z;
        float r, g, b;
    };

    // A vertex of the scene as drawn: placed in the scene, with its texture coordinate and tint.
    struct PlacedVertex {
        float x, y, z;
        float u, v;
        float r, g, b;
    };

    [[noreturn]] void fail(DisplayFailure failure);
    bool forced(DisplayFailure failure) const { return options_.forcedFailure == failure; }
    bool createWindow(bool accelerated);
    bool createContext();
    void releaseGl();
    void freeSurface(Surface& surface);
    void freeTextCache();

    Surface& surface(SurfaceId id) { return surfaces_[static_cast<std::size_t>(id)]; }
    bool createTarget(Surface& surface, int w, int h, GLenum format);
    GLuint framebufferOf(Surface& surface);
    void loadsurface(SurfaceId id, std::string_view resourceName, int w, int h, bool keyed);
    void openFont();

    // 2D helpers
    // The surface a 2D drawing writes into, after the queued scene; null where it has none.
    Surface* drawTarget(SurfaceId dst);
    void bindTarget(Surface& target);
    void blit(SurfaceId dst, const Rect& dstRect, SurfaceId src, const Rect& srcRect);
    void drawQuad(Surface& target, const Rect& dstRect, GLuint texture, int texW, int texH,
                  const Rect& srcRect, QuadKind kind, Rgb color);
    bool has2d() const { return programs2d_[QuadPlain].id != 0; }
    // Binds the program of a kind of quad for drawing into a target.
    void use2d(QuadKind kind, const Surface& target, Rgb color);
    // The text as a texture, drawn at x on a surface targetWidth wide; null if nothing shows.
    const CachedText* renderText(std::string_view text, int x, int targetWidth);
    void forgetText(TextList::iterator entry);

    // 3D helpers
    bool buildPrograms();
    void flushScene();
    // A texture written by a 2D operation may have gained transparent texels.
    void textureWritten(SurfaceId id);
    void checkOpaque(int index);

    DisplayMode& mode_;
    Platform& platform_;
    DisplayOptions options_;

    SDL_Window* window_ = nullptr;
    bool windowAccelerated_ = false;
    SDL_GLContext context_ = nullptr;
    bool has565_ = false;
    FramePacer pacer_;

    std::array<Surface, SurfaceCount> surfaces_{};
    std::array<Rgb, SurfaceCount> textColors_{};
    Surface scratch_;

    TTF_Font* font_ = nullptr;
    int fontSize_ = 0;
    GLint maxTexture_ = 0;
    // Most recently drawn first; the map's keys view the entries' own texts.
    TextList textLru_;
    std::unordered_map<std::string_view, TextList::iterator> textCache_;
    std::size_t textTexels_ = 0;

    // 2D drawing: a program per kind of quad, so that no pixel pays for the others' branches
    // (a software rasteriser runs every branch).
    std::array<Program2d, QuadKinds> programs2d_{};
    GLuint vao2d_ = 0;
    GLuint vbo2d_ = 0;
    GLuint nearest_ = 0;
    GLuint linear_ = 0;

    // The run scene
    // Textures with transparent texels need the discarding program; faces of textures without
    // any are drawn by one that does not discard, so that hidden pixels are rejected early.
    GLuint program3d_ = 0;
    GLint u3dViewProjection_ = -1;
    GLuint program3dOpaque_ = 0;
    GLint u3dOpaqueViewProjection_ = -1;
    std::array<bool, 5> opaqueTexture_{};
    GLuint vao3d_ = 0;
    GLuint sceneBuffer_ = 0;
    GLuint whiteTexture_ = 0;
    std::array<float, 16> viewProjection_{};
    int texture_ = -1;
    Color tint_{1, 1, 1, 1};
    WorldTransform world_;
    // Queued draws, one list per texture (-1..4) and mesh.
    static constexpr std::size_t TextureSlots = 6;
    static constexpr std::size_t MeshCount = 3;
    std::array<std::vector<QueuedDraw>, TextureSlots * MeshCount> queued_;
    bool anyQueued_ = false;
    bool depthClearPending_ = false;
    // A frame's queued draws, placed on the processor: a software rasteriser runs an instanced
    // draw as one small draw per instance, which costs far more than the placing.
    std::vector<PlacedVertex> placed_;
};

// The failure message of a set-up step, in the game's words.
const char* displayFailureMessage(DisplayFailure failure);

} // namespace tarvel
