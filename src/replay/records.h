#pragma once
// The best times: the fastest win of each level, kept in
// ${XDG_DATA_HOME:-$HOME/.local/share}/tarvel/records.json. A level is its name together with
// the hash of its contents, so a changed level starts without a record. The file is an object
// of level names, each an object of content hashes (16 lower-case hex digits) whose values are
// the game time in tenths of a second, exactly as summed; once a medal is won with it, the value
// is an object of the time and the best medal won ({"time": 412.3, "medal": "gold"}), and the
// plain number of older files still reads as a time without a medal. It is read and written with
// the guards of the settings store (json_file.h): a damaged file reads as empty and is kept aside
// as records.json.bad by the next save; an entry that is not a time of zero or more reads as
// absent. A level name is stored as its record key (recordKey): a name that is not UTF-8 gets
// its record too. Nothing here throws into the game.

#include "game/game_time.h"
#include "replay/level_figures.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

enum class WinOutcome {
    NewBest,   // the first win of the level or a faster one; stored
    NotFaster, // the record stands (an equal time does not replace it)
    CheatRun,  // cheat mode was on during the run: never counts, nothing is read or written
    NotSaved,  // it would have been a new best, but the file could not be written
};

struct WinResult {
    WinOutcome outcome = WinOutcome::NotSaved;
    // The level's best after the offer: the new time, the standing record, or none.
    std::optional<GameTime> best;
    // The level's best before the offer (none for a cheat run, which reads nothing).
    std::optional<GameTime> previous;
    // The best medal won on the level after the offer, and whether this run won it first.
    Medal medal = Medal::None;
    bool newMedal = false;
};

// What records.json keeps of a level: its best time and the best medal won.
struct LevelRecords {
    std::optional<GameTime> best;
    Medal medal = Medal::None;
};

class RecordsStore {
  public:
    // The records under the user's data folder.
    RecordsStore();
    // The records under a given data folder (tests); an empty folder names no store.
    explicit RecordsStore(const std::filesystem::path& dataHome);

    std::optional<GameTime> best(std::string_view levelName, std::uint64_t contentHash) const;
    LevelRecords records(std::string_view levelName, std::uint64_t contentHash) const;

    // Offers a won run's game time and the medal it earned; a new best is stored at once, after
    // keepRun (when given) has kept its run: when keepRun says false, the record stands and the
    // outcome is NotSaved. A slower run that earned a better medal than the one kept (the
    // level's medal times were not known yet when the best was run) stores its medal beside the
    // standing time; the outcome stays NotFaster.
    WinResult offerWin(std::string_view levelName, std::uint64_t contentHash, GameTime gameTime,
                       bool cheatWasOn, const std::function<bool()>& keepRun = {},
                       Medal earned = Medal::None);

    // Empty when no data folder is known.
    const std::filesystem::path& file() const { return file_; }

    // $XDG_DATA_HOME, else $HOME/.local/share.
    static std::filesystem::path defaultDataHome();

  private:
    std::filesystem::path file_;
};

// A level name as a key of records.json. A name in UTF-8 that does not start with '/' is its
// own key (no level name can hold a '/', as none can name a file). Any other name is stored as
// '/' followed by the name with each '%' and each byte that is not part of a valid UTF-8
// character written as '%' and two upper-case hex digits: "bad\xff name" is "/bad%FF name".
// Two names never share a key, and levelNameOfKey gives the name back.
std::string recordKey(std::string_view levelName);
std::string levelNameOfKey(std::string_view key);

// The console line after a win: "Zeit 0:42,31 – neue Bestzeit!" (the first, or faster by less
// than shows), "Zeit 0:41,90 – 0,41 s schneller als die Bestzeit", "Zeit 0:45,00 – 2,69 s
// langsamer als die Bestzeit", "Zeit 0:42,31 – genau die Bestzeit", "Zeit 0:42,31 – mit
// Cheats, zählt nicht" or "Zeit 0:42,31 – nicht gespeichert". The difference is that of the
// two times as shown.
std::string winConsoleLine(GameTime gameTime, const WinResult& result);

} // namespace tarvel
