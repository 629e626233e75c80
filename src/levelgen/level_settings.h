#pragma once
// What a generated level is asked for: a seed, a length and a difficulty, their words, and the
// band of the practised player's win share each difficulty stands for (docs/levels.md).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel::levelgen {

enum class Length { Kurz, Mittel, Lang };
enum class Difficulty { Leicht, Mittel, Schwer };

inline constexpr std::array<Length, 3> kLengths{Length::Kurz, Length::Mittel, Length::Lang};
inline constexpr std::array<Difficulty, 3> kDifficulties{Difficulty::Leicht, Difficulty::Mittel,
                                                         Difficulty::Schwer};

struct LevelSettings {
    std::uint64_t seed = 0;
    Length length = Length::Mittel;
    Difficulty difficulty = Difficulty::Mittel;
    friend bool operator==(const LevelSettings&, const LevelSettings&) = default;
};

// The rows a level of this length has, about: 60, 150 or 300.
int targetRows(Length length);

// The share of the practised player's attempts that win, per cent, for each difficulty: a
// level belongs to its difficulty when low <= share <= high. Whole numbers, so that the test
// is the same on every machine.
struct WinShareBand {
    int lowPercent = 0;
    int highPercent = 100;
    bool holds(int wins, int attempts) const;
};
WinShareBand band(Difficulty difficulty);

// The German words the game, the editor and tarvel-levelgen use ("kurz", "mittel", "lang";
// "leicht", "mittel", "schwer"), untranslated.
const char* lengthWord(Length length);
const char* difficultyWord(Difficulty difficulty);

// The words above, and the English ones ("short", "medium", "long"; "easy", "medium", "hard"),
// in any letter case.
std::optional<Length> parseLength(std::string_view text);
std::optional<Difficulty> parseDifficulty(std::string_view text);

// The level's name: "Zufall 1234 (mittel, schwer)".
std::string generatedLevelName(const LevelSettings& settings);

} // namespace tarvel::levelgen
