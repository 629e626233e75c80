#include "platform/json_file.h"

#include "platform/atomic_file.h"
#include "platform/regular_file.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// A stored file is a few short texts. Anything bigger or deeper is not ours, and a deep one
// would make the recursive writer overflow the stack.
constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;
constexpr int kMaxNesting = 32;
// Kept-aside files: name.bad (the newest), .bad.1, .bad.2.
constexpr int kKeptAsideFiles = 3;
// A temporary file this old is a crashed save's, not one another process is writing now.
constexpr time_t kStaleTempSeconds = 60;

// Only a regular file of at most kMaxFileSize is read (regular_file.h). A socket or a device
// is not a stored file, so it may be moved aside; a folder or a file that cannot be read is
// never replaced.
JsonFileState readWhole(const fs::path& file, std::string& text) {
    int error = 0;
    switch (readRegularFile(file, kMaxFileSize, text, error)) {
    case FileRead::Read:
        return JsonFileState::Good;
    case FileRead::Missing:
        return JsonFileState::Missing;
    case FileRead::NotRegular:
    case FileRead::TooLarge:
        return JsonFileState::Bad;
    case FileRead::Folder:
    case FileRead::Failed:
        break;
    }
    return JsonFileState::Unreadable;
}

// Whether arrays and objects nest deeper than the limit; brackets inside strings do not count.
bool nestedDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

fs::path withSuffix(fs::path file, const std::string& suffix) {
    file += suffix;
    return file;
}

// The file a save replaces. A stored file that is a symbolic link (a dotfile manager's) is
// written through to the regular file it names, or would name, so the link stays a link. A link
// to anything else (a device, a FIFO) is itself replaced and kept aside.
fs::path saveTarget(const fs::path& file) {
    fs::path path = file;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            return errno == ENOENT ? path : file;
        }
        if (S_ISREG(info.st_mode)) {
            return path;
        }
        if (!S_ISLNK(info.st_mode)) {
            return file;
        }
        std::error_code ec;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) {
            return file;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return file;
}

// Moves the unreadable file out of the way as file.bad, the older kept-aside files one step
// down (file.bad.1, file.bad.2); the oldest beyond them is dropped. Nothing is overwritten
// unless its own move succeeded.
bool keepAside(const fs::path& file) {
    const auto name = [&file](int age) {
        return withSuffix(file, age == 0 ? ".bad" : ".bad." + std::to_string(age));
    };
    for (int age = kKeptAsideFiles - 2; age >= 0; --age) {
        if (::rename(name(age).c_str(), name(age + 1).c_str()) != 0 && errno != ENOENT) {
            return false;
        }
    }
    return ::rename(file.c_str(), name(0).c_str()) == 0;
}

// Temporary files of saves that crashed (a kill, a power cut) would stay for good.
void removeStaleTemps(const fs::path& file) {
    const std::string saved = file.filename().string();
    const time_t oldest = std::time(nullptr) - kStaleTempSeconds;
    removeLeftoverTemps(file.parent_path(), [&saved, oldest](const TempFile& temp) {
        return temp.saved == saved && temp.modified < oldest;
    });
}

} // namespace

JsonDocument loadJsonFile(const fs::path& file) {
    JsonDocument doc;
    if (file.empty()) {
        return doc;
    }
    std::string text;
    doc.state = readWhole(file, text);
    if (doc.state != JsonFileState::Good) {
        return doc;
    }
    if (nestedDeeperThan(text, kMaxNesting)) {
        doc.state = JsonFileState::Bad;
        return doc;
    }
    Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        doc.state = JsonFileState::Bad;
        return doc;
    }
    doc.root = std::move(parsed);
    return doc;
}
// Writes the document next to the file and renames it over, so a crash at any moment leaves
// either the old or the new contents, never half of them.
bool saveJsonFile(const JsonDocument& doc, const fs::path& file) {
    if (file.empty() || doc.state == JsonFileState::Unreadable) {
        return false;
    }
    std::string text;
    try {
        text = doc.root.dump(2) + "\n";
    } catch (const Json::exception&) {
        return false; // a text that is not UTF-8 cannot be stored in JSON
    }
    if (text.size() > kMaxFileSize) {
        return false; // the next read would refuse it
    }

    const fs::path target = saveTarget(file);
    const fs::path folder = target.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        return false;
    }

    const fs::path temp = withSuffix(target, ".tmp-" + std::to_string(::getpid()));
    bool ok = writeTempFile(temp, target, text) == 0;
    const bool keptAside = ok && doc.state == JsonFileState::Bad;
    if (keptAside) {
        ok = keepAside(target);
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        if (keptAside) {
            ::rename(withSuffix(target, ".bad").c_str(), target.c_str());
        }
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(folder);
    removeStaleTemps(target);
    if (target != file) {
        removeStaleTemps(file);
    }
    return true;
}

} // namespace tarvel
