#pragma once
// What the test of recorded runs and the program that makes the guard runs share: where a
// run's level comes from, and the summary of a run played headless.

#include "levels/catalogue.h"
#include "replay/headless_playback.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarvel::recorded {

// A summary samples the runner every this many frames, and at the end.
inline constexpr int kSummaryEvery = 100;

// The level a replay names, loaded as the game loads a level by name: the built-in level of
// that name, then the level file <name>.tvl in `folder` over it. False, with the reason, when
// there is neither.
inline bool loadRunLevel(const std::string& name, const std::filesystem::path& folder,
                         LevelRecord& record, std::string& error) {
    record = LevelRecord{};
    if (name.empty()) {
        error = "the replay names no level";
        return false;
    }
    LevelLoader loader(record, "tarvel", folder);
    loader.loadlevel(name);
    if (record.lines[0].empty()) {
        error = "no built-in level, nor a level file in " + folder.string() + ", is called \"" +
                name + "\"";
        return false;
    }
    return true;
}

// The run's outcome, then where the runner was every kSummaryEvery frames and at the end: one
// line each.
inline std::vector<std::string> summaryLines(const HeadlessPlayback& played) {
    std::vector<std::string> lines{outcomeText(played.report)};
    for (const RunSample& sample : played.samples) {
        lines.push_back(sampleText(sample));
    }
    return lines;
}

// The built-in levels' names, in the catalogue's order.
inline std::vector<std::string> builtinLevelNames() {
    LevelRecord record;
    // A folder without level files: only the built-in levels are listed.
    LevelLoader loader(record, "tarvel", std::filesystem::path(TARVEL_RECORDED_RUNS) / "solutions");
    loader.loadlevel("");
    return loader.levelnames();
}

// A level name as a file or test name: every character but ASCII letters and digits is '_'.
inline std::string plainName(std::string name) {
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

// The summary of a built-in level's solution (the one F1 shows in the level selection).
inline std::filesystem::path solutionSummary(const std::filesystem::path& folder,
                                             const std::string& level) {
    return folder / "solutions" / (plainName(level) + ".summary");
}

inline bool writeSummary(const HeadlessPlayback& played, const std::filesystem::path& path,
                         std::string& error) {
    std::ofstream summary(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : summaryLines(played)) {
        summary << line << "\n";
    }
    if (!summary.flush()) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace tarvel::recorded
