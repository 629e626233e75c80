#include "graphics/pictures.h"

#include "platform/resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <stdexcept>

namespace tarvel {
namespace {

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
        EXPECT_TRUE(surfaces.insert(picture.surface).second) << picture.file;
    }
    const Picture& sheet = pictureOf(SurfaceId::Tiles);
    std::set<int> textures;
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
    if (bytes.size() < 26) {
        return {};
    }
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::memcpy(&w, bytes.data() + 18, sizeof w);
    std::memcpy(&h, bytes.data() + 22, sizeof h);
    return {w, h < 0 ? -h : h};
}

TEST(Pictures, TheEnglishSetIsCarriedWithTheSizesOfTheGermanAndChosenByTheLanguage) {
    int english = 0;
    for (const Picture& picture : kPictures) {
        SCOPED_TRACE(std::string(picture.file));
        EXPECT_EQ(pictureFile(picture, Language::German), picture.file);
        if (picture.englishFile.empty()) {
            EXPECT_EQ(pictureFile(picture, Language::English), picture.file);
            continue;
        }
        ++english;
        EXPECT_EQ(pictureFile(picture, Language::English), picture.englishFile);
        EXPECT_NE(bmpSize(picture.file), PictureSize{});
        EXPECT_EQ(bmpSize(picture.englishFile), bmpSize(picture.file));
    }
    EXPECT_EQ(english, 4); // the start screen, the level selection, options and info
}

} // namespace
} // namespace tarvel
