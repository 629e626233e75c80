// The PNG codec of the reference pictures: what it writes reads back exactly, and a file in
// any other form is refused with a reason.

#include "support/png_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace tarvel::testing {
namespace {

// A picture whose every channel of every pixel differs from its neighbours'.
RgbImage pattern(int w, int h) {
    // Byte i gets the low 8 bits of i * 7 + i / 3, so bytes 0, 1, 2 and 3 are 0, 7, 14 and 22.
    RgbImage image(w, h);
    for (std::size_t i = 0; i < image.rgb.size(); ++i) {
        image.rgb[i] = static_cast<std::uint8_t>(i * 7 + i / 3);
    }
    return image;
}

using Bytes = std::vector<std::uint8_t>;

// Big-endian, most significant byte first, as PNG stores lengths and CRCs: 13 becomes 00 00 00 0D.
void putU32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

// The length counts only the data, while the CRC covers the type and the data but not the length,
// which is why the type and data are joined in one buffer before the CRC is taken.
void addChunk(Bytes& out, std::string_view type, const Bytes& data) {
    putU32(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putU32(out,
           static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

struct Form {
    std::uint8_t depth = 8;
    std::uint8_t colourType = 2;
    std::uint8_t interlace = 0;
    std::uint8_t filter = 0;    // the filter type of every row
    std::size_t extraBytes = 0; // after the rows, inside the compressed data
    std::string chunkBefore;    // an empty chunk of this type before IDAT
};

// A 2 x 2 picture in the given form, with correct CRCs.
Bytes png(const Form& f) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putU32(header, 2);
    putU32(header, 2);
    // The 13 bytes of IHDR are width and height, then depth, colour type, compression method 0,
    // filter method 0 and interlace.
    header.insert(header.end(), {f.depth, f.colourType, 0, 0, f.interlace});
    addChunk(out, "IHDR", header);
    if (!f.chunkBefore.empty()) {
        addChunk(out, f.chunkBefore, {});
    }
    Bytes raw;
    // Each row is its filter byte and then 2 pixels of 3 bytes, all equal to 40 * y: row 0 is
    // zeros and row 1 is all 40.
    for (int y = 0; y < 2; ++y) {
        raw.push_back(f.filter);
        raw.insert(raw.end(), 6, static_cast<std::uint8_t>(40 * y));
    }
    // The extra zeros go into the raw data before compression, so the file stays well formed and
    // only the decompressed length is too long.
    raw.insert(raw.end(), f.extraBytes, 0);
    // compressBound gives the worst-case size; compress then lowers size to what it wrote, and the
    // buffer is cut to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes compressed(size);
    compress(compressed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    compressed.resize(size);
    addChunk(out, "IDAT", compressed);
    addChunk(out, "IEND", {});
    return out;
}

// Why the bytes are refused; empty where they are read.
std::string refusal(const Bytes& bytes) {
    try {
        decodePng(bytes);
        return "";
    } catch (const PngError& e) {
        return e.what();
    }
}

TEST(PngImage, WhatIsWrittenReadsBackExactly) {
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{5, 3}, std::pair{641, 7}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const RgbImage image = pattern(w, h);
        const RgbImage back = decodePng(encodePng(image));
        EXPECT_EQ(back.w, w);
        EXPECT_EQ(back.h, h);
        EXPECT_EQ(back.rgb, image.rgb);
    }
}

TEST(PngImage, FilesRoundTripAndAMissingFileIsNamed) {
    // mkdtemp replaces the XXXXXX and creates the folder; it returns null on failure, and the
    // ASSERT then ends the test.
    char folder[] = "/tmp/tarvel-png-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path file = std::filesystem::path(folder) / "frame.png";
    const RgbImage image = pattern(64, 48);
    writePng(file, image);
    EXPECT_EQ(readPng(file).rgb, image.rgb);
    // With the folder gone the same path is missing, and the message of the second read must
    // contain that path.
    std::filesystem::remove_all(folder);
    try {
        readPng(file);
        ADD_FAILURE() << "a missing file was read";
    } catch (const PngError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

TEST(PngImage, OnlyTheWritersFormIsRead) {
    struct Case {
        const char* what;
        void (*change)(Form&); // from the writer's form
        const char* reason;    // part of the message; empty: the file is read
    };
    const Case cases[] = {
        {"the writer's form", [](Form&) {}, ""},
        {"an ancillary chunk", [](Form& f) { f.chunkBefore = "tEXt"; }, ""},
        {"16 bits", [](Form& f) { f.depth = 16; }, "only 8-bit RGB"},
        {"RGBA", [](Form& f) { f.colourType = 6; }, "only 8-bit RGB"},
        {"palette", [](Form& f) { f.colourType = 3; }, "only 8-bit RGB"},
        {"interlaced", [](Form& f) { f.interlace = 1; }, "interlaced"},
        {"sub filter", [](Form& f) { f.filter = 1; }, "filter type 1"},
        {"paeth filter", [](Form& f) { f.filter = 4; }, "filter type 4"},
        {"too much data", [](Form& f) { f.extraBytes = 5; }, "more image data"},
        {"a critical chunk", [](Form& f) { f.chunkBefore = "PLTE"; }, "chunk PLTE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form form;
        // Every case starts from the default Form, which is the writer's form, and changes one
        // field.
        c.change(form);
        const Bytes bytes = png(form);
        if (std::string_view(c.reason).empty()) {
            EXPECT_EQ(refusal(bytes), "");
            // In a 2 x 2 picture the second row starts at byte 2 * 3 = 6, and it should hold 40 if
            // the rows were decoded in order.
            EXPECT_EQ(decodePng(bytes).rgb[6], 40); // the second row
        } else {
            EXPECT_THAT(refusal(bytes), ::testing::HasSubstr(c.reason));
        }
    }
}

TEST(PngImage, DamagedFilesAreRefused) {
    const Bytes good = png({});
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    Bytes badCrc = good;
    // 8 bytes of signature, 4 of length, 4 of type and 13 of data put the first CRC byte at 29;
    // its lowest bit is flipped.
    badCrc[8 + 8 + 13] ^= 1; // the IHDR's CRC
    Bytes badSignature = good;
    badSignature[1] = 'Q';
    Bytes shortData = good;
    // IEND is 12 bytes, 4 of length, 4 of type, no data and 4 of CRC, so only that chunk is
    // removed.
    shortData.resize(good.size() - 12); // no IEND
    Bytes cut = good;
    // The signature and the 25-byte IHDR end at byte 33, and the IDAT's length and type end at
    // byte 41.
    cut.resize(50); // inside the IDAT
    const Case cases[] = {
        {"wrong CRC", badCrc, "wrong CRC"},
        {"not PNG", badSignature, "not a PNG file"},
        {"no IEND", shortData, "ends before its IEND"},
        {"cut inside a chunk", cut, "past the end"},
        {"empty", {}, "not a PNG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(refusal(c.bytes), ::testing::HasSubstr(c.reason));
    }
}

} // namespace
} // namespace tarvel::testing
