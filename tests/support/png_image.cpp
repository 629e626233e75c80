/*
 * Writes and reads a narrow kind of PNG: 8-bit RGB, unfiltered rows, no interlacing. encodePng
 * builds the signature and then IHDR, IDAT and IEND chunks, each with its length and a zlib CRC
 * over type and data. decodePng walks the chunks, checks each CRC, joins the data of every IDAT
 * and hands it to unpackRows, which inflates it into exactly the rows the header's size needs.
 * Unknown critical chunks and any other kind of picture are refused with a PngError naming why,
 * and readPng puts the file's path in front of the reason.
 */
#include "support/png_image.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel::testing {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kBitDepth = 8;
constexpr std::uint8_t kColourTypeRgb = 2;
constexpr std::size_t kHeaderLength = 13;
// Larger pictures than any screen are taken for damage rather than allocated.
constexpr std::uint32_t kLargestSide = 16384;

// Writes the value big-endian, as PNG stores every length and size: 13 becomes the bytes 0, 0, 0,
// 13.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

std::uint32_t getU32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// The CRC covers the chunk's type and data.
std::uint32_t chunkCrc(const std::uint8_t* typeAndData, std::size_t size) {
    // zlib's crc32 is the CRC that PNG uses; starting from 0 gives the CRC of these bytes alone.
    return static_cast<std::uint32_t>(crc32(0, typeAndData, static_cast<uInt>(size)));
}

void putChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& data) {
    putU32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC starts at the type, after the length, so start marks where the type goes.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    putU32(out, chunkCrc(&out[start], out.size() - start));
}

// For example, a row 5 pixels wide takes 1 + 15 = 16 bytes.
std::size_t rowBytes(int w) {
    return 1 + static_cast<std::size_t>(w) * 3; // the filter type, then the pixels
}

[[noreturn]] void refuse(const std::string& why) {
    throw PngError(why);
}

struct Header {
    int w = 0;
    int h = 0;
};

// d points at the chunk's data. The 13 bytes are width and height, then bit depth, colour type,
// compression, filter and interlace at one byte each.
Header readHeader(const std::uint8_t* d, std::uint32_t length) {
    if (length != kHeaderLength) {
        refuse("IHDR of " + std::to_string(length) + " bytes");
    }
    const std::uint32_t w = getU32(d);
    const std::uint32_t h = getU32(d + 4);
    if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide) {
        refuse("picture size " + std::to_string(w) + " x " + std::to_string(h));
    }
    if (d[8] != kBitDepth || d[9] != kColourTypeRgb) {
        refuse("bit depth " + std::to_string(d[8]) + " and colour type " + std::to_string(d[9]) +
               ": only 8-bit RGB (colour type 2) is read");
    }
    if (d[10] != 0 || d[11] != 0) {
        refuse("unknown compression or filter method");
    }
    if (d[12] != 0) {
        refuse("interlaced pictures are not read");
    }
    return Header{static_cast<int>(w), static_cast<int>(h)};
}

RgbImage unpackRows(const Header& header, const std::vector<std::uint8_t>& compressed) {
    const std::size_t row = rowBytes(header.w);
    // raw is sized to exactly what the header's size needs, so uncompress cannot write past it.
    // More data than that gives Z_BUF_ERROR, and less shows as a smaller size.
    std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(header.h));
    uLongf size = static_cast<uLongf>(raw.size());
    const int result =
        uncompress(raw.data(), &size, compressed.data(), static_cast<uLong>(compressed.size()));
    if (result == Z_BUF_ERROR) {
        refuse("more image data than the picture's size");
    }
    if (result != Z_OK) {
        refuse("image data that does not inflate (zlib error " + std::to_string(result) + ")");
    }
    if (size != raw.size()) {
        refuse("image data of " + std::to_string(size) + " bytes, " + std::to_string(raw.size()) +
               " expected");
    }
    RgbImage image(header.w, header.h);
    for (int y = 0; y < header.h; ++y) {
        const std::uint8_t* line = &raw[row * static_cast<std::size_t>(y)];
        // Only filter type 0 is read, the one encodePng writes, so each row after its first byte
        // holds the pixels as they are.
        if (line[0] != 0) {
            refuse("row " + std::to_string(y) + " uses filter type " + std::to_string(line[0]) +
                   ": only unfiltered rows (0) are read");
        }
        std::copy(line + 1, line + row, image.at(0, y));
    }
    return image;
}

} // namespace

RgbImage::RgbImage(int width, int height)
    : w(width), h(height), rgb(static_cast<std::size_t>(width) * height * 3) {}

// Every fourth byte of rgba is dropped. If rgba holds fewer than width * height pixels, the loop
// stops early and the remaining pixels stay zero.
RgbImage RgbImage::fromRgba(int width, int height, const std::vector<std::uint8_t>& rgba) {
    RgbImage image(width, height);
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < pixels && i * 4 + 2 < rgba.size(); ++i) {
        std::copy_n(&rgba[i * 4], 3, &image.rgb[i * 3]);
    }
    return image;
}

std::vector<std::uint8_t> encodePng(const RgbImage& image) {
    std::vector<std::uint8_t> header;
    putU32(header, static_cast<std::uint32_t>(image.w));
    putU32(header, static_cast<std::uint32_t>(image.h));
    // Bit depth and colour type come first, then compression, filter and interlace, all 0: the
    // same 13 bytes readHeader accepts.
    header.insert(header.end(), {kBitDepth, kColourTypeRgb, 0, 0, 0});

    const std::size_t row = rowBytes(image.w);
    std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(image.h));
    for (int y = 0; y < image.h; ++y) {
        std::uint8_t* line = &raw[row * static_cast<std::size_t>(y)];
        line[0] = 0; // filter type none
        std::copy_n(image.at(0, y), row - 1, line + 1);
    }
    // compressBound leaves room for the worst case, and size is then cut down to what compress2
    // wrote.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> compressed(size);
    if (compress2(compressed.data(), &size, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        refuse("the image data cannot be compressed");
    }
    compressed.resize(size);

    std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", compressed);
    putChunk(out, "IEND", {});
    return out;
}

RgbImage decodePng(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        refuse("not a PNG file");
    }
    std::optional<Header> header;
    std::vector<std::uint8_t> compressed;
    std::size_t at = kSignature.size();
    for (;;) {
        // Each chunk needs 12 bytes besides its data: length, type and CRC. Subtracting `at` from
        // the size cannot wrap, since `at` never passes the size.
        if (bytes.size() - at < 12) {
            refuse("the file ends before its IEND chunk");
        }
        const std::uint32_t length = getU32(&bytes[at]);
        if (length > bytes.size() - at - 12) {
            refuse("a chunk runs past the end of the file");
        }
        const std::uint8_t* type = &bytes[at + 4];
        const std::uint8_t* data = type + 4;
        const std::string name(type, type + 4);
        // The CRC is read right after the data, which the length check above keeps inside the
        // file.
        if (chunkCrc(type, 4 + std::size_t{length}) != getU32(data + length)) {
            refuse("chunk " + name + " has a wrong CRC");
        }
        at += 12 + std::size_t{length};
        // IHDR must come first, so the header is set whenever IDAT or IEND is reached, and the
        // dereference after the loop has a value.
        if (!header && name != "IHDR") {
            refuse("the first chunk is " + name + ", not IHDR");
        }
        if (name == "IHDR") {
            if (header) {
                refuse("a second IHDR");
            }
            header = readHeader(data, length);
        } else if (name == "IDAT") {
            compressed.insert(compressed.end(), data, data + length);
        } else if (name == "IEND") {
            // Chunks after IEND are never looked at.
            break;
        } else if ((type[0] & 0x20) == 0) {
            // A critical chunk changes what the pixels mean; ancillary ones may be skipped.
            refuse("chunk " + name + " is not read");
        }
    }
    return unpackRows(*header, compressed);
}

void writePng(const std::filesystem::path& path, const RgbImage& image) {
    const std::vector<std::uint8_t> bytes = encodePng(image);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        refuse(path.string() + ": cannot be written");
    }
}

RgbImage readPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        refuse(path.string() + ": cannot be opened");
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    // A decoding failure is thrown again with the path in front of its reason.
    try {
        return decodePng(bytes);
    } catch (const PngError& e) {
        refuse(path.string() + ": " + e.what());
    }
}

} // namespace tarvel::testing
