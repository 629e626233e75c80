/*
 * Opens a path without waiting, takes its type and size from the opened descriptor with fstat,
 * then reads it in 4096-byte chunks until end of file or until more than the limit is held. Each
 * outcome becomes one FileRead value, and errno is copied into error only on failures.
 * readRegularFile owns the descriptor and closes it after readOpened, whatever that returned.
 */
#include "platform/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace tarvel {

namespace {

// Stops once more than limit bytes are in, so a file that grows while it is read is still too
// big.
bool readAtMost(int fd, std::string& text, std::size_t limit, int& error) {
    char buffer[4096];
    // Reading goes on while at most limit bytes are held. For example, with limit 10, a 10-byte
    // file ends on the zero read, but an 11-byte file stops with 11 bytes held, and the caller
    // turns that into TooLarge.
    while (text.size() <= limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // An interrupted read is retried and does not count as a failure.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = errno;
            return false;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

FileRead readOpened(int fd, std::size_t maxBytes, std::string& text, int& error) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = errno;
        return FileRead::Failed;
    }
    if (S_ISDIR(info.st_mode)) {
        return FileRead::Folder;
    }
    if (!S_ISREG(info.st_mode)) {
        return FileRead::NotRegular;
    }
    // The stated size is checked first, so a file already over the limit is never read. The
    // reserve is then bounded by maxBytes.
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > maxBytes) {
        return FileRead::TooLarge;
    }
    text.reserve(static_cast<std::size_t>(size));
    if (!readAtMost(fd, text, maxBytes, error)) {
        return FileRead::Failed;
    }
    // The file may have grown since fstat, and readAtMost can overshoot the limit by up to one
    // chunk, so the size is checked again here.
    return text.size() > maxBytes ? FileRead::TooLarge : FileRead::Read;
}

} // namespace

FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                         int& error) {
    text.clear();
    error = 0;
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal when it is opened.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        if (errno == ENOENT) {
            return FileRead::Missing;
        }
        // A socket or a device without a driver.
        return errno == ENXIO || errno == ENODEV ? FileRead::NotRegular : FileRead::Failed;
    }
    const FileRead read = readOpened(fd, maxBytes, text, error);
    ::close(fd);
    return read;
}

} // namespace tarvel
