#pragma once
// What one edit changed in a level's content, kept by the undo stack in place of copies of the
// level: of each lane only the rows between the unchanged start and the unchanged end, before
// and after, and the fields. A paste of a few rows into a level of 100,000 rows keeps a few
// bytes, not two levels.

#include "editor/model/level_content.h"

#include <array>
#include <cstddef>
#include <string>

namespace tarvel::editor {

class ContentChange {
  public:
    ContentChange() = default;
    ContentChange(const LevelContent& before, const LevelContent& after);

    // Turns the content before into the content after, and back.
    void apply(LevelContent& content) const;
    void revert(LevelContent& content) const;

    bool empty() const;

  private:
    void put(LevelContent& content, bool forward) const;

    struct LaneChange {
        std::size_t at = 0; // the first changed row
        std::string before;
        std::string after;
    };
    std::array<LaneChange, kLanes> lanes_;
    std::string nameBefore_;
    std::string nameAfter_;
    double gravBefore_ = kDefaultGrav;
    double gravAfter_ = kDefaultGrav;
    int bgimgBefore_ = kDefaultBgImg;
    int bgimgAfter_ = kDefaultBgImg;
};

} // namespace tarvel::editor
