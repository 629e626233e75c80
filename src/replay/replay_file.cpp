// The replay in memory, the level content hash and the replay files.

#include "replay/replay_file.h"

#include "common/language.h"
#include "common/printable.h"
#include "common/system_error_words.h"
#include "platform/regular_file.h"
#include "replay/answer_codec.h"

#include <bit>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tarvel {

namespace {

// These are the 64-bit FNV-1a offset basis and prime. hashByte xors in each byte before it
// multiplies, which is the FNV-1a order.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

void hashByte(std::uint64_t& hash, std::uint8_t byte) {
    hash ^= byte;
    hash *= kFnvPrime;
}

// Little-endian, so that the hash does not depend on the machine.
void hashWord(std::uint64_t& hash, std::uint32_t word) {
    // The lowest byte goes first: 0x0A0B0C0D is hashed as 0D, 0C, 0B, 0A on any machine.
    for (int shift = 0; shift < 32; shift += 8) {
        hashByte(hash, static_cast<std::uint8_t>(word >> shift));
    }
}

} // namespace

void Replay::reserve(std::size_t frames, std::size_t answerBytes) {
    frameStarts_.reserve(frames);
    packed_.reserve(answerBytes);
}

// The floats are compared by bit pattern, so a NaN equals the same NaN and -0 differs from +0,
// matching what a text round trip must keep. levelstep, cheatmode, sharpscale and colourAid are
// not among the compared settings.
bool RunStart::operator==(const RunStart& other) const {
    const RunSettings& a = settings;
    const RunSettings& b = other.settings;
    const auto sameBits = [](float x, float y) {
        return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y);
    };
    return sameBits(yspeed, other.yspeed) && sameBits(animtime, other.animtime) &&
           a.soundon == b.soundon && a.viewdepth == b.viewdepth && a.showfps == b.showfps &&
           a.levelkeys == b.levelkeys && a.showboxes == b.showboxes &&
           a.consoleheight == b.consoleheight && a.paused == b.paused &&
           console.consolelines == other.console.consolelines &&
           console.consolepos == other.console.consolepos && typedkeys == other.typedkeys &&
           cheattick == other.cheattick && joystick.x == other.joystick.x &&
           joystick.y == other.joystick.y && joystick.buttons == other.joystick.buttons;
}

RunStart runStartOf(const GameState& state) {
    RunStart start;
    start.yspeed = state.runner.yspeed;
    start.animtime = state.runner.animtime;
    start.settings = state.settings;
    // Both are cleared because the run sets them itself, so a start never carries them over.
    start.settings.levelstep = 0;
    start.settings.cheatmode = false;
    start.console = state.console;
    start.typedkeys = state.typedkeys;
    start.cheattick = state.cheattick;
    start.joystick = state.joystick;
    return start;
}

void applyRunStart(const RunStart& start, GameState& state) {
    state.runner.yspeed = start.yspeed;
    state.runner.animtime = start.animtime;
    // The scale and the colour aid belong to the display, not to the run: a watched run shows
    // the watcher's own.
    const bool sharpscale = state.settings.sharpscale;
    const bool colourAid = state.settings.colourAid;
    state.settings = start.settings;
    state.settings.sharpscale = sharpscale;
    state.settings.colourAid = colourAid;
    state.console = start.console;
    state.typedkeys = start.typedkeys;
    state.cheattick = start.cheattick;
    state.joystick = start.joystick;
}

// frameStarts_ goes back to the single offset 0 for frame 0. Neither clear nor assign gives up the
// vector's capacity, so reserve's room stays. Resetting both offsets keeps a key answer from
// joining one from the last run.
void Replay::clear() {
    head = ReplayHead{};
    packed_.clear();
    frameStarts_.assign(1, 0);
    lastAt_ = kNone;
    beforeLastAt_ = kNone;
}

// Each frame starts at the current packed size. Forgetting the last two answers keeps key runs
// from joining across frames.
void Replay::startFrame() {
    frameStarts_.push_back(static_cast<std::uint32_t>(packed_.size()));
    lastAt_ = kNone;
    beforeLastAt_ = kNone;
}

// The frame's last answer moves to beforeLastAt_ before the new one's offset is taken; joinKeyRun
// reads both.
void Replay::beginAnswer() {
    beforeLastAt_ = lastAt_;
    lastAt_ = packed_.size();
}

void Replay::add(const Answer& answer) {
    beginAnswer();
    answer_codec::append(packed_, answer);
}

// This cuts the bytes back to where the last answer began and packs the new one there. It works
// because lastAt_ always points at the newest packed answer.
void Replay::replaceLast(const Answer& answer) {
    packed_.resize(lastAt_);
    answer_codec::append(packed_, answer);
}

void Replay::addClock(std::int32_t reading) {
    add({.query = Query::Clock, .value = reading});
}

// The same key asked again with the same state raises times and does not add an answer. Example:
// keys 65, 66 and 67, each read once as 0. 65 adds [65..65]. 66 adds [66..66], which joinKeyRun
// folds into [65..66]. 67 folds in the same way, giving [65..67].
void Replay::addKey(int vk, std::int16_t state) {
    if (lastAt_ != kNone) {
        std::size_t next = 0;
        Answer last = answerAt(lastAt_, next);
        if (last.query == Query::Key && last.value == state && last.firstKey == vk &&
            last.lastKey == vk) {
            ++last.times;
            replaceLast(last);
            joinKeyRun();
            return;
        }
    }
    add({.query = Query::Key, .value = state, .firstKey = vk, .lastKey = vk});
    joinKeyRun();
}

void Replay::addKeyRun(int firstKey, int lastKey, int times, std::int16_t state) {
    add({.query = Query::Key,
         .value = state,
         .firstKey = firstKey,
         .lastKey = lastKey,
         .times = times});
}

// A join needs the same state and count and a next key number. Afterwards the run is the last
// answer and nothing before it is tracked. A single key asked repeatedly joins once its count
// reaches the run's.
void Replay::joinKeyRun() {
    if (beforeLastAt_ == kNone) {
        return;
    }
    std::size_t next = 0;
    Answer run = answerAt(beforeLastAt_, next);
    const Answer single = answerAt(lastAt_, next);
    if (run.query == Query::Key && run.value == single.value && run.times == single.times &&
        run.lastKey + 1 == single.firstKey) {
        run.lastKey = single.lastKey;
        lastAt_ = beforeLastAt_;
        beforeLastAt_ = kNone;
        replaceLast(run);
    }
}

void Replay::addMouse(MousePosition position) {
    add({.query = Query::Mouse, .mouse = position});
}

void Replay::addJoystick(bool present, const JoystickReading& reading) {
    // An absent joystick packs no reading, only the value 0.
    Answer answer{.query = Query::Joystick, .value = present ? 1 : 0};
    if (present) {
        answer.joystick = reading;
    }
    add(answer);
}

void Replay::addTyped(std::u32string_view typed) {
    beginAnswer();
    answer_codec::appendTyped(packed_, typed);
}

void Replay::addClipboard(std::string_view text) {
    beginAnswer();
    answer_codec::appendClipboard(packed_, text);
}

void Replay::addFlag(Query query, bool value) {
    add({.query = query, .value = value ? 1 : 0});
}

// The last frame has no following start, so it ends at the end of the packed bytes.
std::size_t Replay::frameEnd(std::size_t k) const {
    return k + 1 < frameStarts_.size() ? frameStarts_[k + 1] : packed_.size();
}

Answer Replay::answerAt(std::size_t at, std::size_t& next) const {
    return answer_codec::read(packed_, at, next);
}

std::vector<Answer> Replay::frame(std::size_t k) const {
    std::vector<Answer> answers;
    for (std::size_t at = frameBegin(k); at < frameEnd(k);) {
        // at is passed as both position and next, so each read moves the loop forward.
        answers.push_back(answerAt(at, at));
    }
    return answers;
}

std::u32string Replay::typed(const Answer& answer) const {
    return answer_codec::typedText(packed_, answer);
}

// The view points into packed_ and holds only while packed_ is not changed by a later add.
std::string_view Replay::clipboard(const Answer& answer) const {
    return {reinterpret_cast<const char*>(packed_.data()) + answer.textStart, answer.textLength};
}

bool Replay::operator==(const Replay& other) const {
    const ReplayHead& a = head;
    const ReplayHead& b = other.head;
    // The packing is one form for each sequence of answers.
    return a.level == b.level && a.levelHash == b.levelHash && a.version == b.version &&
           a.won == b.won && a.gameTimeMs == b.gameTimeMs && a.crashes == b.crashes &&
           a.cheat == b.cheat && a.seed == b.seed && a.start == b.start &&
           frameStarts_ == other.frameStarts_ && packed_ == other.packed_;
}

std::uint64_t levelContentHash(const LevelRecord& level) {
    std::uint64_t hash = kFnvOffset;
    // Each lane's length first, so that moving a tile from one lane to the next changes it.
    for (const std::string& lane : level.lines) {
        // The length is hashed as four bytes, then each character as one byte. Grav follows as its
        // raw float bits.
        hashWord(hash, static_cast<std::uint32_t>(lane.size()));
        for (const char c : lane) {
            hashByte(hash, static_cast<std::uint8_t>(c));
        }
    }
    hashWord(hash, std::bit_cast<std::uint32_t>(level.grav));
    hashByte(hash, level.bgimg);
    return hash;
}

namespace {

// Why a replay file could not be read, after its path.
std::string readFailure(FileRead read, int error) {
    switch (read) {
    case FileRead::Folder:
        return translated("ein Ordner, kein Replay");
    case FileRead::NotRegular:
        return translated("keine gewöhnliche Datei");
    case FileRead::TooLarge:
        return translated(kReplayTooLarge);
    case FileRead::Missing:
        return translated("die Datei gibt es nicht");
    case FileRead::Read:
    case FileRead::Failed:
        break;
    }
    // A plain read failure is told by the system error number when there is one.
    return error != 0 ? systemErrorWords(error) : translated("Grund unbekannt");
}

} // namespace

ReplayReading loadReplayFile(const std::string& path) {
    std::string text;
    int error = 0;
    const FileRead read = readRegularFile(path, kReplayMaxFileBytes, text, error);
    if (read != FileRead::Read) {
        // The path is made printable before it prefixes the reason, so the error stays one
        // readable line.
        return {std::nullopt, printable(path) + ": " + readFailure(read, error)};
    }
    ReplayReading reading = readReplay(text);
    if (!reading.replay) {
        reading.error = printable(path) + ": " + reading.error;
    }
    return reading;
}

bool saveReplayFile(const Replay& replay, const std::string& path, std::string& error) {
    const std::string temporary = path + ".part";
    {
        const std::string text = writeReplay(replay);
        // errno is cleared first, so a reason left by an earlier call is not reported.
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
            // The streams keep the system's reason in errno (a missing folder, a full disk).
            const int reason = errno;
            error = withValues(translated("%1: lässt sich nicht schreiben: %2"),
                               {printable(temporary), reason != 0 ? systemErrorWords(reason)
                                                                  : translated("Grund unbekannt")});
            return false;
        }
    }
    std::error_code ec;
    // Renaming over the path replaces an older file, so a failed write leaves the old replay at
    // the path as it was.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = withValues(translated("%1: lässt sich nicht schreiben: %2"),
                           {printable(path), systemErrorWords(ec.value())});
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace tarvel
