#pragma once
// Finding the level to check: a built-in level by its name, or a level file by its path, read
// with the game's own loading code; and the level's description for --info.

#include "levels/level.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::levelcheck {

struct NamedLevel {
    std::string name;
    LevelRecord record;
    std::vector<std::string> notes; // things about the level its author may want to know
};

// Level files larger than this are refused rather than read.
constexpr std::size_t kMaxLevelFileBytes = 256u << 20;

// The built-in levels come from `builtins` (the text of a levels.txt) or, when it is empty,
// from the set built into the game; level files beside the checker are listed with them, as
// the game lists those beside itself.
class LevelSource {
  public:
    explicit LevelSource(std::string builtins = {});

    // A path (an existing file, or any argument ending in ".tvl") is read as a level file;
    // anything else is looked up by name. Either is loaded as when chosen from the level
    // selection, over what its catalogue build left in the record; the notes name the lanes
    // and gravity a file leaves out. Nothing, with the reason in `error`, when the level cannot
    // be had, a file has no lane at all, or lane 0 is empty.
    std::optional<NamedLevel> load(std::string_view argument, std::string& error) const;

    // The names of the catalogue, built-in levels first.
    std::vector<std::string> names() const;

  private:
    std::string builtins_;
};

// The level a level code carries, named as the code names it; nothing, with the code's one
// line of refusal in `error`, when the text is no code of a level.
std::optional<NamedLevel> loadCode(std::string_view code, std::string& error);

// Name, gravity, background, lane lengths, a count of every kind of tile and the level's code.
std::string levelInfo(const NamedLevel& level);

} // namespace tarvel::levelcheck
