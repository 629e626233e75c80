/*
 * Checks how queued mesh draws become placed vertices and which triangles survive culling.
 * placeDraws lays out one copy of the mesh per draw, turning each vertex by the draw's angle, then
 * moving and tinting it. mayShow decides, from the camera's place and its near plane, whether a
 * triangle can show. SceneQueue files draws into slots by texture and mesh, keeping the texture,
 * tint and world current at each draw. Its place call writes the slots' kept vertices one run
 * after another and records where each run starts.
 */
#include "graphics/scene_vertices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tarvel {
namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

// Positions pass through sin and cos, so they get an absolute tolerance, while texture coordinates
// are compared to within a few ulps and colours exactly.
void expectVertex(const PlacedVertex& got, const PlacedVertex& expected) {
    constexpr float kTolerance = 1e-6f;
    EXPECT_NEAR(got.x, expected.x, kTolerance);
    EXPECT_NEAR(got.y, expected.y, kTolerance);
    EXPECT_NEAR(got.z, expected.z, kTolerance);
    EXPECT_FLOAT_EQ(got.u, expected.u);
    EXPECT_FLOAT_EQ(got.v, expected.v);
    EXPECT_EQ(got.r, expected.r);
    EXPECT_EQ(got.g, expected.g);
    EXPECT_EQ(got.b, expected.b);
    EXPECT_EQ(got.a, expected.a);
}

TEST(PlaceDraws, EachVertexIsTurnedAboutTheLaneThenMovedAndTinted) {
    struct Case {
        const char* what;
        Mesh mesh;
        QueuedDraw draw;
        std::size_t vertex; // within the mesh
        PlacedVertex expected;
    };
    // A QueuedDraw reads angle, x, y, z, r, g, b, a, and a PlacedVertex reads x, y, z, u, v, r, g,
    // b, a. For example, the first case moves top-face vertex 1 by (2, 0, 4) to (1, 0, 6), so it
    // starts at (-1, 0, 2).
    const Case cases[] = {
        {"top face corner, moved only",
         Mesh::TopFace,
         {0, 2, 0, 4, 1, 0.6f, 0, 1},
         1,
         {1, 0, 6, 1, 0, 1, 0.6f, 0, 1}},
        {"top face corner, its texture turned",
         Mesh::TopFace,
         {0, 0, 0, 0, 1, 1, 1, 1},
         2,
         {1, 0, 0, 0, 1, 1, 1, 1, 1}},
        {"front face, bottom corner",
         Mesh::SideFaces,
         {0, 0, 0, 0, 1, 1, 1, 1},
         2,
         {-1, -1, 0, 0, 1, 1, 1, 1, 1}},
        {"right face turned a quarter",
         Mesh::SideFaces,
         {kQuarterTurn, 0, 0, 0, 1, 1, 1, 1},
         8,
         {1, 1, 2, 1, 1, 1, 1, 1, 1}},
        {"billboard top left, moved, see-through",
         Mesh::Billboard,
         {0, -4, 0.5f, 1.8f, 0.5f, 0.5f, 0.5f, 0.45f},
         0,
         {-4.5f, 1.5f, 1.8f, 0, 0, 0.5f, 0.5f, 0.5f, 0.45f}},
        {"billboard turned half",
         Mesh::Billboard,
         {2 * kQuarterTurn, 0, 0, 0, 1, 1, 1, 1},
         3,
         {-0.5f, 0, 0, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PlacedVertex> placed;
        // A span over one draw yields exactly one copy of the mesh, so its size equals the mesh's
        // vertex count.
        placeDraws(c.mesh, std::span(&c.draw, 1), placed);
        ASSERT_EQ(placed.size(), meshVertices(c.mesh).size());
        expectVertex(placed[c.vertex], c.expected);
    }
}

TEST(PlaceDraws, MeshesHaveWholeTrianglesAndADrawNeverKeepsTheLastOnesAngle) {
    // The top face and the billboard are two triangles each; the side faces are six triangles, two
    // each for front, right and left.
    EXPECT_EQ(meshVertices(Mesh::TopFace).size(), 6u);
    EXPECT_EQ(meshVertices(Mesh::SideFaces).size(), 18u);
    EXPECT_EQ(meshVertices(Mesh::Billboard).size(), 6u);

    // Turned, back to straight, turned again: each draw by its own angle.
    const QueuedDraw draws[] = {
        {0.5f, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}, {kQuarterTurn, 0, 0, 0, 1, 1, 1, 1}};
    std::vector<PlacedVertex> placed;
    // Three draws give three runs of six vertices, so vertex 2 of each run sits at index 2, 8 and
    // 14.
    placeDraws(Mesh::TopFace, draws, placed);
    ASSERT_EQ(placed.size(), 18u);
    // Vertex 2 of the top face lies at (1, 0, 0).
    expectVertex(placed[2], {std::cos(0.5f), std::sin(0.5f), 0, 0, 1, 1, 1, 1, 1});
    expectVertex(placed[6 + 2], {1, 0, 0, 0, 1, 1, 1, 1, 1});
    expectVertex(placed[12 + 2], {0, 1, 0, 0, 1, 1, 1, 1, 1});
}

// Each mark lies on its top face's square, just above it, and turns its face to the camera
// wherever the track puts it: far ahead, right beside the camera, in the outer lanes.
TEST(PlaceDraws, TheColourAidsMarksLieFlatJustAboveTheTopAndFaceTheCamera) {
    // Every mark vertex must lie inside the top's square, with x in (-1, 1) and z in (0, 2), and
    // only just above it, with y in (0, 0.05).
    for (const Mesh mark : {Mesh::MarkCross, Mesh::MarkChevron, Mesh::MarkBar, Mesh::MarkSlash}) {
        SCOPED_TRACE(static_cast<int>(mark));
        const auto vertices = meshVertices(mark);
        ASSERT_FALSE(vertices.empty());
        ASSERT_EQ(vertices.size() % 3, 0u);
        for (const MeshVertex& v : vertices) {
            EXPECT_GT(v.y, 0);
            EXPECT_LT(v.y, 0.05f);
            EXPECT_GT(v.x, -1);
            EXPECT_LT(v.x, 1);
            EXPECT_GT(v.z, 0);
            EXPECT_LT(v.z, 2);
        }
        // Each triangle must pass mayShow in the outer and middle lanes at near, middle and far
        // depths, so its winding faces the camera wherever it is placed.
        for (const float laneX : {-6.0f, 0.0f, 6.0f}) {
            for (const float z : {2.0f, 20.0f, 60.0f}) {
                const QueuedDraw draw[] = {{0, laneX, 0, z, 1, 1, 1, 1}};
                std::vector<PlacedVertex> placed;
                placeDraws(mark, draw, placed);
                for (std::size_t i = 0; i + 2 < placed.size(); i += 3) {
                    EXPECT_TRUE(mayShow(placed[i], placed[i + 1], placed[i + 2]))
                        << "triangle " << i / 3 << " at x " << laneX << ", z " << z;
                }
            }
        }
    }
}

// The camera stands at (0, 4, -1) looking along +z; boxes are two units wide.
TEST(MayShow, TrianglesBehindTheNearPlaneOrTurnedAwayAreDropped) {
    struct Case {
        const char* what;
        Mesh mesh;
        QueuedDraw draw;
        std::vector<bool> shown; // per triangle, in the mesh's order
    };
    // A top from z -5 to -3 lies wholly before the near plane, while one from -1.5 to 0.5 reaches
    // past it and is kept. Seen from below, with the top at 5 above the camera's 4, both triangles
    // turn away.
    const Case cases[] = {
        {"a top ahead, seen from above", Mesh::TopFace, {0, 0, 0, 4, 1, 1, 1, 1}, {true, true}},
        {"a top above the camera, seen from below",
         Mesh::TopFace,
         {0, 0, 5, 4, 1, 1, 1, 1},
         {false, false}},
        {"a top wholly behind the near plane",
         Mesh::TopFace,
         {0, 0, 0, -5, 1, 1, 1, 1},
         {false, false}},
        {"a top reaching over the near plane",
         Mesh::TopFace,
         {0, 0, 0, -1.5f, 1, 1, 1, 1},
         {true, true}},
        // Front, right and left face, two triangles each.
        {"a box left of the camera shows its right face",
         Mesh::SideFaces,
         {0, -6, 0, 4, 1, 1, 1, 1},
         {true, true, true, true, false, false}},
        {"a box right of the camera shows its left face",
         Mesh::SideFaces,
         {0, 6, 0, 4, 1, 1, 1, 1},
         {true, true, false, false, true, true}},
        {"a box straight ahead shows its front only",
         Mesh::SideFaces,
         {0, 0, 0, 4, 1, 1, 1, 1},
         {true, true, false, false, false, false}},
        {"a pusher tilted a quarter left of the camera",
         Mesh::SideFaces,
         {kQuarterTurn, -6, 0, 4, 1, 1, 1, 1},
         {true, true, true, true, false, false}},
        {"the runner facing the camera",
         Mesh::Billboard,
         {0, 0, 1, 3.5f, 1, 1, 1, 1},
         {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PlacedVertex> placed;
        placeDraws(c.mesh, std::span(&c.draw, 1), placed);
        ASSERT_EQ(placed.size(), 3 * c.shown.size());
        for (std::size_t t = 0; t < c.shown.size(); ++t) {
            EXPECT_EQ(mayShow(placed[3 * t], placed[3 * t + 1], placed[3 * t + 2]), c.shown[t])
                << "triangle " << t;
        }
    }

    // The queue leaves the dropped triangles out of its slots.
    SceneQueue queue;
    queue.setTexture(2);
    queue.setWorld(WorldTransform{0, Vec3{0, 0, 4}});
    queue.draw(Mesh::SideFaces);
    // This box spans z -6 to -4, wholly behind the near plane, so it adds nothing; the box ahead
    // keeps only its front pair, six vertices.
    queue.setWorld(WorldTransform{0, Vec3{0, 0, -6}});
    queue.draw(Mesh::SideFaces);
    std::vector<PlacedVertex> placed;
    // bounds holds kSlots + 1 offsets into placed, so slot s runs from bounds[s] to bounds[s + 1].
    std::array<int, SceneQueue::kSlots + 1> bounds{};
    queue.place(placed, bounds);
    const std::size_t slot = SceneQueue::slotOf(2, Mesh::SideFaces);
    EXPECT_EQ(bounds[slot + 1] - bounds[slot], 6);
    ASSERT_EQ(placed.size(), 6u);
    EXPECT_EQ(placed[0].z, 4.0f); // the front face of the box ahead
}

TEST(SceneQueue, DrawsGoToTheirTexturesSlotWithTheStateTheyWereDrawnIn) {
    SceneQueue queue;
    queue.setTexture(3);
    queue.setTint(Color{0.5f, 0.25f, 1, 1});
    queue.setWorld(WorldTransform{0.5f, Vec3{-4, 0, 1.8f}});
    queue.draw(Mesh::TopFace);
    queue.setTexture(7); // not a texture: none
    queue.draw(Mesh::Billboard);
    queue.setTexture(-1);
    queue.setWorld(WorldTransform{});
    queue.draw(Mesh::Billboard);

    ASSERT_TRUE(queue.any());
    // slotOf picks the slot from the texture and mesh, and the queued draw keeps the angle,
    // position and tint current when it was made.
    const auto& top = queue.slot(SceneQueue::slotOf(3, Mesh::TopFace));
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].angle, 0.5f);
    EXPECT_EQ(top[0].x, -4.0f);
    EXPECT_EQ(top[0].z, 1.8f);
    EXPECT_EQ(top[0].g, 0.25f);
    const auto& untextured = queue.slot(SceneQueue::slotOf(-1, Mesh::Billboard));
    ASSERT_EQ(untextured.size(), 2u);
    // The billboard drawn after setTexture(7) lands in the untextured slot with the 0.5 angle, and
    // the next one has the default world's angle of 0.
    EXPECT_EQ(untextured[0].angle, 0.5f);
    EXPECT_EQ(untextured[1].angle, 0.0f);

    // One run of vertices per slot, in slot order.
    std::vector<PlacedVertex> placed;
    std::array<int, SceneQueue::kSlots + 1> bounds{};
    // The untextured billboards' twelve vertices start at 0 and texture 3's top starts at 12.
    // Every slot from there to the last is empty, so both final bounds read 18.
    queue.place(placed, bounds);
    EXPECT_EQ(placed.size(), 6u + 2 * 6u);
    EXPECT_EQ(bounds[SceneQueue::slotOf(-1, Mesh::Billboard)], 0);
    EXPECT_EQ(bounds[SceneQueue::slotOf(3, Mesh::TopFace)], 12);
    EXPECT_EQ(bounds[SceneQueue::kSlots - 1], 18);
    EXPECT_EQ(bounds[SceneQueue::kSlots], 18);

    queue.clear();
    EXPECT_FALSE(queue.any());
    EXPECT_TRUE(queue.slot(SceneQueue::slotOf(3, Mesh::TopFace)).empty());
    // The state stays for the next frame; resetState starts a run's scene.
    queue.draw(Mesh::SideFaces);
    // After clear, the earlier tint's red of 0.5 and texture -1 still hold, so this draw goes to
    // the untextured side-face slot.
    EXPECT_EQ(queue.slot(SceneQueue::slotOf(-1, Mesh::SideFaces)).front().r, 0.5f);
    queue.resetState();
    queue.draw(Mesh::SideFaces);
    // resetState restores the full tint, so the next draw's red is 1.
    EXPECT_EQ(queue.slot(SceneQueue::slotOf(-1, Mesh::SideFaces)).back().r, 1.0f);
}

} // namespace
} // namespace tarvel
