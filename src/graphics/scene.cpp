#include "graphics/scene.h"

#include "common/numeric.h"
#include "graphics/drawing.h"
#include "levels/track.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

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

// The tile byte of row r (0-based) of a lane, or NoTile where the lane has none.
int tileAt(const std::string& lane, std::int64_t row) {
    if (row < 0 || static_cast<std::uint64_t>(row) >= lane.size()) {
        return NoTile;
    }
    return static_cast<unsigned char>(lane[static_cast<std::size_t>(row)]);
}

bool isEmpty(int tile) {
    return tile == '.' || tile == ' ' || tile == NoTile;
}

// Digits stand at their height; every other tile reads as 0.
int tileHeight(int tile) {
    if (tile == NoTile) {
        return 0;
    }
    const char ch = static_cast<char>(tile);
    return roundToInt16(readNumber(std::string_view(&ch, 1)));
}

float tileAngle(int tile) {
    if (tile == '>') {
        return 0.5f;
    }
    if (tile == '<') {
        return -0.5f;
    }
    return 0.0f;
}

// Scene depth of a tile row's front edge: the track moves towards the fixed camera.
float rowDepth(std::int64_t row, float zpos) {
    return single(2.0 * static_cast<double>(row) - static_cast<double>(zpos) / 5.0);
}

float laneX(int lane) {
    return static_cast<float>(2 * lane - 8);
}

} // namespace

Material topMaterial(int tile) {
    static const Material block = plainMaterial(makecolor(1, 0, 1, 1), makecolor(0.1, 0.1, 0.1, 1),
                                                makecolor(0.5, 0.5, 0.5, 0.5), 0);
    static const Material tunnelFloor = plainMaterial(
        makecolor(0, 2, 2, 1), makecolor(0.1, 0.1, 0.1, 1), makecolor(0.5, 0.5, 0.5, 0.5), 0);
    static const Material brightRed = plainMaterial(makecolor(2, 0, 0, 1), makecolor(0.1, 0, 0, 1),
                                                    makecolor(1, 0.1, 0.1, 0.1), 0);
    static const Material darkRed = plainMaterial(makecolor(1, 0, 0, 1), makecolor(0.1, 0, 0, 1),
                                                  makecolor(1, 0.1, 0.1, 0.1), 1);
    static const Material brightGreen = plainMaterial(
        makecolor(0, 2, 0, 1), makecolor(0, 0.1, 0, 1), makecolor(0.1, 1, 0.1, 0.1), 1);
    static const Material darkGreen = plainMaterial(makecolor(0, 1, 0, 1), makecolor(0, 0.1, 0, 1),
                                                    makecolor(0.1, 1, 0.1, 0.1), 1);
    static const Material darkBlue = plainMaterial(makecolor(0, 0, 1, 1), makecolor(0, 0, 0.1, 1),
                                                   makecolor(0.1, 0.1, 1, 0.1), 1);
    static const Material brightBlue = plainMaterial(makecolor(0, 0, 2, 1), makecolor(0, 0, 0.1, 1),
                                                     makecolor(0.1, 0.1, 1, 0.1), 1);
    static const Material black = plainMaterial(makecolor(0, 0, 0, 1), makecolor(0, 0, 0, 1),
                                                makecolor(0.1, 0.1, 0.1, 0.1), 1);
    static const Material pusher = plainMaterial(makecolor(2, 0, 2, 1), makecolor(0.1, 0.1, 0.1, 1),
                                                 makecolor(0.5, 0.5, 0.5, 0.5), 0);
    static const Material floor = plainMaterial(makecolor(1, 2, 1, 1), makecolor(0.1, 0.1, 0.1, 1),
                                                makecolor(0.5, 0.5, 0.5, 0.5), 0);

    if (tile >= '1' && tile <= '9') {
        return block;
    }
    switch (tile) {
    case 'T':
        return tunnelFloor;
    case 'r':
        return brightRed;
    case 'R':
        return darkRed;
    case 'g':
        return brightGreen;
    case 'G':
        return darkGreen;
    case 'B':
        return darkBlue;
    case 'b':
        return brightBlue;
    case 'O':
        return black;
    case '>':
    case '<':
        return pusher;
    default:
        return floor;
    }
}

Material tunnelRoofMaterial() {
    static const Material roof = plainMaterial(makecolor(1, 0, 1, 1), makecolor(0.1, 0.1, 0.1, 1),
                                               makecolor(0.5, 0.5, 0.5, 0.5), 0);
    return roof;
}

Material sideMaterial() {
    static const Material side = plainMaterial(
        makecolor(0.8, 0.8, 0.8, 1), makecolor(0.1, 0.1, 0.1, 1), makecolor(0.5, 0.5, 0.5, 0.5), 0);
    return side;
}

Material runnerMaterial() {
    static const Material runner = plainMaterial(makecolor(2, 2, 2, 1), makecolor(0, 0, 0.1, 1),
                                                 makecolor(0.1, 0.1, 1, 0.1), 1);
    return runner;
}

Material shadowMaterial() {
    static const Material shadow =
        makematerial(makecolor(1, 1, 1, 0.1), makecolor(1, 1, 1, 0.1), makecolor(1, 1, 1, 0.1),
                     makecolor(1, 1, 1, 0.1), 0);
    return shadow;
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
    const std::int64_t last =
        std::min<std::int64_t>(first + settings.viewdepth, static_cast<std::int64_t>(longest) - 1);

    if (settings.showboxes) {
        drawing.setTexture(SideTexture);
        drawing.setMaterial(sideMaterial());
        for (std::int64_t r = first; r <= last; ++r) {
            const float z = rowDepth(r, zpos);
            for (int k = 1; k <= Lanes; ++k) {
                const int tile = tileAt(level.lines[static_cast<std::size_t>(k)], r);
                const int n = tileHeight(tile);
                const bool empty = isEmpty(tile);
                for (int m = 0; m <= n; ++m) {
                    drawing.setWorld(
                        WorldTransform{tileAngle(tile), Vec3{laneX(k), static_cast<float>(m), z}});
                    if (!empty) {
                        drawing.draw(Mesh::SideFaces);
                    }
                }
            }
        }
    }

    for (std::int64_t r = first; r <= last; ++r) {
        const float z = rowDepth(r, zpos);
        for (int k = 1; k <= Lanes; ++k) {
            const int tile = tileAt(level.lines[static_cast<std::size_t>(k)], r);
            const bool empty = isEmpty(tile);
            if (!empty) {
                drawing.setMaterial(topMaterial(tile));
            }
            drawing.setTexture(TopTexture);
            WorldTransform world{tileAngle(tile),
                                 Vec3{laneX(k), static_cast<float>(tileHeight(tile)), z}};
            drawing.setWorld(world);
            if (!empty) {
                drawing.draw(Mesh::TopFace);
            }
            if (tile == 'T') {
                drawing.setMaterial(tunnelRoofMaterial());
                world.translation.y = 1;
                drawing.setWorld(world);
                drawing.draw(Mesh::TopFace);
            }
        }
    }

    drawing.setTexture(RunnerTexture);
    drawing.setMaterial(runnerMaterial());
    drawing.setWorld(WorldTransform{0, Vec3{runner.xpos, runner.ypos, 3.5f}});
    drawing.draw(Mesh::Billboard);

    // Inside a tunnel the shadow lies on the tunnel floor, not on its roof.
    float sy = single(static_cast<double>(bhoehe(level, runner)) + 0.1);
    if (runner.ypos == 0 && aktchar(level, runner) == 'T') {
        sy = 0.1f;
    }
    drawing.setTexture(ShadowTexture);
    drawing.setMaterial(shadowMaterial());
    drawing.setWorld(WorldTransform{0, Vec3{runner.xpos, sy, 2.5f}});
    if (!runner.crashed) {
        drawing.draw(Mesh::TopFace);
    }

    drawing.setTexture(-1);
    drawing.endScene();
}

} // namespace tarvel
