#pragma once
// The run scene's draws before they reach the display: the meshes' vertex tables, the
// draws of a frame queued per texture and mesh, and their vertices placed in the scene (the
// mesh turned about the lane's axis, then moved). Plain arithmetic, no GL.

#include "graphics/drawing.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace tarvel {

// A vertex of a mesh as built: its position and texture coordinate.
struct MeshVertex {
    float x, y, z;
    float u, v;
};

// One queued draw: the world transform and tint it was drawn with.
struct QueuedDraw {
    float angle;
    float x, y, z;
    float r, g, b, a;
};

// A vertex of the scene as drawn: placed in the scene, with its texture coordinate and tint
// (whose alpha is the face's opacity).
struct PlacedVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

// The vertices of a mesh, in the order they are drawn (as triangles).
std::span<const MeshVertex> meshVertices(Mesh mesh);

// Appends the mesh's vertices for each draw, placed by its transform and tinted by its tint.
void placeDraws(Mesh mesh, std::span<const QueuedDraw> draws, std::vector<PlacedVertex>& out);

// The run scene's fixed camera: it stands at (0, kCameraHeight, kCameraZ), looks along +z and
// sees from kNearPlane ahead of it.
constexpr double kCameraHeight = 4;
constexpr double kCameraZ = -1;
constexpr double kNearPlane = 1;

// False for a placed triangle that cannot show a pixel through the scene's fixed camera: one
// wholly behind the near plane, or one clearly turned away (GL would cull it). Triangles
// nearly edge-on are left for GL to decide.
bool mayShow(const PlacedVertex& a, const PlacedVertex& b, const PlacedVertex& c);

// The draws of a frame, one list per texture (-1..4) and mesh, and the state a draw takes.
class SceneQueue {
  public:
    static constexpr std::size_t kTextureSlots = 6;
    static constexpr std::size_t kMeshCount = tarvel::kMeshCount;
    static constexpr std::size_t kSlots = kTextureSlots * kMeshCount;

    static std::size_t slotOf(int texture, Mesh mesh) {
        return static_cast<std::size_t>(texture + 1) * kMeshCount + static_cast<std::size_t>(mesh);
    }
    static int textureOf(std::size_t slot) { return static_cast<int>(slot / kMeshCount) - 1; }
    static Mesh meshOf(std::size_t slot) { return static_cast<Mesh>(slot % kMeshCount); }

    // No texture, white, no transform: how a run's scene starts.
    void resetState();
    // 0 to 4; anything else is none.
    void setTexture(int index) { texture_ = index >= 0 && index <= 4 ? index : -1; }
    void setTint(const Color& tint) { tint_ = tint; }
    void setWorld(const WorldTransform& world) { world_ = world; }
    void draw(Mesh mesh);

    bool any() const { return any_; }
    const std::vector<QueuedDraw>& slot(std::size_t slot) const { return queued_[slot]; }
    // Every slot's draws placed, one run of vertices per slot in slot order, without the
    // triangles that cannot show; slot s's run is [bounds[s], bounds[s + 1]).
    void place(std::vector<PlacedVertex>& out, std::array<int, kSlots + 1>& bounds) const;
    // Forgets the queued draws (the state stays).
    void clear();

    // The depth clear waits for the next draws of the scene.
    void requestDepthClear() { depthClearPending_ = true; }
    bool depthClearPending() const { return depthClearPending_; }
    void depthCleared() { depthClearPending_ = false; }

  private:
    int texture_ = -1;
    Color tint_{1, 1, 1, 1};
    WorldTransform world_;
    std::array<std::vector<QueuedDraw>, kSlots> queued_;
    bool any_ = false;
    bool depthClearPending_ = false;
};

} // namespace tarvel
