#pragma once
// Pictures as PNG files that any viewer opens: 8-bit RGB, no interlace, every row stored
// unfiltered. The reader takes exactly what the writer writes (ancillary chunks are skipped)
// and refuses anything else with a message that says why.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace tarvel::testing {

struct RgbImage {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> rgb; // rows from the top, 3 bytes (r, g, b) per pixel

    RgbImage() = default;
    RgbImage(int width, int height);
    // From rows of 4 bytes (r, g, b, a) per pixel, as the display reads them back.
    static RgbImage fromRgba(int width, int height, const std::vector<std::uint8_t>& rgba);

    std::uint8_t* at(int x, int y) { return &rgb[(static_cast<std::size_t>(y) * w + x) * 3]; }
    const std::uint8_t* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
    }
};

// What a file that cannot be read or written is: the message names the file and the reason.
class PngError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The bytes of a PNG file of the image.
std::vector<std::uint8_t> encodePng(const RgbImage& image);
// The image of a PNG file's bytes; throws PngError for anything encodePng does not make.
RgbImage decodePng(const std::vector<std::uint8_t>& bytes);

void writePng(const std::filesystem::path& path, const RgbImage& image);
RgbImage readPng(const std::filesystem::path& path);

} // namespace tarvel::testing
