#pragma once
// The level catalogue and level loading: the built-in levels (assets/levels/levels.txt, one
// entry per line, ended by a line "$") followed by the *.tvl files beside the program, and
// loadlevel, which builds the catalogue or loads one level by name into the level record.

#include "levels/level.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// The built-in entries of a level set text: one entry per line (LF or CR LF), up to the line
// whose whole text is "$" or the end of the text.
std::vector<std::string_view> builtinLevelEntries(std::string_view text);

// The embedded built-in level set.
std::string_view builtinLevelText();

// A number that condenses lanes 0 to 5, grav and bgimg (lanes 6 and 7 do not count).
std::int32_t checksum(const LevelRecord& level);

// True when the program was started under the developer name: the last component of argv[0],
// without its extension, is exactly "__TALLYVAL__".
bool isDeveloperProgramName(std::string_view argv0);

// What a load did, for the front end to tell: a level loaded by name is logged on the console;
// in the developer mode the program hands out the level's checksum and ends instead.
struct LoadOutcome {
    // The name of the level loaded; empty when the catalogue was rebuilt.
    std::string loadedName;
    // The checksum of the record after the load, in the developer mode only.
    std::optional<std::int32_t> developerChecksum;
};

// The environment variable by which the level editor hands the game the folder of a test copy
// (F5, F6): the game reads it only for the one level it is started on.
inline constexpr const char* kTestCopyFolderVariable = "TARVEL_TEST_COPY_FOLDER";

class LevelLoader {
  public:
    // programName is argv[0]; apppath the folder beside the program where level files lie.
    LevelLoader(LevelRecord& level, std::string_view programName, std::filesystem::path apppath);

    // Empty titl: rebuilds the catalogue (and leaves the record as the last built-in level set
    // it). Otherwise applies the built-in level of that exact name, then its level file.
    LoadOutcome loadlevel(const std::string& titl);

    std::int32_t checksum() const { return tarvel::checksum(level_); }

    const std::vector<std::string>& levelnames() const { return levelnames_; }
    int levelcount() const { return static_cast<int>(levelnames_.size()); }
    bool developerMode() const { return developerMode_; }

    // The program folder, without a trailing separator.
    std::filesystem::path apppath;
    // Further folders of level files, listed after apppath in this order; a level by name is
    // taken from the first folder that has its file.
    std::vector<std::filesystem::path> moreLevelFolders;
    // The built-in set; the embedded one unless a test puts another here (the text must
    // outlive the loader).
    std::string_view builtins;

  private:
    std::vector<std::filesystem::path> levelFolders() const;
    void buildCatalogue();
    void loadByName(const std::string& titl);

    LevelRecord& level_;
    bool developerMode_;
    std::vector<std::string> levelnames_;
};

} // namespace tarvel
