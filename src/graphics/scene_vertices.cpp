#include "graphics/scene_vertices.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarvel {

namespace {

// The scene's vertex table: top face, side faces of the box below it, an unused entry, and
// the billboard (the marks have a table of their own below). Texture coordinates follow from the
// positions (see meshTable).
struct Position {
    float x, y, z;
};
constexpr Position kVertexPositions[31] = {
    {-1, 0, 0},  {-1, 0, 2},   {1, 0, 0},   {1, 0, 2},   {1, 0, 0},    {-1, 0, 2},  {-1, 0, 0},
    {1, 0, 0},   {-1, -1, 0},  {1, -1, 0},  {-1, -1, 0}, {1, 0, 0},    {1, 0, 0},   {1, 0, 2},
    {1, -1, 2},  {1, -1, 0},   {1, 0, 0},   {1, -1, 2},  {-1, 0, 2},   {-1, 0, 0},  {-1, -1, 2},
    {-1, 0, 0},  {-1, -1, 0},  {-1, -1, 2}, {0, 0, 0},   {-0.5, 1, 0}, {0.5, 1, 0}, {-0.5, 0, 0},
    {0.5, 0, 0}, {-0.5, 0, 0}, {0.5, 1, 0}};

struct MeshRange {
    std::size_t first;
    std::size_t count;
};
// In the order of Mesh.
constexpr MeshRange kMeshRanges[3] = {{0, 6}, {6, 18}, {25, 6}};

constexpr std::array<MeshVertex, 31> meshTable() {
    std::array<MeshVertex, 31> out{};
    for (int i = 0; i < 31; ++i) {
        const Position p = kVertexPositions[i];
        float u = 0;
        float v = 0;
        if (i <= 5) { // top: tu = z / 2, tv = (x + 1) / 2
            u = p.z / 2;
            v = (p.x + 1) / 2;
        } else if (i <= 11) { // front: tu = (x + 1) / 2, tv = -y
            u = (p.x + 1) / 2;
            v = -p.y;
        } else if (i <= 23) { // right and left: tu = z / 2, tv = -y
            u = p.z / 2;
            v = -p.y;
        } else if (i >= 25) { // billboard: tu = x + 0.5, tv = 1 - y
            u = p.x + 0.5f;
            v = 1 - p.y;
        }
        out[static_cast<std::size_t>(i)] = {p.x, p.y, p.z, u, v};
    }
    return out;
}

constexpr std::array<MeshVertex, 31> kMeshVertices = meshTable();

// The colour aid's marks lie this far above the top face, enough for the depth test to keep
// them in front of it at the far end of the view.
constexpr float kMarkLift = 0.02f;

// A flat four-cornered stroke on the top face, its corners given in the square's x and z and
// turning clockwise seen from above (front left, back left, back right, front right), as the
// top face's corners do.
struct Stroke {
    float x[4];
    float z[4];
};

// A slanted stroke from (x0, z0) at the front to (x1, z1) further back, halfWidth to each side.
constexpr Stroke slanted(float x0, float z0, float x1, float z1, float halfWidth) {
    return {{x0 - halfWidth, x1 - halfWidth, x1 + halfWidth, x0 + halfWidth}, {z0, z1, z1, z0}};
}

// The strokes of each mark, in the order of the marks in Mesh. The lanes' depth is seen much
// foreshortened, so the marks are drawn long in z and bold across.
constexpr Stroke kCross[] = {slanted(-0.65f, 0.2f, 0.65f, 1.8f, 0.2f),
                             slanted(0.65f, 0.2f, -0.65f, 1.8f, 0.2f)};
constexpr Stroke kChevron[] = {slanted(-0.65f, 0.2f, 0, 1.8f, 0.2f),
                               slanted(0.65f, 0.2f, 0, 1.8f, 0.2f)};
constexpr Stroke kBar[] = {{{-0.7f, -0.7f, 0.7f, 0.7f}, {0.6f, 1.4f, 1.4f, 0.6f}}};
constexpr Stroke kSlash[] = {slanted(-0.65f, 0.2f, 0.65f, 1.8f, 0.22f)};

constexpr std::size_t kMarkVertices =
    6 * (std::size(kCross) + std::size(kChevron) + std::size(kBar) + std::size(kSlash));

struct MarkTable {
    std::array<MeshVertex, kMarkVertices> vertices{};
    std::array<MeshRange, 4> ranges{};
};

// Two triangles per stroke, both clockwise from above like the top face's. The marks are drawn
// without a texture, so their texture coordinates are 0.
constexpr MarkTable markTable() {
    MarkTable table;
    std::size_t n = 0;
    std::size_t mark = 0;
    const auto add = [&](std::span<const Stroke> strokes) {
        table.ranges[mark++] = {n, 6 * strokes.size()};
        for (const Stroke& s : strokes) {
            for (const int corner : {0, 1, 3, 2, 3, 1}) {
                const auto c = static_cast<std::size_t>(corner);
                table.vertices[n++] = {s.x[c], kMarkLift, s.z[c], 0, 0};
            }
        }
    };
    add(kCross);
    add(kChevron);
    add(kBar);
    add(kSlash);
    return table;
}

constexpr MarkTable kMarks = markTable();

} // namespace

std::span<const MeshVertex> meshVertices(Mesh mesh) {
    const auto index = static_cast<std::size_t>(mesh);
    if (index >= std::size(kMeshRanges)) {
        const MeshRange range = kMarks.ranges[index - std::size(kMeshRanges)];
        return std::span<const MeshVertex>(kMarks.vertices).subspan(range.first, range.count);
    }
    const MeshRange range = kMeshRanges[index];
    return std::span<const MeshVertex>(kMeshVertices).subspan(range.first, range.count);
}

void placeDraws(Mesh mesh, std::span<const QueuedDraw> draws, std::vector<PlacedVertex>& out) {
    const std::span<const MeshVertex> vertices = meshVertices(mesh);
    // Rows of a lane share their angle: its cosine and sine are taken once per change.
    float angle = 0;
    float c = 1;
    float s = 0;
    for (const QueuedDraw& queued : draws) {
        if (queued.angle != angle) {
            angle = queued.angle;
            c = std::cos(angle);
            s = std::sin(angle);
        }
        for (const MeshVertex& m : vertices) {
            out.push_back(PlacedVertex{m.x * c - m.y * s + queued.x, m.x * s + m.y * c + queued.y,
                                       m.z + queued.z, m.u, m.v, queued.r, queued.g, queued.b,
                                       queued.a});
        }
    }
}

void SceneQueue::resetState() {
    texture_ = -1;
    tint_ = Color{1, 1, 1, 1};
    world_ = WorldTransform{};
}

void SceneQueue::draw(Mesh mesh) {
    queued_[slotOf(texture_, mesh)].push_back(QueuedDraw{world_.angleZ, world_.translation.x,
                                                         world_.translation.y, world_.translation.z,
                                                         tint_.r, tint_.g, tint_.b, tint_.a});
    any_ = true;
}

bool mayShow(const PlacedVertex& a, const PlacedVertex& b, const PlacedVertex& c) {
    // A little margin on both tests keeps every triangle GL might still draw.
    constexpr double kBehind = kCameraZ + kNearPlane - 0.01;
    constexpr double kTurnedAway = -1e-4;
    if (a.z < kBehind && b.z < kBehind && c.z < kBehind) {
        return false;
    }
    const double ux = double(b.x) - a.x;
    const double uy = double(b.y) - a.y;
    const double uz = double(b.z) - a.z;
    const double vx = double(c.x) - a.x;
    const double vy = double(c.y) - a.y;
    const double vz = double(c.z) - a.z;
    const double nx = uy * vz - uz * vy;
    const double ny = uz * vx - ux * vz;
    const double nz = ux * vy - uy * vx;
    const double tx = -double(a.x);
    const double ty = kCameraHeight - a.y;
    const double tz = kCameraZ - a.z;
    // The front of a face is where its corners turn clockwise seen from the camera.
    const double facing = nx * tx + ny * ty + nz * tz;
    const double scale = std::sqrt((nx * nx + ny * ny + nz * nz) * (tx * tx + ty * ty + tz * tz));
    return facing >= kTurnedAway * scale;
}

void SceneQueue::place(std::vector<PlacedVertex>& out, std::array<int, kSlots + 1>& bounds) const {
    out.clear();
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        const std::size_t first = out.size();
        bounds[slot] = static_cast<int>(first);
        placeDraws(meshOf(slot), queued_[slot], out);
        // Kept triangles moved down over the dropped ones, in their order.
        std::size_t kept = first;
        for (std::size_t i = first; i + 2 < out.size(); i += 3) {
            if (mayShow(out[i], out[i + 1], out[i + 2])) {
                std::copy(out.begin() + static_cast<std::ptrdiff_t>(i),
                          out.begin() + static_cast<std::ptrdiff_t>(i + 3),
                          out.begin() + static_cast<std::ptrdiff_t>(kept));
                kept += 3;
            }
        }
        out.resize(kept);
    }
    bounds[kSlots] = static_cast<int>(out.size());
}

void SceneQueue::clear() {
    for (auto& queue : queued_) {
        queue.clear();
    }
    any_ = false;
}

} // namespace tarvel
