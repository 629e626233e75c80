/*
 * Parses the figures text of levels and turns run times into medals and the words of the win
 * caption. Medal times and run times are compared only as shown hundredths: medalTimeOf rounds a
 * run up to a whole hundredth, and medalOf cuts both sides down to hundredths. findFigures walks
 * the text line by line until a parsed line carries the wanted content hash. parseLine requires
 * stars from 1 to 5 and medal times that are all present or all "-", ordered from gold to bronze.
 */
#include "replay/level_figures.h"

#include "common/language.h"
#include "platform/resources.h"
#include "replay/tab_text.h"

namespace tarvel {

namespace {

constexpr std::string_view kFiguresResource = "figures.txt";
constexpr std::int32_t kMsPerHundredth = 10;
constexpr int kFewestStars = 1;
constexpr int kMostStars = 5;

// The time as the game shows it, in whole hundredths.
std::int32_t shownHundredths(GameTime time) {
    // The time is cut down, not rounded: 41209 ms shows as 4120.
    return time.milliseconds() / kMsPerHundredth;
}

GameTime fromMilliseconds(std::int64_t ms) {
    // Passes ms / 100, so 41200 ms goes in as 412 tenths.
    return GameTime::fromTenths(static_cast<double>(ms) / 100.0);
}

// A medal time in whole milliseconds, a whole hundredth of at most a day; "-" for none.
bool readMedalTime(std::string_view field, std::optional<GameTime>& time) {
    constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;
    if (field == "-") {
        time.reset();
        return true;
    }
    std::int64_t ms = 0;
    // A medal time must be whole hundredths: 41200 passes, while 41205, any negative value and
    // anything over a day fail.
    if (!readNumber(field, ms) || ms < 0 || ms > kDayMs || ms % kMsPerHundredth != 0) {
        return false;
    }
    time = fromMilliseconds(ms);
    return true;
}

std::optional<FiguresLine> parseLine(std::string_view line) {
    FiguresLine parsed;
    parsed.level = nextField(line);
    const std::string_view hash = nextField(line);
    const std::string_view ms = nextField(line);
    const std::string_view stars = nextField(line);
    std::optional<GameTime> gold;
    std::optional<GameTime> silver;
    std::optional<GameTime> bronze;
    if (!readNumber(hash, parsed.levelHash, 16) || !readNumber(ms, parsed.msPerFrame) ||
        parsed.msPerFrame <= 0 || !readNumber(stars, parsed.figures.stars) ||
        parsed.figures.stars < kFewestStars || parsed.figures.stars > kMostStars ||
        !readMedalTime(nextField(line), gold) || !readMedalTime(nextField(line), silver) ||
        !readMedalTime(nextField(line), bronze)) {
        return std::nullopt;
    }
    parsed.goldRun = nextField(line);
    parsed.silverRun = nextField(line);
    // The bronze run is whatever nextField left of the line.
    parsed.bronzeRun = line;
    const bool all = gold && silver && bronze;
    // A line with some but not all medal times, for example gold and silver with bronze "-", is
    // rejected.
    if (all != (gold || silver || bronze)) {
        return std::nullopt;
    }
    if (all) {
        // Gold is the fastest medal: a line that says otherwise is damaged.
        if (silver->fasterThan(*gold) || bronze->fasterThan(*silver)) {
            return std::nullopt;
        }
        parsed.figures.medals = MedalTimes{*gold, *silver, *bronze};
    }
    return parsed;
}

} // namespace

GameTime medalTimeOf(GameTime runTime) {
    const std::int64_t ms = runTime.milliseconds();
    // Rounds up to the next multiple of 10 ms: 41203 becomes 41210 and 41200 stays, so the run
    // that set the time still earns it.
    return fromMilliseconds((ms + kMsPerHundredth - 1) / kMsPerHundredth * kMsPerHundredth);
}

Medal medalOf(GameTime time, const MedalTimes& medals) {
    const std::int32_t shown = shownHundredths(time);
    // Ties earn the better medal: 41205 ms against a gold of 41200 both show as 4120, so the
    // result is gold.
    if (shown <= shownHundredths(medals.gold)) {
        return Medal::Gold;
    }
    if (shown <= shownHundredths(medals.silver)) {
        return Medal::Silver;
    }
    if (shown <= shownHundredths(medals.bronze)) {
        return Medal::Bronze;
    }
    return Medal::None;
}

std::string_view medalKey(Medal medal) {
    switch (medal) {
    case Medal::Gold:
        return "gold";
    case Medal::Silver:
        return "silver";
    case Medal::Bronze:
        return "bronze";
    case Medal::None:
        break;
    }
    // None gives the empty key.
    return "";
}

Medal medalOfKey(std::string_view key) {
    for (const Medal medal : {Medal::Gold, Medal::Silver, Medal::Bronze}) {
        if (!key.empty() && key == medalKey(medal)) {
            return medal;
        }
    }
    return Medal::None;
}

std::string medalName(Medal medal) {
    switch (medal) {
    case Medal::Gold:
        return translated("Gold");
    case Medal::Silver:
        return translated("Silber");
    case Medal::Bronze:
        return translated("Bronze");
    case Medal::None:
        break;
    }
    return {};
}

std::string winCaption(GameTime time, const std::optional<MedalTimes>& medals, bool cheat) {
    const std::string shown = formatGameTime(time);
    // Cheat is checked first, so a cheat run gets no medal words even when the level has medal
    // times.
    if (cheat) {
        return withValues(translated("Geschafft! %1 (mit Cheats keine Medaille)"), {shown});
    }
    if (!medals) {
        return withValues(translated("Geschafft! %1"), {shown});
    }
    const Medal medal = medalOf(time, *medals);
    // The medal to aim for next: gold's own time once gold is won.
    const Medal next =
        medal == Medal::Gold ? Medal::Gold : static_cast<Medal>(static_cast<int>(medal) + 1);
    const GameTime nextTime = next == Medal::Gold     ? medals->gold
                              : next == Medal::Silver ? medals->silver
                                                      : medals->bronze;
    const std::string nextWords =
        withValues(translated("%1 bis %2"), {medalName(next), formatGameTime(nextTime)});
    if (medal == Medal::None) {
        return withValues(translated("Geschafft! %1 (%2)"), {shown, nextWords});
    }
    return withValues(translated("%1! %2 (%3)"), {medalName(medal), shown, nextWords});
}

std::optional<FiguresLine> findFigures(std::string_view text, std::uint64_t levelHash) {
    while (!text.empty()) {
        const std::string_view line = nextLine(text);
        // Blank lines and comments are skipped; a line that fails to parse is skipped too, and the
        // search goes on.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto parsed = parseLine(line);
        if (parsed && parsed->levelHash == levelHash) {
            return parsed;
        }
    }
    return std::nullopt;
}

std::string_view builtinFiguresText() {
    const auto bytes = resource(kFiguresResource);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace tarvel
