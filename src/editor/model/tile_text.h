#pragma once
// A block of tiles as text, in the row format of the level sources (tools/levels/README.md): one
// row a line, the end at the top and the start at the bottom, the lanes left to right (a whole
// track row is 7 tiles, lane 1 first), "*count" after a row repeats it, "_" is no tile. So a
// copied row can be pasted into a text editor and back, and rows from a level source pasted
// into the editor.

#include "editor/model/level_content.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel::editor {

// A text longer than this is no block of a level's rows (the longest blockText writes, every
// cell of 100,000 rows escaped, is about 3.3 MB): it is refused before it is read.
constexpr std::size_t kMaxBlockTextBytes = std::size_t{8} << 20;
// The German refusal of such a text.
std::string tooLongText();

// The block as rows of text, LF after each; equal neighbouring rows are written once with
// "*count". A byte that is not a printable character, or is one of " #*_\", is written "\xHH".
std::string blockText(const TileBlock& block);

// Reads rows back. Lenient: blank lines, "#" comments and the header lines (Nam=, Grav=,
// BgImg=) of a level source are skipped, blanks around "*" are allowed, CR LF line ends too.
// Every row must have the same number of tiles (1 to 8). Nothing, with a German message naming
// the line, when the text holds no row or a row cannot be read.
std::optional<TileBlock> parseBlockText(std::string_view text, std::string& error);

} // namespace tarvel::editor
