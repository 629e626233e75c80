/*
 * Low-level steps for writing a file through a temporary one. writeTempFile creates the temp
 * exclusively, gives it the target's permission bits, then writes, fsyncs and closes it, and
 * returns 0 or an errno value. syncFolder flushes a folder's entries as a best effort.
 * removeLeftoverTemps finds regular files named "<base>.tmp-<digits>" and deletes the ones its
 * predicate picks. processEnded is a test such a predicate can use on the number.
 */
#include "platform/atomic_file.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel {

namespace {

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        // A short write returns fewer bytes than asked: of 10 bytes, 4 written leaves 6 for the
        // next turn.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write that returns 0 counts as failure, since retrying it could loop forever.
        if (n <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

int writeTempFile(const std::filesystem::path& temp, const std::filesystem::path& target,
                  std::string_view text) {
    ::unlink(temp.c_str()); // a leftover of a crashed run with the same id
    // O_EXCL fails if anything is still at that name after the unlink, instead of writing through
    // it. The mode is reduced by the umask.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno;
    }
    // Keep the permissions the user gave the old file (not those of a device kept aside).
    struct stat old {};
    // lstat does not follow a symbolic link, so only a regular file's permission bits are copied.
    if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(fd, old.st_mode & 07777);
    }
    // errno is cleared so that a failure which sets no errno, such as a write of 0 bytes, is
    // reported as EIO. fsync runs only after every byte is written.
    errno = 0;
    int error = writeAll(fd, text) && ::fsync(fd) == 0 ? 0 : (errno != 0 ? errno : EIO);
    // A close error is reported only when nothing failed before it, so the first error is the one
    // returned.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: the rename is already done
        ::close(fd);
    }
}

void removeLeftoverTemps(const std::filesystem::path& folder,
                         const std::function<bool(const TempFile&)>& isLeftover) {
    constexpr std::string_view kMark = ".tmp-";
    constexpr std::size_t kMaxPidDigits = 9; // pid_max is at most 2^22
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // rfind takes the last ".tmp-". A name that begins with it is skipped, because the base
        // would be empty.
        const std::size_t mark = name.rfind(kMark);
        if (mark == std::string::npos || mark == 0) {
            continue;
        }
        const std::string_view digits = std::string_view(name).substr(mark + kMark.size());
        // At most 9 digits means the number is below a billion, so std::stol cannot overflow.
        if (digits.empty() || digits.size() > kMaxPidDigits ||
            digits.find_first_not_of("0123456789") != std::string_view::npos) {
            continue;
        }
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        // For example, "settings.json.tmp-4242" gives base "settings.json" and pid 4242.
        const TempFile temp{std::string_view(name).substr(0, mark), std::stol(std::string(digits)),
                            info.st_mtime};
        if (isLeftover(temp)) {
            ::unlink(it->path().c_str());
        }
    }
}

bool processEnded(long pid) {
    // kill with a pid of 0 or less signals process groups, and our own pid is alive, so neither
    // counts as ended.
    if (pid <= 0 || pid == ::getpid()) {
        return false;
    }
    // Signal 0 only checks that the process exists. EPERM means it exists under another user, so
    // only ESRCH means it has ended.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace tarvel
