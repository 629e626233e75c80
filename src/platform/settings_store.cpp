#include "platform/settings_store.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

enum class FileState {
    Missing,    // nothing stored yet
    Good,       // parsed into an object
    Bad,        // present but not a settings object: reads as empty, set aside on the next write
    Unreadable, // present but cannot be read: reads as empty, never overwritten
};

struct Document {
    FileState state = FileState::Missing;
    Json root = Json::object();
};

// Anything that could climb out of the configuration folder or name the folder itself.
bool validApplication(std::string_view application) {
    return !application.empty() && application != "." && application != ".." &&
           application.find('/') == std::string_view::npos &&
           application.find('\0') == std::string_view::npos;
}

FileState readWhole(const fs::path& file, std::string& text) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? FileState::Missing : FileState::Unreadable;
    }
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ::close(fd);
            return FileState::Unreadable;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return FileState::Good;
}

Document load(const fs::path& file) {
    Document doc;
    if (file.empty()) {
        return doc;
    }
    std::string text;
    doc.state = readWhole(file, text);
    if (doc.state != FileState::Good) {
        return doc;
    }
    Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        doc.state = FileState::Bad;
        return doc;
    }
    doc.root = std::move(parsed);
    return doc;
}

const Json* findSection(const Document& doc, std::string_view section) {
    auto it = doc.root.find(std::string(section));
    if (it == doc.root.end() || !it->is_object()) {
        return nullptr;
    }
    return &*it;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: the rename is already done
        ::close(fd);
    }
}

// Writes the document next to the file and renames it over, so a crash at any moment leaves
// either the old or the new settings, never half of them.
bool save(const Document& doc, const fs::path& file) {
    if (file.empty() || doc.state == FileState::Unreadable) {
        return false;
    }
    std::string text;
    try {
        text = doc.root.dump(2) + "\n";
    } catch (const Json::exception&) {
        return false; // a text that is not UTF-8 cannot be stored in JSON
    }

    const fs::path folder = file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return false;
    }

    fs::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    ::unlink(temp.c_str()); // a leftover of a crashed run with the same id
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    // Keep the permissions the user gave the old file.
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && doc.state == FileState::Bad) {
        fs::path bad = file;
        bad += ".bad";
        ok = ::rename(file.c_str(), bad.c_str()) == 0;
    }
    ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

} // namespace

SettingsStore::SettingsStore(std::string_view application)
    : SettingsStore(defaultConfigHome(), application) {}

SettingsStore::SettingsStore(const std::filesystem::path& configHome,
                             std::string_view application) {
    if (!configHome.empty() && validApplication(application)) {
        file_ = configHome / std::string(application) / "settings.json";
    }
}

std::string SettingsStore::get(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
    const Document doc = load(file_);
    if (const Json* values = findSection(doc, section)) {
        auto it = values->find(std::string(key));
        if (it != values->end() && it->is_string()) {
            return it->get<std::string>();
        }
    }
    return std::string(defaultValue);
}

bool SettingsStore::set(std::string_view section, std::string_view key, std::string_view value) {
    if (file_.empty()) {
        return false;
    }
    Document doc = load(file_);
    Json& values = doc.root[std::string(section)];
    if (!values.is_object()) {
        values = Json::object();
    }
    values[std::string(key)] = std::string(value);
    return save(doc, file_);
}

bool SettingsStore::deleteSection(std::string_view section) {
    if (file_.empty()) {
        return false;
    }
    Document doc = load(file_);
    if (doc.state == FileState::Unreadable) {
        return false;
    }
    auto it = doc.root.find(std::string(section));
    if (it == doc.root.end()) {
        return true; // nothing to delete, nothing to write
    }
    doc.root.erase(it);
    return save(doc, file_);
}

std::vector<std::pair<std::string, std::string>>
SettingsStore::entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> result;
    const Document doc = load(file_);
    if (const Json* values = findSection(doc, section)) {
        for (const auto& [key, value] : values->items()) {
            if (value.is_string()) {
                result.emplace_back(key, value.get<std::string>());
            }
        }
    }
    return result;
}

std::filesystem::path SettingsStore::defaultConfigHome() {
    // A relative XDG_CONFIG_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".config";
    }
    // No HOME (started from a service, say): the account's home folder.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return std::filesystem::path(found->pw_dir) / ".config";
    }
    return {};
}

} // namespace tarvel
