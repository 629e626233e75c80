#pragma once
// A replay's answers as a replay keeps them in memory: a few bytes each, never more than the
// answer takes in the file with the blank before it (a tag byte, then its numbers as
// variable-length integers), so that a replay read from a large file takes about the file's
// size.

#include "replay/answer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::answer_codec {

using Bytes = std::vector<std::uint8_t>;

// Appends an answer that holds no text (any query but Typed and Clipboard).
void append(Bytes& out, const Answer& answer);
// Appends a Typed or Clipboard answer with its text.
void appendTyped(Bytes& out, std::u32string_view typed);
void appendClipboard(Bytes& out, std::string_view text);

// The answer that starts at byte `at`, and where the next one starts. A text answer holds
// where its text lies in the bytes (textStart) and its length in characters (textLength).
Answer read(const Bytes& in, std::size_t at, std::size_t& next);

// A Typed answer's characters.
std::u32string typedText(const Bytes& in, const Answer& answer);

} // namespace tarvel::answer_codec
