#pragma once
// The run scene on OpenGL: the fixed camera, and a frame's queued draws placed in the scene
// and issued as a few draws into the back buffer.

#include "graphics/gl/gl_handles.h"
#include "graphics/gl/gl_renderer2d.h"
#include "graphics/gl/gl_surfaces.h"
#include "graphics/scene_vertices.h"

#include <array>
#include <vector>

namespace tarvel {

class SceneRenderer {
  public:
    SceneRenderer(SurfaceStore& surfaces, const Renderer2d& quads)
        : surfaces_(surfaces), quads_(quads) {}

    // The programs and the vertex layout; false on any GL error.
    bool build();
    bool built() const { return static_cast<bool>(program_); }

    // Textures made anew have transparent texels until checked.
    void forgetOpaque() { opaqueTexture_.fill(false); }
    // A texture written by a 2D operation may have gained transparent texels.
    void textureWritten(SurfaceId id);
    // Reads the texture back to learn whether it has transparent texels.
    void checkOpaque(int index);
    // Draws what is queued (after a pending depth clear) and empties the queue.
    void flush(SceneQueue& queue);

  private:
    // `seeThrough`: the slots with a face whose opacity is below 1 (a ghost's figure).
    void drawSlots(const std::array<int, SceneQueue::kSlots + 1>& bounds,
                   const std::array<bool, SceneQueue::kSlots>& seeThrough);

    SurfaceStore& surfaces_;
    const Renderer2d& quads_;
    // Textures with transparent texels need the discarding program; faces of textures without
    // any are drawn by one that does not discard, so that hidden pixels are rejected early.
    GlProgram program_;
    GLint viewProjection_ = -1;
    GlProgram opaqueProgram_;
    GLint opaqueViewProjection_ = -1;
    std::array<bool, 5> opaqueTexture_{};
    GlVertexArray vao_;
    GlBuffer buffer_;
    std::array<float, 16> camera_{};
    // A frame's queued draws, placed on the processor: a software rasteriser runs an instanced
    // draw as one small draw per instance, which costs far more than the placing.
    std::vector<PlacedVertex> placed_;
};

} // namespace tarvel
