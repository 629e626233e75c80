#pragma once
// The whole of a regular file of bounded size. The open never waits (a FIFO without a writer,
// a device), and type and size are taken from the opened file itself, so nothing can be
// swapped in between.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tarvel {

enum class FileRead : std::uint8_t {
    Read,       // the text holds the whole file
    Missing,    // nothing at that path
    Folder,     // a folder
    NotRegular, // a FIFO, a device, a socket
    TooLarge,   // over the limit (also when it grew beyond it while read)
    Failed,     // could not be opened or read; `error` holds errno
};

// Reads the file into text (emptied first).
FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                         int& error);

} // namespace tarvel
