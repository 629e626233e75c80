#pragma once
// Small stand-in pictures with known colours, made as 8-bit palettised BMPs like the game's
// own, so that a test knows what every drawn pixel must look like.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::testing {

struct Colour {
    std::uint8_t r, g, b;
};

// Test colours.
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kMagenta{255, 0, 255};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kGreen{0, 200, 0};
constexpr Colour kYellow{255, 255, 0};
constexpr Colour kCyan{0, 255, 255};
constexpr Colour kBlue{0, 0, 200};
constexpr Colour kNavy{0, 0, 90};
constexpr Colour kGrey{128, 128, 128};
constexpr Colour kOrange{255, 128, 0};

// The picture set: TILES with a white top face (so a top shows its tint), a grey side face,
// a shadow cell that is green with a magenta centre, yellow explosion frames, cyan runner
// frames with magenta borders; BACK1 blue with a yellow patch at
// (300, 220) to (340, 260), BACK2 navy; the screens orange with one magenta
// pixel at (5, 5).
class TestImages {
  public:
    TestImages();
    std::span<const unsigned char> operator()(std::string_view name) const;

  private:
    std::map<std::string, std::vector<unsigned char>, std::less<>> files_;
};

// Encodes a picture as an 8-bit BMP; pixel(x, y) gives each pixel's colour.
std::vector<unsigned char> makeBmp(int w, int h, Colour (*pixel)(int x, int y));

} // namespace tarvel::testing
