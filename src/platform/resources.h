#pragma once
// Files from assets/ compiled into the program (images, sounds, the built-in levels).

#include <span>
#include <string_view>

namespace tarvel {

// The bytes of the embedded file with this name ("levels.txt", "TILES.bmp", ...);
// empty when the program has no such resource.
std::span<const unsigned char> resource(std::string_view name);

} // namespace tarvel
