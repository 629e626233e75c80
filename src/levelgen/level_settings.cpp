/*
 * Maps each length and difficulty to its row target, its band of win shares and its German word,
 * and reads those words, or the English ones, back in any letter case. parseLength and
 * parseDifficulty walk kLengths and kDifficulties in order and pair entry i with the English word
 * at the same index, so both lists must keep one order. generatedLevelName builds a level's name
 * from the seed and those same words.
 */
#include "levelgen/level_settings.h"

#include <algorithm>
#include <cctype>

namespace tarvel::levelgen {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    // Each byte goes through unsigned char, because std::tolower is undefined for the negative
    // values that bytes above 127 have as plain char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

int targetRows(Length length) {
    switch (length) {
    case Length::Kurz:
        return 60;
    case Length::Mittel:
        return 150;
    case Length::Lang:
        return 300;
    }
    // Reached only for a value outside the three enumerators; such a value gets the middle
    // length's 150 rows.
    return 150;
}

WinShareBand band(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Leicht:
        return {70, 100};
    case Difficulty::Mittel:
        return {35, 69};
    case Difficulty::Schwer:
        return {5, 34};
    }
    return {};
}

bool WinShareBand::holds(int wins, int attempts) const {
    // Cross-multiplied, so no share is rounded: 7 wins of 10 attempts give 700 >= 70 * 10, which
    // is inside the Leicht band. Zero or negative attempts never hold.
    return attempts > 0 && wins * 100 >= lowPercent * attempts &&
           wins * 100 <= highPercent * attempts;
}

const char* lengthWord(Length length) {
    switch (length) {
    case Length::Kurz:
        return "kurz";
    case Length::Mittel:
        return "mittel";
    case Length::Lang:
        return "lang";
    }
    return "mittel";
}

const char* difficultyWord(Difficulty difficulty) {
    switch (difficulty) {
    case Difficulty::Leicht:
        return "leicht";
    case Difficulty::Mittel:
        return "mittel";
    case Difficulty::Schwer:
        return "schwer";
    }
    return "mittel";
}

std::optional<Length> parseLength(std::string_view text) {
    const std::string word = lowered(text);
    constexpr const char* kEnglish[] = {"short", "medium", "long"};
    for (std::size_t i = 0; i < kLengths.size(); ++i) {
        // "mittel" and "medium" both match the first matching entry, Mittel, since the loop
        // returns there.
        if (word == lengthWord(kLengths[i]) || word == kEnglish[i]) {
            return kLengths[i];
        }
    }
    return std::nullopt;
}

std::optional<Difficulty> parseDifficulty(std::string_view text) {
    const std::string word = lowered(text);
    constexpr const char* kEnglish[] = {"easy", "medium", "hard"};
    for (std::size_t i = 0; i < kDifficulties.size(); ++i) {
        if (word == difficultyWord(kDifficulties[i]) || word == kEnglish[i]) {
            return kDifficulties[i];
        }
    }
    return std::nullopt;
}

std::string generatedLevelName(const LevelSettings& settings) {
    // The seed is written in full as unsigned decimal, so names of different seeds never collide.
    return "Zufall " + std::to_string(settings.seed) + " (" + lengthWord(settings.length) + ", " +
           difficultyWord(settings.difficulty) + ")";
}

} // namespace tarvel::levelgen
