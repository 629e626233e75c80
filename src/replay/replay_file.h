#pragma once
// A replay: everything a run read from the outside world, frame by frame, and a head that
// names the level and tells how the run ended. The run's rules are deterministic, so the same
// answers played back give the same run bit for bit. The text form is docs/replays.md.

#include "common/language.h"
#include "console/console.h"
#include "game/game_state.h"
#include "levels/level.h"
#include "platform/platform.h"
#include "replay/answer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// What a run takes over from the game as the run before left it, and reads: the runner's
// vertical speed and animation clock, the run settings (the console changes them, Pause is
// never reset by a run), the console with its prompt, typed keys not yet taken, the clock of
// the last cheat sound and the last joystick reading (kept when a query fails).
struct RunStart {
    float yspeed = 0;
    float animtime = 0;
    RunSettings settings; // levelstep and cheatmode: the run sets them itself
    ConsoleState console;
    std::u32string typedkeys;
    std::int32_t cheattick = 0;
    JoystickReading joystick;

    bool operator==(const RunStart& other) const;
};

// The run start as the game's state holds it now, and the state made like it again.
RunStart runStartOf(const GameState& state);
void applyRunStart(const RunStart& start, GameState& state);

// How the run ended, and what it ran.
struct ReplayHead {
    std::string level;           // the level's name
    std::uint64_t levelHash = 0; // levelContentHash of the level played
    std::string version;         // the program that recorded it
    bool won = false;            // else the run was left (Escape, a level step, a quit request)
    std::int64_t gameTimeMs = 0;
    int crashes = 0;
    bool cheat = false; // cheat mode was on at some time in the run
    // The seed of the run's random source (the pattern of the dissolve after a crash), so
    // that a replay shows the same pictures.
    std::uint32_t seed = 0;
    RunStart start;
};

class Replay {
  public:
    ReplayHead head;

    // Room for this many frames and bytes of packed answers (a few each, see
    // answer_codec.h), so that recording allocates nothing per frame.
    void reserve(std::size_t frames, std::size_t answerBytes);

    // Empties the replay for the next run; the reserved room stays.
    void clear();

    // Opens the next frame; answers before the first call belong to frame 0, the run's start.
    void startFrame();

    void addClock(std::int32_t reading);
    void addKey(int vk, std::int16_t state);
    // A run of key answers as it stands (a replay read from text).
    void addKeyRun(int firstKey, int lastKey, int times, std::int16_t state);
    void addMouse(MousePosition position);
    void addJoystick(bool present, const JoystickReading& reading);
    void addTyped(std::u32string_view typed);
    void addClipboard(std::string_view text);
    void addFlag(Query query, bool value); // DisplayLost, QuitRequested

    // Frames recorded; frame 0 is the run's start, the others begin at Game's frames.
    std::size_t frameCount() const { return frameStarts_.size(); }
    // Where frame k's answers begin and end, for answerAt().
    std::size_t frameBegin(std::size_t k) const { return frameStarts_[k]; }
    std::size_t frameEnd(std::size_t k) const;
    // The answer that begins at `at` (a frame's begin, or a `next` from before), and where
    // the next one begins.
    Answer answerAt(std::size_t at, std::size_t& next) const;
    // Frame k's answers, all of them (a frame of a long wait holds many).
    std::vector<Answer> frame(std::size_t k) const;
    std::u32string typed(const Answer& answer) const;
    std::string_view clipboard(const Answer& answer) const;
    // The bytes the answers take.
    std::size_t answerBytes() const { return packed_.size(); }

    bool operator==(const Replay& other) const;

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Notes where the next answer begins, before it is packed.
    void beginAnswer();
    void add(const Answer& answer);
    // Packs `answer` in place of the frame's last one.
    void replaceLast(const Answer& answer);
    // Joins a single key answered `times` times onto the run before it, when they match.
    void joinKeyRun();

    std::vector<std::uint8_t> packed_; // the answers, see answer_codec.h
    std::vector<std::uint32_t> frameStarts_{0};
    // Where the current frame's last two answers begin (kNone: not in this frame), so that
    // key asks can be joined into runs as they come.
    std::size_t lastAt_ = kNone;
    std::size_t beforeLastAt_ = kNone;
};

// A stable 64-bit FNV-1a hash of what decides a level's play: lanes 0 to 7, Grav and BgImg.
std::uint64_t levelContentHash(const LevelRecord& level);
// The hash as replays and the records file write it: 16 lower-case hex digits.
std::string levelHashText(std::uint64_t hash);

// Limits of a replay text that is read; anything beyond them is refused. A frame line is long
// only when the run waits inside a frame (the mouse button held at the start, the Pause key
// held): every round of such a wait asks its questions again.
inline constexpr std::size_t kReplayMaxLineBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kReplayMaxFileBytes = 256 * 1024 * 1024;
inline constexpr int kReplayVersion = 1;
// The first word of a replay and its last line.
inline constexpr std::string_view kReplayMagic = "tarvel-replay";
inline constexpr std::string_view kReplayEnd = "end";
// Why a file beyond kReplayMaxFileBytes is refused (translated where it is told).
inline constexpr const char* kReplayTooLarge = translatable("größer, als ein Replay sein kann");

std::string writeReplay(const Replay& replay);

// A replay read from its text, or the one line that says what is wrong with it.
struct ReplayReading {
    std::optional<Replay> replay;
    std::string error;
};
ReplayReading readReplay(std::string_view text);

// The file forms; an error is one line. Saving writes a temporary file and renames it.
ReplayReading loadReplayFile(const std::string& path);
bool saveReplayFile(const Replay& replay, const std::string& path, std::string& error);

} // namespace tarvel
