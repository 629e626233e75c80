/*
 * Turns each frame's held keys into the short run text and back. Both directions go through one
 * table that pairs each key bit with its letter and virtual-key code, so letters always print in
 * the table's order U, D, L, R, S. Decoding checks each run's count and letters, caps frames per
 * run and in total at kMaxRun, and reports the first problem through fail.
 */
#include "replay/key_runs.h"

#include "common/printable.h"
#include "platform/key_codes.h"

#include <array>
#include <cstddef>
#include <utility>

namespace tarvel::levelcheck {

namespace {

struct KeyLetter {
    std::uint8_t bit;
    char letter;
    int vk;
};

constexpr std::array<KeyLetter, 5> kLetters = {{
    {keys::Up, 'U', vk::Up},
    {keys::Down, 'D', vk::Down},
    {keys::Left, 'L', vk::Left},
    {keys::Right, 'R', vk::Right},
    {keys::Space, 'S', vk::Space},
}};

// A run longer than this is surely not a replay of a level.
constexpr long long kMaxRun = 100'000'000;

bool fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

// Returns -1 for any value that is not exactly one table bit, such as Up | Down.
int virtualKey(std::uint8_t keyBit) {
    for (const KeyLetter& k : kLetters) {
        if (k.bit == keyBit) {
            return k.vk;
        }
    }
    return -1;
}

std::string encodeInputs(const Inputs& inputs) {
    std::string out;
    std::size_t i = 0;
    while (i < inputs.size()) {
        std::size_t j = i;
        // A run ends at the first frame whose whole byte differs, yet only the key bits are
        // printed, so frames that differ only outside keys::All give neighbouring runs with the
        // same letters.
        while (j < inputs.size() && inputs[j] == inputs[i]) {
            ++j;
        }
        if (!out.empty()) {
            out += ' ';
        }
        // For example, the frames Up, Up and none give "2U 1-".
        out += std::to_string(j - i);
        const std::uint8_t held = inputs[i] & keys::All;
        if (held == 0) {
            out += '-';
        }
        for (const KeyLetter& k : kLetters) {
            if ((held & k.bit) != 0) {
                out += k.letter;
            }
        }
        i = j;
    }
    return out;
}

namespace {

// The key letters of a run, from i up to a blank or a comment: the keys held, and whether
// "-" (no key) was written. False at an unknown letter.
bool readKeyLetters(std::string_view text, std::size_t& i, std::uint8_t& held, bool& none,
                    std::string* error) {
    // A repeated letter only sets the same bit again, so "UU" reads as U.
    while (i < text.size() && !isBlank(text[i]) && text[i] != '#') {
        const char c = text[i];
        bool known = false;
        if (c == '-') {
            none = true;
            known = true;
        }
        for (const KeyLetter& k : kLetters) {
            if (c == k.letter) {
                held |= k.bit;
                known = true;
            }
        }
        if (!known) {
            fail(error, std::string("unknown key letter '") + c + "'");
            return false;
        }
        ++i;
    }
    return true;
}

} // namespace

std::optional<Inputs> decodeInputs(std::string_view text, std::string* error) {
    Inputs inputs;
    std::size_t i = 0;
    long long total = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        if (text[i] == '#') {
            // Stops at the line break, which the blank branch then skips.
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
            continue;
        }
        const std::size_t start = i;
        long long count = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            count = count * 10 + (text[i] - '0');
            // Checked at every digit, so count never grows far past kMaxRun and cannot overflow
            // however many digits follow.
            if (count > kMaxRun) {
                fail(error, "a run of more than " + std::to_string(kMaxRun) + " frames");
                return std::nullopt;
            }
            ++i;
        }
        // Fails when there are no digits (a letter comes first) or the count is 0; the message
        // shows up to 12 characters from the run's start.
        if (i == start || count == 0) {
            fail(error, "a run must start with a frame count above 0, at \"" +
                            printable(text.substr(start, 12)) + "\"");
            return std::nullopt;
        }
        std::uint8_t held = 0;
        bool none = false;
        if (!readKeyLetters(text, i, held, none, error)) {
            return std::nullopt;
        }
        // Rejects both a run with neither keys nor "-" ("3") and one with both ("3-U").
        if (none == (held != 0)) {
            fail(error, "a run needs keys (U, D, L, R, S) or \"-\", at \"" +
                            printable(text.substr(start, i - start)) + "\"");
            return std::nullopt;
        }
        total += count;
        // The total is capped as well: two runs of 60,000,000 frames fail here even though each
        // passes alone.
        if (total > kMaxRun) {
            fail(error, "more than " + std::to_string(kMaxRun) + " frames");
            return std::nullopt;
        }
        inputs.insert(inputs.end(), static_cast<std::size_t>(count), held);
    }
    return inputs;
}

} // namespace tarvel::levelcheck
