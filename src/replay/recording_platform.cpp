/*
 * Records a run as it is played. Each platform query goes to the inner platform first, and its
 * answer is returned unchanged and appended to the replay in the order the run asked. recordedHead
 * builds the replay's head from the level, the run's report, the seed and the run start.
 */
#include "replay/recording_platform.h"

#include <cstdlib>

namespace tarvel {

ReplayHead recordedHead(std::string_view levelName, const LevelRecord& level,
                        const RunReport& report, std::uint32_t seed, const RunStart& start) {
    // The head keeps the level's name and content hash beside the outcome figures (won, game time,
    // crashes, cheat) that sameOutcome later compares against a played run.
    return {.level = std::string(levelName),
            .levelHash = levelContentHash(level),
            .version = TARVEL_VERSION,
            .won = report.won,
            .gameTimeMs = report.gameTime.milliseconds(),
            .crashes = report.crashes,
            .cheat = report.cheat,
            .seed = seed,
            .start = start};
}

RecordingPlatform::RecordingPlatform(Platform& inner) : inner_(inner) {
    replay_.reserve(kReservedFrames, kReservedAnswerBytes);
}

std::int32_t RecordingPlatform::msclock() {
    const std::int32_t reading = inner_.msclock();
    replay_.addClock(reading);
    return reading;
}

std::int16_t RecordingPlatform::keyState(int vk) {
    const std::int16_t state = inner_.keyState(vk);
    replay_.addKey(vk, state);
    return state;
}

MousePosition RecordingPlatform::mousePosition() {
    const MousePosition position = inner_.mousePosition();
    replay_.addMouse(position);
    return position;
}

bool RecordingPlatform::readJoystick(JoystickReading& reading) {
    const bool present = inner_.readJoystick(reading);
    replay_.addJoystick(present, reading);
    return present;
}

std::string RecordingPlatform::clipboardText() {
    std::string text = inner_.clipboardText();
    replay_.addClipboard(text);
    return text;
}

void RecordingPlatform::pumpMessages(std::u32string& typed) {
    // The caller's string may already hold text; only what this pump appended is recorded.
    const std::size_t before = typed.size();
    inner_.pumpMessages(typed);
    replay_.addTyped(std::u32string_view(typed).substr(before));
}

bool RecordingPlatform::displayLost() {
    const bool lost = inner_.displayLost();
    replay_.addFlag(Query::DisplayLost, lost);
    return lost;
}

bool RecordingPlatform::quitRequested() {
    const bool quit = inner_.quitRequested();
    replay_.addFlag(Query::QuitRequested, quit);
    return quit;
}

void RecordingPlatform::exitProcess(int code) {
    inner_.exitProcess(code);
    // Not reached: a platform's exitProcess ends the program or throws.
    std::abort();
}

} // namespace tarvel
