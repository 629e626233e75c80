#include "graphics/scene.h"

#include "common/numeric.h"
#include "graphics/drawing.h"
#include "levels/track.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace tarvel {

namespace {

// Texture slots of the scene.
constexpr int kRunnerTexture = 0;
constexpr int kGhostTexture = 1;
constexpr int kSideTexture = 2;
constexpr int kTopTexture = 3;
constexpr int kShadowTexture = 4;

// Scene depth of a tile row's front edge: the track moves towards the fixed camera.
float rowDepth(std::int64_t row, float zpos) {
    return single(2.0 * static_cast<double>(row) - static_cast<double>(zpos) / 5.0);
}

float laneX(int lane) {
    return static_cast<float>(2 * lane - 8);
}

using Rgba = std::array<double, 4>;

struct Finish {
    Rgba ambient;
    Rgba emissive;
    Rgba diffuse;
    double power;
    Rgba specular = {0, 0, 0, 0};
};

// The finishes that are not tiles' tops come after those of the tile looks.
constexpr std::size_t kTunnelRoof = kTileLooks;
constexpr std::size_t kSide = kTileLooks + 1;
constexpr std::size_t kRunner = kTileLooks + 2;
constexpr std::size_t kShadow = kTileLooks + 3;
constexpr std::size_t kGhost = kTileLooks + 4;
constexpr std::size_t kMark = kTileLooks + 5;
constexpr std::size_t kFinishes = kTileLooks + 6;

// How much of a ghost's colour covers what lies behind it.
constexpr double kGhostOpacity = 0.45;

constexpr Rgba kGreyEmissive = {0.1, 0.1, 0.1, 1};
constexpr Rgba kGreyDiffuse = {0.5, 0.5, 0.5, 0.5};

// Tile tops in the order of TileLook, then the tunnel roof, the boxes' sides, the runner, its
// shadow, the ghost (a pale blue) and the colour aid's marks (a light grey, bright on every
// marked floor, the black one included).
constexpr std::array<Finish, kFinishes> kFinishTable = {{
    {{1, 2, 1, 1}, kGreyEmissive, kGreyDiffuse, 0},                      // floor
    {{1, 0, 1, 1}, kGreyEmissive, kGreyDiffuse, 0},                      // block
    {{0, 2, 2, 1}, kGreyEmissive, kGreyDiffuse, 0},                      // tunnel floor
    {{2, 0, 0, 1}, {0.1, 0, 0, 1}, {1, 0.1, 0.1, 0.1}, 0},               // bright red
    {{1, 0, 0, 1}, {0.1, 0, 0, 1}, {1, 0.1, 0.1, 0.1}, 1},               // dark red
    {{0, 2, 0, 1}, {0, 0.1, 0, 1}, {0.1, 1, 0.1, 0.1}, 1},               // bright green
    {{0, 1, 0, 1}, {0, 0.1, 0, 1}, {0.1, 1, 0.1, 0.1}, 1},               // dark green
    {{0, 0, 2, 1}, {0, 0, 0.1, 1}, {0.1, 0.1, 1, 0.1}, 1},               // bright blue
    {{0, 0, 1, 1}, {0, 0, 0.1, 1}, {0.1, 0.1, 1, 0.1}, 1},               // dark blue
    {{0, 0, 0, 1}, {0, 0, 0, 1}, {0.1, 0.1, 0.1, 0.1}, 1},               // black
    {{2, 0, 2, 1}, kGreyEmissive, kGreyDiffuse, 0},                      // pusher
    {{1, 0, 1, 1}, kGreyEmissive, kGreyDiffuse, 0},                      // tunnel roof
    {{0.8, 0.8, 0.8, 1}, kGreyEmissive, kGreyDiffuse, 0},                // sides
    {{2, 2, 2, 1}, {0, 0, 0.1, 1}, {0.1, 0.1, 1, 0.1}, 1},               // runner
    {{1, 1, 1, 0.1}, {1, 1, 1, 0.1}, {1, 1, 1, 0.1}, 0, {1, 1, 1, 0.1}}, // shadow
    {{0.8, 1.4, 2, 1}, {0.1, 0.2, 0.3, 1}, {0.1, 0.1, 1, 0.1}, 0},       // ghost
    {{1.6, 1.6, 1.6, 1}, {0.1, 0.1, 0.1, 1}, kGreyDiffuse, 0},           // marks
}};

Color colorOf(const Rgba& c) {
    return makecolor(c[0], c[1], c[2], c[3]);
}

const Material& finish(std::size_t which) {
    static const std::array<Material, kFinishes> materials = [] {
        std::array<Material, kFinishes> built{};
        for (std::size_t i = 0; i < kFinishes; ++i) {
            const Finish& f = kFinishTable[i];
            built[i] = makematerial(colorOf(f.ambient), colorOf(f.diffuse), colorOf(f.emissive),
                                    colorOf(f.specular), f.power);
        }
        built[kGhost].opacity = static_cast<float>(kGhostOpacity);
        return built;
    }();
    return materials[which];
}

} // namespace

Material topMaterial(int tile) {
    return finish(static_cast<std::size_t>(tileKind(tile).look));
}

Material tunnelRoofMaterial() {
    return finish(kTunnelRoof);
}

Material sideMaterial() {
    return finish(kSide);
}

Material runnerMaterial() {
    return finish(kRunner);
}

Material shadowMaterial() {
    return finish(kShadow);
}

Material ghostMaterial() {
    return finish(kGhost);
}

Material markMaterial() {
    return finish(kMark);
}

std::optional<Mesh> markMesh(int tile) {
    switch (colourMark(tile)) {
    case ColourMark::Deadly:
        return Mesh::MarkCross;
    case ColourMark::Boost:
        return Mesh::MarkChevron;
    case ColourMark::Brake:
        return Mesh::MarkBar;
    case ColourMark::Slippery:
        return Mesh::MarkSlash;
    case ColourMark::None:
        break;
    }
    return std::nullopt;
}

void sceneSetup(Drawing& drawing) {
    drawing.setTextColor(SurfaceId::Backbuffer, kRunTextColor);
}

void sceneStart(Drawing& drawing, const Rect& runnerCell, int bgimg, const DisplayMode& mode,
                const GhostFigure* ghost) {
    drawing.copy(SurfaceId::Texture0, 0, 0, SurfaceId::Tiles, runnerCell, false);
    if (ghost != nullptr) {
        drawing.copy(textureSurface(kGhostTexture), 0, 0, SurfaceId::Tiles, ghost->cell, false);
    }
    drawing.clearDepth();
    // The backgrounds are made at the screen's size, so the whole picture is the screen.
    const Rect whole{0, 0, mode.screenw, mode.screenh};
    if (bgimg == 1) {
        drawing.copy(SurfaceId::Backbuffer, 0, 0, SurfaceId::Background1, whole, false);
    } else if (bgimg == 2) {
        drawing.copy(SurfaceId::Backbuffer, 0, 0, SurfaceId::Background2, whole, false);
    } else {
        // No picture: black, or the last screen shows through and the moving tiles smear.
        drawing.fill(SurfaceId::Backbuffer, whole, kBlack);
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
    drawing.setTexture(kSideTexture);
    drawing.setMaterial(sideMaterial());
    for (std::int64_t r = rows.first; r <= rows.last; ++r) {
        const float z = rowDepth(r, zpos);
        for (int k = kFirstTrackLane; k <= kLastTrackLane; ++k) {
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

// Every tile's top, its colour aid's mark on it when the aid is on, and a tunnel's roof over
// it.
void drawTops(Drawing& drawing, const LevelRecord& level, float zpos, RowSpan rows,
              bool colourAid) {
    for (std::int64_t r = rows.first; r <= rows.last; ++r) {
        const float z = rowDepth(r, zpos);
        for (int k = kFirstTrackLane; k <= kLastTrackLane; ++k) {
            const int tile = tileAt(level.lines[static_cast<std::size_t>(k)], r);
            const TileKind& kind = tileKind(tile);
            if (kind.drawn) {
                drawing.setMaterial(topMaterial(tile));
            }
            drawing.setTexture(kTopTexture);
            WorldTransform world{kind.tilt, Vec3{laneX(k), static_cast<float>(kind.stack), z}};
            drawing.setWorld(world);
            if (kind.drawn) {
                drawing.draw(Mesh::TopFace);
            }
            if (const std::optional<Mesh> mark = markMesh(tile); colourAid && mark) {
                drawing.setTexture(-1);
                drawing.setMaterial(markMaterial());
                drawing.draw(*mark);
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
    drawing.setTexture(kRunnerTexture);
    drawing.setMaterial(runnerMaterial());
    drawing.setWorld(WorldTransform{0, Vec3{runner.xpos, runner.ypos, 3.5f}});
    drawing.draw(Mesh::Billboard);

    // Inside a tunnel the shadow lies on the tunnel floor, not on its roof.
    float sy = single(static_cast<double>(bhoehe(level, runner)) + 0.1);
    if (inTunnel(level, runner)) {
        sy = 0.1f;
    }
    drawing.setTexture(kShadowTexture);
    drawing.setMaterial(shadowMaterial());
    drawing.setWorld(WorldTransform{0, Vec3{runner.xpos, sy, 2.5f}});
    if (!runner.crashed) {
        drawing.draw(Mesh::TopFace);
    }
}

// The ghost stands where the runner would at its place: the runner is drawn 3.5 ahead of the
// camera, and a track unit is a fifth of a scene unit.
void drawGhost(Drawing& drawing, const RunnerState& runner, const GhostFigure& ghost) {
    const double ahead = (static_cast<double>(ghost.zpos) - runner.zpos) / 5.0;
    drawing.setTexture(kGhostTexture);
    drawing.setMaterial(ghostMaterial());
    drawing.setWorld(WorldTransform{0, Vec3{ghost.xpos, ghost.ypos, single(3.5 + ahead)}});
    drawing.draw(Mesh::Billboard);
}

} // namespace

void drawTrack(Drawing& drawing, const LevelRecord& level, const RunnerState& runner,
               const RunSettings& settings, const GhostFigure* ghost) {
    const float zpos = runner.zpos;
    const std::int64_t first = tileRow(zpos) - 3;
    // Wide arithmetic so that no view depth can overflow, and no row past the longest lane:
    // such rows hold nothing to draw.
    std::size_t longest = 0;
    for (int k = kFirstTrackLane; k <= kLastTrackLane; ++k) {
        longest = std::max(longest, level.lines[static_cast<std::size_t>(k)].size());
    }
    const RowSpan rows{first, std::min<std::int64_t>(first + settings.viewdepth,
                                                     static_cast<std::int64_t>(longest) - 1)};
    if (settings.showboxes) {
        drawBoxes(drawing, level, zpos, rows);
    }
    drawTops(drawing, level, zpos, rows, settings.colourAid);
    drawRunner(drawing, level, runner);
    if (ghost != nullptr) {
        drawGhost(drawing, runner, *ghost);
    }
    drawing.setTexture(-1);
    drawing.endScene();
}

} // namespace tarvel
