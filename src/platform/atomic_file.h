#pragma once
// The pieces of a save that a crash cannot leave half done: the new contents go to a temporary
// file beside the target, are flushed to the disk, and the caller renames it over the target.

#include <ctime>
#include <filesystem>
#include <functional>
#include <string_view>

namespace tarvel {

// Writes the text into a new file `temp` (a leftover of the same name is removed first) with
// the permissions of `target` when that is a regular file, and flushes it. 0, or the errno of
// the step that failed (`temp` may then be left for the caller to remove).
int writeTempFile(const std::filesystem::path& temp, const std::filesystem::path& target,
                  std::string_view text);

// Flushes a folder after a rename in it; best effort.
void syncFolder(const std::filesystem::path& folder);

// A temporary file of a save as `removeLeftoverTemps` finds it: "<saved>.tmp-<pid>".
struct TempFile {
    std::string_view saved; // the name of the file the save was for
    long pid;               // the process that wrote it
    std::time_t modified;
};

// Removes the temporary files in `folder` that `isLeftover` picks: regular files only, named
// "<saved>.tmp-<pid>" with a pid of digits; a link or a folder of such a name stays. A kill or
// a power cut in the middle of a save leaves them, and nothing else would.
void removeLeftoverTemps(const std::filesystem::path& folder,
                         const std::function<bool(const TempFile&)>& isLeftover);

// True when no process of this id runs any more (never for our own or an id that cannot be
// one).
bool processEnded(long pid);

} // namespace tarvel
