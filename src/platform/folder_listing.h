#pragma once
// Listing a folder the way the game needs it: ordinary files only (no folders, no hidden
// files), names matching a pattern, sorted by name in byte order.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// The pattern knows "*" (any run of characters) and "?" (one character); the match is
// case-sensitive. A folder that does not exist or cannot be read lists nothing.
std::vector<std::string> listFiles(const std::filesystem::path& folder, std::string_view pattern);

bool matchesPattern(std::string_view name, std::string_view pattern);

// The folder that holds the running executable, without a trailing separator.
std::filesystem::path executableFolder();

} // namespace tarvel
