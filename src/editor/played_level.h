#pragma once
// The level as the game plays it, and the copies F5 and F6 hand to the game.

#include "editor/model/level_content.h"
#include "levels/level.h"

#include <string>

namespace tarvel::editor {

// What the game's loader makes of the file the editor would write for this content.
LevelRecord playedRecord(const LevelContent& content);

// The content that plays as `record` does, under `name`: a level from a level code.
LevelContent contentOfLevel(const std::string& name, const LevelRecord& record);

// The copy that starts at `fromRow` (0-based): the rows before it cut off, and, when that is
// not the level's own start, floor under the runner's start lane where the new first row has
// none; named as a test.
LevelContent testCopy(const LevelContent& content, int fromRow);

// "NAME (Test)", or "NAME (Test ab Reihe N)" for a copy that starts further on (N counts from
// 1 as the map does); the name the game lists and the file name both.
std::string testName(const std::string& name, int fromRow);

} // namespace tarvel::editor
