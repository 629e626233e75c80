#include "graphics/scene.h"

#include "common/numeric.h"
#include "graphics/drawing.h"
#include "levels/track.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tarvel {

namespace {

constexpr int Lanes = 7;

// Texture slots of the scene.
constexpr int RunnerTexture = 0;
constexpr int SideTexture = 2;
constexpr int TopTexture = 3;
constexpr int ShadowTexture = 4;

constexpr Color NoSpecular{0, 0, 0, 0};

Material plainMaterial(const Color& ambient, const Color& emissive, const Color& diffuse,
                       double power) {
    return makematerial(ambient, diffuse, emissive, NoSpecular, power);
}

// Scene depth of a tile row's front edge: the track moves towards the fixed camera.
float rowDepth(std::int64_t row, float zpos) {
    return single(2.0 * static_cast<double>(row) - static_cast<double>(zpos) / 5.0);
}

float laneX(int lane) {
    return static_cast<float>(2 * lane - 8);
}

// Tile tops by their look, then the objects that are not tiles.
enum class Finish {
    Floor,
    Block,
    TunnelFloor,
    BrightRed,
    DarkRed,
    BrightGreen,
    DarkGreen,
    BrightBlue,
    DarkBlue,
    Black,
    Pusher,
    TunnelRoof,
    Side,
    Runner,
    Shadow,
    Count,
};

const Material& finish(Finish which) {
    static const std::array<Material, static_cast<std::size_t>(Finish::Count)> materials = {
        // Floor
        plainMaterial(makecolor(1, 2, 1, 1), makecolor(0.1, 0.1, 0.1, 1),
                      makecolor(0.5, 0.5, 0.5, 0.5), 0),
        // Block
        plainMaterial(makecolor(1, 0, 1, 1), makecolor(0.1, 0.1, 0.1, 1),
                      makecolor(0.5, 0.5, 0.5, 0.5), 0),
        // TunnelFloor
        plainMaterial(makecolor(0, 2, 2, 1), makecolor(0.1, 0.1, 0.1, 1),
                      makecolor(0.5, 0.5, 0.5, 0.5), 0),
        // BrightRed
        plainMaterial(makecolor(2, 0, 0, 1), makecolor(0.1, 0, 0, 1), makecolor(1, 0.1, 0.1, 0.1),
                      0),
        // DarkRed
        plainMaterial(makecolor(1, 0, 0, 1), makecolor(0.1, 0, 0, 1), makecolor(1, 0.1, 0.1, 0.1),
                      1),
        // BrightGreen
        plainMaterial(makecolor(0, 2, 0, 1), makecolor(0, 0.1, 0, 1), makecolor(0.1, 1, 0.1, 0.1),
                      1),
        // DarkGreen
        plainMaterial(makecolor(0, 1, 0, 1), makecolor(0, 0.1, 0, 1), makecolor(0.1, 1, 0.1, 0.1),
                      1),
        // BrightBlue
        plainMaterial(makecolor(0, 0, 2, 1), makecolor(0, 0, 0.1, 1), makecolor(0.1, 0.1, 1, 0.1),
                      1),
        // DarkBlue
        plainMaterial(makecolor(0, 0, 1, 1), makecolor(0, 0, 0.1, 1), makecolor(0.1, 0.1, 1, 0.1),
                      1),
        // Black
        plainMaterial(makecolor(0, 0, 0, 1), makecolor(0, 0, 0, 1), makecolor(0.1, 0.1, 0.1, 0.1),
                      1),
        // Pusher
        plainMaterial(makecolor(2, 0, 2, 1), makecolor(0.1, 0.1, 0.1, 1),
                      makecolor(0.5, 0.5, 0.5, 0.5), 0),
        // TunnelRoof
        plainMaterial(makecolor(1, 0, 1, 1), makecolor(0.1, 0.1, 0.1, 1),
                      makecolor(0.5, 0.5, 0.5, 0.5), 0),
        // Side
        plainMaterial(makecolor(0.8, 0.8, 0.8, 1), makecolor(0.1, 0.1, 0.1, 1),
                      makecolor(0.5, 0.5, 0.5, 0.5), 0),
        // Runner
        plainMaterial(makecolor(2, 2, 2, 1), makecolor(0, 0, 0.1, 1), makecolor(0.1, 0.1, 1, 0.1),
                      1),
        // Shadow
        makematerial(makecolor(1, 1, 1, 0.1), makecolor(1, 1, 1, 0.1), makecolor(1, 1, 1, 0.1),
                     makecolor(1, 1, 1, 0.1), 0),
    };
    return materials[static_cast<std::size_t>(which)];
}

} // namespace

// The tile looks come first in the finishes, in the same order.
static_assert(static_cast<int>(Finish::Pusher) == static_cast<int>(TileLook::Pusher));

Material topMaterial(int tile) {
    return finish(static_cast<Finish>(tileKind(tile).look));
}

Material tunnelRoofMaterial() {
    return finish(Finish::TunnelRoof);
}

Material sideMaterial() {
    return finish(Finish::Side);
}

Material runnerMaterial() {
    return finish(Finish::Runner);
}

Material shadowMaterial() {
    return finish(Finish::Shadow);
}

void sceneSetup(Drawing& drawing) {
    drawing.setTextColor(SurfaceId::Backbuffer, Rgb{255, 0, 0});
}

void sceneStart(Drawing& drawing, const Rect& runnerCell, int bgimg, const DisplayMode& mode) {
    drawing.copy(SurfaceId::Texture0, 0, 0, SurfaceId::Tiles, runnerCell, false);
    drawing.clearDepth();
    // The backgrounds are made at the screen's size, so the whole picture is the screen.
    const Rect whole{0, 0, mode.screenw, mode.screenh};
    if (bgimg == 1) {
        drawing.copy(SurfaceId::Backbuffer, 0, 0, SurfaceId::Background1, whole, false);
    } else if (bgimg == 2) {
        drawing.copy(SurfaceId::Backbuffer, 0, 0, SurfaceId::Background2, whole, false);
    } else {
        // No picture: black, or the last screen shows through and the moving tiles smear.
        drawing.fill(SurfaceId::Backbuffer, whole, Black);
    }
    drawing.beginScene();
}

namespace {

// The rows of tiles the scene shows, first to last (0-based).
struct RowSpan {
    std::int64_t first;
    std::int64_t last;
};

// The boxes under every tile's top, a stack of them under a block.
void drawBoxes(Drawing& drawing, const LevelRecord& level, float zpos, RowSpan rows) {
    drawing.setTexture(SideTexture);
    drawing.setMaterial(sideMaterial());
    for (std::int64_t r = rows.first; r <= rows.last; ++r) {
        const float z = rowDepth(r, zpos);
        for (int k = 1; k <= Lanes; ++k) {
            const TileKind& tile = tileKind(tileAt(level.lines[static_cast<std::size_t>(k)], r));
            for (int m = 0; m <= tile.stack; ++m) {
                drawing.setWorld(
                    WorldTransform{tile.tilt, Vec3{laneX(k), static_cast<float>(m), z}});
                if (tile.drawn) {
                    drawing.draw(Mesh::SideFaces);
                }
            }
        }
    }
}

// Every tile's top, and a tunnel's roof over it.
void drawTops(Drawing& drawing, const LevelRecord& level, float zpos, RowSpan rows) {
    for (std::int64_t r = rows.first; r <= rows.last; ++r) {
        const float z = rowDepth(r, zpos);
        for (int k = 1; k <= Lanes; ++k) {
            const int tile = tileAt(level.lines[static_cast<std::size_t>(k)], r);
            const TileKind& kind = tileKind(tile);
            if (kind.drawn) {
                drawing.setMaterial(topMaterial(tile));
            }
            drawing.setTexture(TopTexture);
            WorldTransform world{kind.tilt, Vec3{laneX(k), static_cast<float>(kind.stack), z}};
            drawing.setWorld(world);
            if (kind.drawn) {
                drawing.draw(Mesh::TopFace);
            }
            if (kind.tunnel) {
                drawing.setMaterial(tunnelRoofMaterial());
                world.translation.y = 1;
                drawing.setWorld(world);
                drawing.draw(Mesh::TopFace);
            }
        }
    }
}

void drawRunner(Drawing& drawing, const LevelRecord& level, const RunnerState& runner) {
    drawing.setTexture(RunnerTexture);
    drawing.setMaterial(runnerMaterial());
    drawing.setWorld(WorldTransform{0, Vec3{runner.xpos, runner.ypos, 3.5f}});
    drawing.draw(Mesh::Billboard);

    // Inside a tunnel the shadow lies on the tunnel floor, not on its roof.
    float sy = single(static_cast<double>(bhoehe(level, runner)) + 0.1);
    if (inTunnel(level, runner)) {
        sy = 0.1f;
    }
    drawing.setTexture(ShadowTexture);
    drawing.setMaterial(shadowMaterial());
    drawing.setWorld(WorldTransform{0, Vec3{runner.xpos, sy, 2.5f}});
    if (!runner.crashed) {
        drawing.draw(Mesh::TopFace);
    }
}

} // namespace

void drawTrack(Drawing& drawing, const LevelRecord& level, const RunnerState& runner,
               const RunSettings& settings) {
    const float zpos = runner.zpos;
    const std::int64_t first = tileRow(zpos) - 3;
    // Wide arithmetic so that no view depth can overflow, and no row past the longest lane:
    // such rows hold nothing to draw.
    std::size_t longest = 0;
    for (int k = 1; k <= Lanes; ++k) {
        longest = std::max(longest, level.lines[static_cast<std::size_t>(k)].size());
    }
    const RowSpan rows{first, std::min<std::int64_t>(first + settings.viewdepth,
                                                     static_cast<std::int64_t>(longest) - 1)};
    if (settings.showboxes) {
        drawBoxes(drawing, level, zpos, rows);
    }
    drawTops(drawing, level, zpos, rows);
    drawRunner(drawing, level, runner);
    drawing.setTexture(-1);
    drawing.endScene();
}

} // namespace tarvel
