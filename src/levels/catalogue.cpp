#include "levels/catalogue.h"

#include "common/numeric.h"
#include "platform/folder_listing.h"
#include "platform/resources.h"

#include <cstdio>
#include <optional>
#include <set>
#include <utility>

namespace tarvel {

namespace {

constexpr std::string_view kLevelFilePattern = "*.tvl";
constexpr std::string_view kLevelFileExtension = ".tvl";
constexpr std::string_view kDeveloperProgramName = "__TALLYVAL__";

// Checksum constants. Any values serve, as long as every producer uses the same ones:
// grav counts in thousandths, the position weight (j mod 127) stays below 127 so that
// weight x 255 fits in 16 bits, and the running sum is kept below the prime 999983.
constexpr double kChecksumGravScale = 1000.0;
constexpr int kChecksumPositionModulus = 127;
constexpr std::int64_t kChecksumSumModulus = 999983;

// The first item of a built-in entry, without its closing "$".
std::string_view firstItem(std::string_view entry) {
    return entry.substr(0, entry.find('$'));
}

// Names that would leave the folder or cannot be file names never open a file.
bool canNameFile(const std::string& titl) {
    return titl != "." && titl != ".." && titl.find('/') == std::string::npos &&
           titl.find('\0') == std::string::npos;
}

// The whole file, or nothing when it cannot be opened or read to its end. Plain stdio: a
// read error must not throw out of the loader.
std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::vector<std::string_view> builtinLevelEntries(std::string_view text) {
    std::vector<std::string_view> entries;
    while (!text.empty()) {
        const auto lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line == "$") {
            break;
        }
        entries.push_back(line);
        if (lf == std::string_view::npos) {
            break;
        }
        text.remove_prefix(lf + 1);
    }
    return entries;
}

std::string_view builtinLevelText() {
    const auto bytes = resource("levels.txt");
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::int32_t checksum(const LevelRecord& level) {
    const auto& lines = level.lines;
    // Added one after another in double, like the stored values they come from.
    double start = static_cast<double>(lines[0].size());
    start = start + (static_cast<double>(level.grav) * kChecksumGravScale + level.bgimg);
    for (std::size_t i = 1; i <= 5; ++i) {
        start = start + static_cast<double>(lines[i].size());
    }
    std::int32_t value = roundToInt32(start);

    for (std::size_t i = 0; i <= 5; ++i) {
        const std::string& lane = lines[i];
        for (std::size_t j = 1; j <= lane.size(); ++j) {
            const int weight = static_cast<int>(j % kChecksumPositionModulus);
            const int product = static_cast<unsigned char>(lane[j - 1]) * weight;
            // Summed in 64 bits: a start value near the 32-bit limit (absurd gravity) must not
            // overflow. The remainder keeps the sign of the running value.
            value = static_cast<std::int32_t>((static_cast<std::int64_t>(value) + product) %
                                              kChecksumSumModulus);
        }
    }
    return value;
}

bool isDeveloperProgramName(std::string_view argv0) {
    return std::filesystem::path(argv0).stem() == kDeveloperProgramName;
}

LevelLoader::LevelLoader(LevelRecord& level, std::string_view programName,
                         std::filesystem::path apppath)
    : apppath(std::move(apppath)), builtins(builtinLevelText()), level_(level),
      developerMode_(isDeveloperProgramName(programName)) {}

LoadOutcome LevelLoader::loadlevel(const std::string& titl) {
    LoadOutcome outcome;
    if (titl.empty()) {
        buildCatalogue();
    } else {
        loadByName(titl);
        outcome.loadedName = titl;
    }
    if (developerMode_) {
        outcome.developerChecksum = checksum();
    }
    return outcome;
}

std::vector<std::filesystem::path> LevelLoader::levelFolders() const {
    std::vector<std::filesystem::path> folders{apppath};
    folders.insert(folders.end(), moreLevelFolders.begin(), moreLevelFolders.end());
    return folders;
}

void LevelLoader::buildCatalogue() {
    levelnames_.clear();
    for (const std::string_view entry : builtinLevelEntries(builtins)) {
        applyBuiltinLevel(level_, entry);
        std::string_view rest = entry;
        while (!rest.empty()) {
            const auto end = rest.find('$');
            const std::string_view item = rest.substr(0, end);
            if (item.starts_with("Nam=")) {
                levelnames_.emplace_back(item.substr(4));
            }
            if (end == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(end + 1);
        }
    }

    // Hidden files are not listed, so a file called only ".tvl" never gives an empty name
    // (which would rebuild the catalogue instead of loading a level). A file of a name already
    // listed from an earlier folder is left out: loading takes the earlier one anyway.
    std::set<std::string> files;
    for (const auto& folder : levelFolders()) {
        for (const std::string& file : listFiles(folder, kLevelFilePattern)) {
            if (files.insert(file).second) {
                levelnames_.push_back(file.substr(0, file.size() - kLevelFileExtension.size()));
            }
        }
    }
}

void LevelLoader::loadByName(const std::string& titl) {
    const std::string nameItem = "Nam=" + titl;
    for (const std::string_view entry : builtinLevelEntries(builtins)) {
        if (firstItem(entry) == nameItem) {
            applyBuiltinLevel(level_, entry);
        }
    }

    if (!canNameFile(titl)) {
        return;
    }
    // Looked up by exact name in the listing, so "*" or "?" in a level name match nothing.
    const std::string fileName = titl + std::string(kLevelFileExtension);
    for (const auto& folder : levelFolders()) {
        bool listed = false;
        for (const std::string& file : listFiles(folder, kLevelFilePattern)) {
            if (file == fileName) {
                listed = true;
                break;
            }
        }
        if (!listed) {
            continue;
        }
        // A file that vanished since the listing or cannot be read leaves the record as the
        // built-in step left it, bgimg included.
        if (const auto bytes = readWholeFile(folder / fileName)) {
            level_.bgimg = 1;
            applyLevelFile(level_, *bytes);
        }
        return;
    }
}

} // namespace tarvel
