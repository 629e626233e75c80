#pragma once
// The pieces of a save that a crash cannot leave half done: the new contents go to a temporary
// file beside the target, are flushed to the disk, and the caller renames it over the target.

#include <filesystem>
#include <string_view>

namespace tarvel {

// Writes the text into a new file `temp` (a leftover of the same name is removed first) with
// the permissions of `target` when that is a regular file, and flushes it. 0, or the errno of
// the step that failed (`temp` may then be left for the caller to remove).
int writeTempFile(const std::filesystem::path& temp, const std::filesystem::path& target,
                  std::string_view text);

// Flushes a folder after a rename in it; best effort.
void syncFolder(const std::filesystem::path& folder);

} // namespace tarvel
