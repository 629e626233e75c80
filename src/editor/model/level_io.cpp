// Level files on disk: opening with the checks that refuse what is not a level, templates from
// the built-in levels, the atomic save, the user's level folder.

#include "common/language.h"
#include "common/system_error_words.h"
#include "editor/model/level_file.h"

#include "editor/model/level_items.h"
#include "levels/catalogue.h"
#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "platform/user_folders.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel::editor {

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& file) {
    return withValues(translated("„%1“"), {file.filename().string()});
}

std::string errnoText(int error) {
    return systemErrorWords(error);
}

std::string readRefusal(FileRead result, const fs::path& file, int error) {
    const std::string name = quoted(file);
    switch (result) {
    case FileRead::Missing:
        return withValues(translated("Die Datei %1 gibt es nicht."), {name});
    case FileRead::Folder:
        return withValues(translated("%1 ist ein Ordner, keine Level-Datei."), {name});
    case FileRead::NotRegular:
        return withValues(
            translated("%1 ist keine gewöhnliche Datei (etwa eine Pipe oder ein Gerät) "
                       "und wird nicht geöffnet."),
            {name});
    case FileRead::TooLarge:
        return withValues(translated("%1 ist keine Level-Datei: sie ist größer als %2 MiB."),
                          {name, std::to_string(kMaxLevelFileBytes >> 20)});
    case FileRead::Failed:
    case FileRead::Read:
        break;
    }
    return withValues(translated("%1 kann nicht gelesen werden: %2."), {name, errnoText(error)});
}

// Control bytes other than tab and the line ends do not occur in level text.
bool looksBinary(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && c != '\t' && c != '\r' && c != '\n';
    });
}

bool hasLaneLine(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lf = bytes.find('\n', at);
        const std::string_view line = bytes.substr(at, lf == std::string_view::npos ? lf : lf - at);
        const ItemKey key = itemKey(line);
        if (key >= ItemKey::Line0 && key < ItemKey::Other) {
            return true;
        }
        at = lf == std::string_view::npos ? bytes.size() : lf + 1;
    }
    return false;
}

// The text into a temporary file, renamed over the file: 0, or the errno of the step that failed.
int writeReplacing(const fs::path& temp, const fs::path& file, std::string_view text) {
    int code = writeTempFile(temp, file, text);
    if (code == 0 && ::rename(temp.c_str(), file.c_str()) != 0) {
        code = errno;
    }
    return code;
}

// What saves killed mid-way left in the folder: the temporary files of this file and of every
// level file there whose process has ended (another editor may be saving now).
void removeLeftoverSaves(const fs::path& folder, const std::string& saved) {
    removeLeftoverTemps(folder, [&saved](const TempFile& temp) {
        return (temp.saved == saved || temp.saved.ends_with(".tvl")) && processEnded(temp.pid);
    });
}

} // namespace

std::optional<LevelFile> openLevelFile(const fs::path& file, std::string& error) {
    std::string bytes;
    int code = 0;
    const FileRead result = readRegularFile(file, kMaxLevelFileBytes, bytes, code);
    if (result != FileRead::Read) {
        error = readRefusal(result, file, code);
        return std::nullopt;
    }
    if (looksBinary(bytes)) {
        error = withValues(translated("%1 ist keine Level-Datei: sie enthält Binärdaten."),
                           {quoted(file)});
        return std::nullopt;
    }
    if (!hasLaneLine(bytes)) {
        error = withValues(
            translated("%1 ist keine Level-Datei: sie hat keine Zeile „Line0=“ bis „Line7=“."),
            {quoted(file)});
        return std::nullopt;
    }
    return LevelFile::fromBytes(bytes, file.stem().string());
}

std::vector<std::string> templateNames() {
    std::vector<std::string> names;
    for (const std::string_view entry : builtinLevelEntries(builtinLevelText())) {
        const std::string_view first = entry.substr(0, entry.find('$'));
        if (first.starts_with("Nam=")) {
            names.emplace_back(first.substr(4));
        }
    }
    return names;
}

std::optional<LevelFile> openTemplate(std::string_view name) {
    const auto items = builtinItems(name);
    if (!items) {
        return std::nullopt;
    }
    LevelContent content;
    content.name = std::string(name);
    content.grav = gravValue((*items)[ItemKey::Grav].value_or(""));
    content.bgimg = bgimgValue((*items)[ItemKey::BgImg].value_or("0"));
    for (int lane = 0; lane < kLanes; ++lane) {
        const auto key = static_cast<ItemKey>(static_cast<int>(ItemKey::Line0) + lane);
        content.lanes[static_cast<std::size_t>(lane)] = (*items)[key].value_or("");
    }
    return LevelFile(std::move(content));
}

namespace {

// Where a save of the file lands: a level reached through symbolic links is saved where they
// point, and the links stay (renaming over a link would replace it with a plain file). Empty
// when the links go round in a circle.
fs::path linkTarget(fs::path file) {
    constexpr int kMaxLinks = 40; // as the kernel follows
    for (int i = 0; i < kMaxLinks; ++i) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(file, ec))) {
            return file;
        }
        const fs::path to = fs::read_symlink(file, ec);
        if (ec) {
            return file;
        }
        file = to.is_absolute() ? to : file.parent_path() / to;
    }
    return {};
}

} // namespace

bool saveLevelFile(const LevelFile& level, const fs::path& file, std::string& error) {
    const std::string bytes = level.bytes();
    // openLevelFile would refuse it: a file nobody can open again is not written.
    if (bytes.size() > kMaxLevelFileBytes) {
        error = withValues(translated("%1 wird nicht gespeichert: die Datei würde größer als %2 "
                                      "MiB, und so große Level-Dateien öffnet der Editor nicht."),
                           {quoted(file), std::to_string(kMaxLevelFileBytes >> 20)});
        return false;
    }
    return saveTextFile(file, bytes, error);
}

bool saveTextFile(const fs::path& link, std::string_view bytes, std::string& error) {
    std::error_code ec;
    const fs::path file = linkTarget(link);
    if (file.empty()) {
        error = withValues(translated("%1 kann nicht gespeichert werden: %2."),
                           {quoted(link), errnoText(ELOOP)});
        return false;
    }
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
    }
    fs::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    const int code = writeReplacing(temp, file, bytes);
    if (code != 0) {
        ::unlink(temp.c_str());
        error = withValues(translated("%1 kann nicht gespeichert werden: %2."),
                           {quoted(file), errnoText(code)});
        return false;
    }
    syncFolder(folder.empty() ? fs::path(".") : folder);
    removeLeftoverSaves(folder.empty() ? fs::path(".") : folder, file.filename().string());
    return true;
}

fs::path defaultLevelFolder() {
    return userLevelFolder();
}

std::string suggestedFileName(std::string_view name) {
    std::string file(name);
    for (char& c : file) {
        if (c == '/' || static_cast<unsigned char>(c) < 0x20) {
            c = '_';
        }
    }
    if (file.empty()) {
        file = "Level";
    } else if (file.front() == '.') {
        file.front() = '_';
    }
    return file + ".tvl";
}

} // namespace tarvel::editor
