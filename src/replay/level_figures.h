#pragma once
// What the level selection tells of a level before it is played: how hard it is (1 to 5 stars)
// and its medal times, both worked out by the simulated players (levelcheck/difficulty.h) and
// never typed in. The built-in levels' figures are made ahead (assets/figures/figures.txt, by
// tools/make_figures.sh) and compiled in; a level of the player's own is measured the first time
// it is selected and kept in the figures cache (figures_cache.h).
//
// A medal time is a whole hundredth of a second, the slowest time that still earns the medal as
// the game shows times: a run earns it when its time as shown is not later than the medal time
// as shown. So what the player reads decides, never a thousandth the player cannot see.

#include "game/game_time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

// Ordered: a better medal compares greater.
enum class Medal : std::uint8_t { None, Bronze, Silver, Gold };

struct MedalTimes {
    GameTime gold;
    GameTime silver;
    GameTime bronze;
    friend bool operator==(const MedalTimes&, const MedalTimes&) = default;
};

struct LevelFigures {
    int stars = 0; // 1 (easy) to 5 (hard)
    // None when no simulated player won the level.
    std::optional<MedalTimes> medals;
    friend bool operator==(const LevelFigures&, const LevelFigures&) = default;
};

// The medal time that a run of this time sets: its whole milliseconds taken up to the next
// whole hundredth, so that the run earns it and the time shows as it counts.
GameTime medalTimeOf(GameTime runTime);

// The medal a won run of this time earns.
Medal medalOf(GameTime time, const MedalTimes& medals);

// The medal's name as records.json keeps it ("gold", "silver", "bronze"), and back; an unknown
// name reads as None.
std::string_view medalKey(Medal medal);
Medal medalOfKey(std::string_view key);

// The medal's name as the player reads it: "Gold", "Silber", "Bronze" (empty for None).
std::string medalName(Medal medal);

// The words of the win picture: "Gold! 0:41,20 (Gold bis 0:42,00)", for a lesser medal the
// next one up ("Silber! 0:45,10 (Gold bis 0:42,00)"), without a medal the bronze time
// ("Geschafft! 1:31,00 (Bronze bis 1:20,00)"); the time alone when the level has no medal
// times; a cheat run earns none ("Geschafft! 0:41,20 (mit Cheats keine Medaille)").
std::string winCaption(GameTime time, const std::optional<MedalTimes>& medals, bool cheat);

// One line of the figures text: "name<TAB>content hash<TAB>ms per frame<TAB>stars<TAB>gold
// <TAB>silver<TAB>bronze<TAB>gold run<TAB>silver run<TAB>bronze run". The medal times are in
// whole milliseconds; each run is the keys (as the checker prints them) of a simulated
// player's winning run at least as fast as its medal time, played at the line's frame time.
// A level that no simulated player won has "-" for the times and the runs. Lines starting with
// "#" are comments.
struct FiguresLine {
    std::string_view level;
    std::uint64_t levelHash = 0;
    int msPerFrame = 0;
    LevelFigures figures;
    std::string_view goldRun;
    std::string_view silverRun;
    std::string_view bronzeRun;
};

// The first line of the text for this content hash (the name is not asked: the figures follow
// from the content alone).
std::optional<FiguresLine> findFigures(std::string_view text, std::uint64_t levelHash);

// The embedded figures of the built-in levels.
std::string_view builtinFiguresText();

} // namespace tarvel
