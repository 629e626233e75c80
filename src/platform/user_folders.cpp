/*
 * Resolves per-user folders from environment variables, with fallbacks, and returns an empty path
 * when nothing usable is found.
 */
#include "platform/user_folders.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace tarvel {

std::filesystem::path userFolder(const char* xdgVariable, std::string_view underHome) {
    const char* xdg = std::getenv(xdgVariable);
    // Only an absolute value counts; the XDG folder itself is returned, without underHome.
    if (xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / underHome;
    }
    // No HOME (started from a service, say): the account's home folder.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit, so a 16384-byte buffer is used instead.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // Success needs both a zero return and a non-null result; zero with a null result means no
    // entry for this user.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return std::filesystem::path(found->pw_dir) / underHome;
    }
    return {};
}

std::filesystem::path userLevelFolder(const char* xdgDataHome, const char* home) {
    // A null, empty or relative value counts as unset. Unlike userFolder, this does not consult
    // the account database.
    const auto absolute = [](const char* value) { return value != nullptr && value[0] == '/'; };
    if (absolute(xdgDataHome)) {
        return std::filesystem::path(xdgDataHome) / "tarvel" / "levels";
    }
    if (absolute(home)) {
        return std::filesystem::path(home) / ".local" / "share" / "tarvel" / "levels";
    }
    return {};
}

std::filesystem::path userLevelFolder() {
    // Reads the environment afresh on every call.
    return userLevelFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

} // namespace tarvel
