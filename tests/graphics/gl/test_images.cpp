/*
 * Builds, in memory, the 8-bit palettised BMP files that the graphics tests load under the game's
 * picture names, each from a function giving the colour of every pixel. makeBmp turns such a
 * function into BMP bytes; the TestImages constructor makes every file once and operator() hands
 * the bytes out by name. Each picture uses a few flat colours on a 64-pixel grid, so a test can
 * predict the exact colour any drawn pixel must have.
 */
#include "graphics/gl/test_images.h"

#include <SDL.h>

#include <stdexcept>

namespace tarvel::testing {

namespace {

// Compares colours component by component, for the palette search in makeBmp.
bool same(Colour a, Colour b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Cuts the sheet into 64-pixel cells. Row 0 is yellow. Row 1 holds orange, grey, white, then green
// with a 32-pixel magenta square (cx and cy 16 to 47), then cells that are white inside a 4-pixel
// magenta border. Rows 2 and 3 are cyan inside that border, and everything below is magenta.
Colour tilesPixel(int x, int y) {
    const int col = x / 64;
    const int row = y / 64;
    const int cx = x % 64;
    const int cy = y % 64;
    const bool border = cx < 4 || cy < 4 || cx >= 60 || cy >= 60;
    switch (row) {
    case 0:
        return kYellow;
    case 1:
        switch (col) {
        case 0:
            return kOrange;
        case 1:
            return kGrey;
        case 2:
            return kWhite;
        case 3:
            return cx >= 16 && cx < 48 && cy >= 16 && cy < 48 ? kMagenta : kGreen;
        default:
            return border ? kMagenta : kWhite;
        }
    case 2:
    case 3:
        return border ? kMagenta : kCyan;
    default:
        return kMagenta;
    }
}

// Blue with a yellow patch in the middle, so that the win's zoom shows.
Colour back1Pixel(int x, int y) {
    return x >= 300 && x < 340 && y >= 220 && y < 260 ? kYellow : kBlue;
}
Colour back2Pixel(int, int) {
    return kNavy;
}
Colour screenPixel(int x, int y) {
    return x == 5 && y == 5 ? kMagenta : kOrange;
}

} // namespace

// Palette indices go to colours in the order the pixels first show them, row by row, so index 0 is
// the colour at (0, 0).
std::vector<unsigned char> makeBmp(int w, int h, Colour (*pixel)(int x, int y)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
    if (s == nullptr) {
        throw std::runtime_error(SDL_GetError());
    }
    std::vector<Colour> palette;
    for (int y = 0; y < h; ++y) {
        // Rows are addressed through pitch, which can be wider than w.
        auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            const Colour c = pixel(x, y);
            std::size_t i = 0;
            while (i < palette.size() && !same(palette[i], c)) {
                ++i;
            }
            if (i == palette.size()) {
                palette.push_back(c);
            }
            row[x] = static_cast<std::uint8_t>(i);
        }
    }
    std::vector<SDL_Color> colours;
    for (const Colour& c : palette) {
        colours.push_back(SDL_Color{c.r, c.g, c.b, 255});
    }
    SDL_SetPaletteColors(s->format->palette, colours.data(), 0, static_cast<int>(colours.size()));
    // There is room for one index byte per pixel plus 4096 bytes for the headers and palette; the
    // vector is then cut back to the stream position, which is the number of bytes SDL wrote.
    std::vector<unsigned char> out(static_cast<std::size_t>(w) * h + 4096);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    SDL_SaveBMP_RW(s, rw, 0);
    out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

TestImages::TestImages() {
    files_["TILES.bmp"] = makeBmp(640, 480, tilesPixel);
    files_["SELECT.bmp"] = makeBmp(640, 530, screenPixel);
    files_["START.bmp"] = makeBmp(640, 680, screenPixel);
    files_["OPTIONS.bmp"] = makeBmp(640, 480, screenPixel);
    files_["INFO.bmp"] = makeBmp(640, 480, screenPixel);
    files_["BACK1.bmp"] = makeBmp(640, 480, back1Pixel);
    files_["BACK2.bmp"] = makeBmp(640, 480, back2Pixel);
}

// A string_view finds its entry without a temporary string because the map's comparator is
// std::less<>; an unknown name yields an empty span. The span points into files_, which only the
// constructor fills, so it stays valid while this object lives.
std::span<const unsigned char> TestImages::operator()(std::string_view name) const {
    const auto it = files_.find(name);
    if (it == files_.end()) {
        return {};
    }
    return it->second;
}

} // namespace tarvel::testing
