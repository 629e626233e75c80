#pragma once
// The questions a run asks its platform whose answers a replay keeps, and one answer as a
// replay hands it out. The replay file and the packed form in memory (answer_codec.h) both
// build on these.

#include "platform/platform.h"

#include <cstdint>

namespace tarvel {

// The platform queries whose answers a replay holds, in the order the run asked them.
enum class Query : std::uint8_t {
    Clock,         // msclock()
    Key,           // keyState(vk): a run of equal answers, see Answer
    Mouse,         // mousePosition()
    Joystick,      // readJoystick()
    Typed,         // pumpMessages(): the characters it typed
    Clipboard,     // clipboardText()
    DisplayLost,   // displayLost()
    QuitRequested, // quitRequested()
};

// One answer, or for Key a run of equal answers: the keys firstKey to lastKey, each asked
// `times` in a row, all answered `value` (the key-state sweep asks 256 keys twice each). A
// replay keeps its answers packed and hands them out one at a time in this form.
struct Answer {
    Query query = Query::Clock;
    std::int32_t value = 0; // Clock: the reading; Key: the state; the rest: 1 for true
    int firstKey = 0;
    int lastKey = 0;
    int times = 1;
    MousePosition mouse{};
    JoystickReading joystick{};   // when value is 1 (a joystick was there)
    std::uint32_t textStart = 0;  // Typed, Clipboard: where the text lies in the replay
    std::uint32_t textLength = 0; // in characters
};

} // namespace tarvel
