/*
 * Checks the picture table and the tile sheet's cell tables against each other and against the
 * embedded bitmap files. pictureOf finds a surface's entry in kPictures. bmpSize and bmpPixel read
 * width, height and palette colours straight from a resource's BMP bytes. The tests use them to
 * confirm picture sizes per display mode, one entry per surface, English pictures matching the
 * German ones in size, and the colour aid's marks and info swatches pixel by pixel.
 */
#include "graphics/pictures.h"

#include "platform/resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace tarvel {
namespace {

// Searches kPictures in order and returns the first entry for the surface, so a missing surface
// throws and fails the test that asked for it.
const Picture& pictureOf(SurfaceId surface) {
    for (const Picture& picture : kPictures) {
        if (picture.surface == surface) {
            return picture;
        }
    }
    throw std::out_of_range("no picture for the surface");
}

TEST(Pictures, BackgroundsFollowTheModeAndTheSheetsKeepTheirSize) {
    struct Case {
        SurfaceId surface;
        DisplayMode mode;
        PictureSize expected;
    };
    // Backgrounds take the display mode's width and height, while the sheets keep their own size
    // whatever the mode; for example, Tiles stays 640 by 480 under a 1024 by 768 mode.
    const Case cases[] = {
        {SurfaceId::Background1, {1024, 768, 32}, {1024, 768}},
        {SurfaceId::Background2, {640, 480, 16}, {640, 480}},
        {SurfaceId::Tiles, {1024, 768, 32}, {640, 480}},
        {SurfaceId::Select, {800, 600, 32}, {640, 530}},
        {SurfaceId::Start, {800, 600, 32}, {640, 680}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.surface));
        EXPECT_EQ(pictureSize(pictureOf(c.surface), c.mode), c.expected);
    }
}

TEST(Pictures, EachSurfaceHasOnePictureAndEachCellLiesOnTheTileSheet) {
    std::set<SurfaceId> surfaces;
    for (const Picture& picture : kPictures) {
        // insert's second member is false for a surface already in the set, so a duplicate entry
        // fails and names its file.
        EXPECT_TRUE(surfaces.insert(picture.surface).second) << picture.file;
    }
    const Picture& sheet = pictureOf(SurfaceId::Tiles);
    std::set<int> textures;
    // Each texture index may appear once and must lie in 0 to kTextureCount - 1. Its cell must be
    // exactly kTextureSize square and lie wholly inside the sheet's w by h.
    for (const TextureCell& cell : kTextureCells) {
        SCOPED_TRACE(cell.texture);
        EXPECT_TRUE(textures.insert(cell.texture).second);
        EXPECT_GE(cell.texture, 0);
        EXPECT_LT(cell.texture, kTextureCount);
        EXPECT_EQ(cell.cell.right - cell.cell.left, kTextureSize);
        EXPECT_EQ(cell.cell.bottom - cell.cell.top, kTextureSize);
        EXPECT_GE(cell.cell.left, 0);
        EXPECT_GE(cell.cell.top, 0);
        EXPECT_LE(cell.cell.right, sheet.w);
        EXPECT_LE(cell.cell.bottom, sheet.h);
    }
}

// Width and height from an embedded BMP's header; 0 by 0 when it is not there.
PictureSize bmpSize(std::string_view file) {
    const auto bytes = resource(file);
    // The height field at offset 22 ends at byte 26, so a shorter or absent resource gives the
    // default 0 by 0 size.
    if (bytes.size() < 26) {
        return {};
    }
    std::int32_t w = 0;
    std::int32_t h = 0;
    // Offsets 18 and 22 hold the signed width and height of the BMP info header; memcpy reads them
    // from any byte position.
    std::memcpy(&w, bytes.data() + 18, sizeof w);
    std::memcpy(&h, bytes.data() + 22, sizeof h);
    // A negative height marks a top-down bitmap, so only its magnitude is the size.
    return {w, h < 0 ? -h : h};
}

TEST(Pictures, TheEnglishSetIsCarriedWithTheSizesOfTheGermanAndChosenByTheLanguage) {
    int english = 0;
    for (const Picture& picture : kPictures) {
        SCOPED_TRACE(std::string(picture.file));
        // German always yields the base file, and English falls back to it when englishFile is
        // empty.
        EXPECT_EQ(pictureFile(picture, Language::German), picture.file);
        if (picture.englishFile.empty()) {
            EXPECT_EQ(pictureFile(picture, Language::English), picture.file);
            continue;
        }
        ++english;
        EXPECT_EQ(pictureFile(picture, Language::English), picture.englishFile);
        // The base file must really be embedded, with a non-zero size, and its English twin must
        // match it in width and height.
        EXPECT_NE(bmpSize(picture.file), PictureSize{});
        EXPECT_EQ(bmpSize(picture.englishFile), bmpSize(picture.file));
    }
    EXPECT_EQ(english, 4); // the start screen, the level selection, options and info
}

// A pixel of an embedded 8-bit palettised BMP (bottom-up rows, padded to 4 bytes).
Rgb bmpPixel(std::string_view file, int x, int y) {
    const auto bytes = resource(file);
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, sizeof v);
        return v;
    };
    const PictureSize size = bmpSize(file);
    // The palette follows the 14-byte file header and the info header, whose own size is stored at
    // offset 14.
    const std::size_t palette = 14 + u32(14);
    // Rows are padded to whole multiples of 4 bytes; for example, a width of 641 gives a stride of
    // 644.
    const std::size_t stride = (static_cast<std::size_t>(size.w) + 3) / 4 * 4;
    // Rows are stored bottom-up, so screen row y is file row h - 1 - y; with h = 480, y = 0 is
    // file row 479.
    const std::size_t row = static_cast<std::size_t>(size.h - 1 - y);
    // Offset 10 holds where the pixel data begins; the byte read there is the pixel's palette
    // index.
    const std::size_t index = bytes[u32(10) + row * stride + static_cast<std::size_t>(x)];
    const auto* entry = bytes.data() + palette + 4 * index; // blue, green, red, 0
    // Palette entries are stored blue first, so they are reordered into red, green, blue.
    return {static_cast<std::uint8_t>(entry[2]), static_cast<std::uint8_t>(entry[1]),
            static_cast<std::uint8_t>(entry[0])};
}

// The colour aid's marks lie on the tile sheet, one cell each, keyed around white strokes; the
// info picture's swatches, where the marks go, show the floor each mark means, in both
// languages.
TEST(Pictures, TheColourAidsMarksAndTheInfoSwatchesTheyCover) {
    const Picture& sheet = pictureOf(SurfaceId::Tiles);
    std::set<ColourMark> marks;
    for (const MarkCell& cell : kMarkCells) {
        SCOPED_TRACE(static_cast<int>(cell.mark));
        // Each mark may appear once and must not be None, and markCell must return exactly its
        // table cell.
        EXPECT_TRUE(marks.insert(cell.mark).second);
        EXPECT_NE(cell.mark, ColourMark::None);
        EXPECT_EQ(markCell(cell.mark), cell.cell);
        EXPECT_LE(cell.cell.right, sheet.w);
        EXPECT_LE(cell.cell.bottom, sheet.h);
        // A mark's cell must differ from every texture's cell and from the pointer's cell.
        for (const TextureCell& texture : kTextureCells) {
            EXPECT_NE(texture.cell, cell.cell);
        }
        EXPECT_NE(cell.cell, (Rect{256, 64, 320, 128})); // the pointer
        int white = 0;
        int keyed = 0;
        // Counts near-white pixels, with every channel above 200, and magenta key pixels over the
        // whole cell.
        for (int y = cell.cell.top; y < cell.cell.bottom; ++y) {
            for (int x = cell.cell.left; x < cell.cell.right; ++x) {
                const Rgb p = bmpPixel(sheet.file, x, y);
                white += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
                keyed += p == Rgb{255, 0, 255} ? 1 : 0;
            }
        }
        EXPECT_GT(white, 300);
        EXPECT_GT(keyed, 1500);
    }
    EXPECT_EQ(markCell(ColourMark::None), Rect{});

    // Near-black means Slippery; a channel above twice both others means Deadly for red, Boost for
    // green and Brake for blue. For example, (200, 50, 60) gives Deadly; anything else gives None.
    const auto hue = [](Rgb p) {
        if (p.r < 40 && p.g < 40 && p.b < 40) {
            return ColourMark::Slippery;
        }
        if (p.r > 2 * p.g && p.r > 2 * p.b) {
            return ColourMark::Deadly;
        }
        if (p.g > 2 * p.r && p.g > 2 * p.b) {
            return ColourMark::Boost;
        }
        if (p.b > 2 * p.r && p.b > 2 * p.g) {
            return ColourMark::Brake;
        }
        return ColourMark::None;
    };
    const Picture& info = pictureOf(SurfaceId::Info);
    // Both language versions are sampled, so each must show the same floor colour at every swatch
    // place.
    for (const std::string_view file : {info.file, info.englishFile}) {
        for (const InfoSwatch& swatch : kInfoSwatches) {
            SCOPED_TRACE(std::string(file) + " " + std::to_string(swatch.x) + "," +
                         std::to_string(swatch.y));
            // The middle and the corners just inside the swatch.
            const int last = kInfoSwatchSize - 3;
            // With a swatch size of 20, the samples fall at 10,10 and at 2 and 17 on each axis,
            // two pixels in from each edge.
            for (const auto& [dx, dy] : {std::pair{kInfoSwatchSize / 2, kInfoSwatchSize / 2},
                                         {2, 2},
                                         {last, 2},
                                         {2, last},
                                         {last, last}}) {
                EXPECT_EQ(hue(bmpPixel(file, swatch.x + dx, swatch.y + dy)), swatch.mark)
                    << dx << "," << dy;
            }
        }
    }
}

} // namespace
} // namespace tarvel
