#pragma once
// The in-run console: six lines (0 the oldest, 5 the prompt ">" + text + "_"), its slide
// position, the commands that change the run settings, and its steps within a frame.

#include "common/run_settings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvel {

class Platform;

struct ConsoleState {
    std::array<std::string, 6> consolelines; // UTF-8
    // 0 hidden; positive: shown, the panel's lower edge in virtual units; negative: closing.
    std::int16_t consolepos = 0;
    friend bool operator==(const ConsoleState&, const ConsoleState&) = default;
};

// Appends a log line: lines 1 to 4 move up, line 4 becomes the text, line 5 an empty prompt.
void consoleadd(ConsoleState& console, std::string_view text);

// Executes the prompt line.
void parseconsole(ConsoleState& console, RunSettings& settings);

// Home opens (and empties the typed keys), End closes.
void consoleOpenCloseKeys(ConsoleState& console, Platform& platform, std::u32string& typedkeys);

// When the console is shown: an empty prompt line becomes ">_".
void ensurePrompt(ConsoleState& console);

// Consumes the typed characters into the prompt (Enter executes it, Backspace deletes) and
// empties the buffer.
void consoleTyping(ConsoleState& console, RunSettings& settings, std::u32string& typedkeys);

// Slides an opening or closing console by 5 virtual units; Shift+Ctrl snaps it.
void consoleSlide(ConsoleState& console, const RunSettings& settings, Platform& platform);

} // namespace tarvel
