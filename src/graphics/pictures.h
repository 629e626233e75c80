#pragma once
// The game's pictures: which image file becomes which surface at which size, and which cell
// of the tile sheet becomes which texture of the run scene. To add or replace a picture,
// change the rows here (and the image in assets/).

#include "common/display_mode.h"
#include "common/geometry.h"
#include "common/language.h"
#include "graphics/drawing.h"
#include "levels/tile.h"

#include <array>
#include <string_view>

namespace tarvel {

struct Picture {
    SurfaceId surface;
    std::string_view file; // an embedded image (BMP)
    // The surface's size; 0 by 0 follows the display mode (the image is scaled to it).
    int w;
    int h;
    bool keyed; // magenta is transparent
    // The picture with English words (tools/make_images.py draws both); empty for a picture
    // without words.
    std::string_view englishFile = {};
};

inline constexpr std::array<Picture, 7> kPictures{{
    {SurfaceId::Tiles, "TILES.bmp", 640, 480, true},
    {SurfaceId::Select, "SELECT.bmp", 640, 530, true, "SELECT_EN.bmp"},
    {SurfaceId::Start, "START.bmp", 640, 680, false, "START_EN.bmp"},
    {SurfaceId::Options, "OPTIONS.bmp", 640, 480, false, "OPTIONS_EN.bmp"},
    {SurfaceId::Info, "INFO.bmp", 640, 480, false, "INFO_EN.bmp"},
    {SurfaceId::Background1, "BACK1.bmp", 0, 0, false},
    {SurfaceId::Background2, "BACK2.bmp", 0, 0, false},
}};

// The scene's textures 0 to 4, each this many pixels square, transparent until drawn on.
inline constexpr int kTextureCount = 5;
inline constexpr int kTextureSize = 64;

// A texture cut from the tile sheet when the pictures are loaded.
struct TextureCell {
    int texture;
    Rect cell; // on the Tiles surface
};

// The four tile faces of the sheet's second row. Texture 0 (the runner's frame) is drawn by
// the run itself.
inline constexpr std::array<TextureCell, 4> kTextureCells{{
    {1, {0, 64, 64, 128}},
    {2, {64, 64, 128, 128}},
    {3, {128, 64, 192, 128}},
    {4, {192, 64, 256, 128}},
}};

// The colour aid's marks as pictures (keyed, white strokes outlined in black), drawn as the
// scene draws them from above, the lane's front at the bottom; the sheet's second row after
// the pointer.
struct MarkCell {
    ColourMark mark;
    Rect cell; // on the Tiles surface
};
inline constexpr std::array<MarkCell, 4> kMarkCells{{
    {ColourMark::Deadly, {320, 64, 384, 128}},
    {ColourMark::Boost, {384, 64, 448, 128}},
    {ColourMark::Brake, {448, 64, 512, 128}},
    {ColourMark::Slippery, {512, 64, 576, 128}},
}};

// The floor swatches of the info picture (virtual units, kInfoSwatchSize square, the same
// place in both languages), which carry the marks when the colour aid is on.
struct InfoSwatch {
    ColourMark mark;
    int x;
    int y;
};
inline constexpr int kInfoSwatchSize = 22;
inline constexpr std::array<InfoSwatch, 4> kInfoSwatches{{
    {ColourMark::Boost, 28, 156},
    {ColourMark::Brake, 368, 156},
    {ColourMark::Slippery, 28, 186},
    {ColourMark::Deadly, 368, 186},
}};

// The sheet's cell of a mark; an empty rectangle for none.
constexpr Rect markCell(ColourMark mark) {
    for (const MarkCell& cell : kMarkCells) {
        if (cell.mark == mark) {
            return cell.cell;
        }
    }
    return {};
}

struct PictureSize {
    int w = 0;
    int h = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The size of the picture's surface in the given mode.
PictureSize pictureSize(const Picture& picture, const DisplayMode& mode);

// The image file of the picture in the given language.
std::string_view pictureFile(const Picture& picture, Language language);

} // namespace tarvel
