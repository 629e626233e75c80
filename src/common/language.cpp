/*
 * Holds the process's language and looks German source strings up in an English catalogue linked
 * into the program. languageFromEnvironment decides the language from the locale variables, and a
 * start calls setLanguage with it. translated then binary-searches the catalogue's sorted original
 * table on each call, and withValues fills numbered placeholders into the translated sentence.
 */
#include "common/language.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

// The English catalogue, po/en.po compiled by msgfmt (a GNU .mo file), embedded by CMake.
extern "C" const unsigned char tarvel_catalogue_en[];
// The catalogue's bytes run from the first symbol up to this one.
extern "C" const unsigned char tarvel_catalogue_en_end[];

namespace tarvel {

namespace {

// Shared by every function below; translated and decimalMark read it at each call.
Language current = Language::German;

std::string_view firstSet(const EnvironmentLookup& lookup,
                          std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = lookup(name);
        // A variable set to an empty string counts as unset, and the next name is tried.
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

enum class Asks { German, English, Other };

// What a locale or language name asks for: "de", "de_AT.UTF-8", "en_GB@euro", "fr".
Asks asks(std::string_view name) {
    // "de_AT.UTF-8" gives "de"; an empty name gives an empty tongue and so Other.
    const std::string_view tongue = name.substr(0, name.find_first_of("_.@"));
    if (tongue == "de") {
        return Asks::German;
    }
    return tongue == "en" ? Asks::English : Asks::Other;
}

std::uint32_t word(std::span<const unsigned char> mo, std::size_t at) {
    std::uint32_t value = 0;
    // The word is read in the machine's byte order. A word past the end reads as 0, so a cut-off
    // table finds nothing.
    if (at + sizeof value <= mo.size()) {
        std::memcpy(&value, mo.data() + at, sizeof value);
    }
    return value;
}

std::string_view moString(std::span<const unsigned char> mo, std::size_t tableEntry) {
    const std::uint32_t length = word(mo, tableEntry);
    const std::uint32_t offset = word(mo, tableEntry + 4);
    // Summed in size_t so that two 32-bit values cannot wrap.
    if (std::size_t{offset} + length > mo.size()) {
        return {};
    }
    return {reinterpret_cast<const char*>(mo.data()) + offset, length};
}

// The English of `german` in the .mo file (whose originals msgfmt sorts), or nullptr.
const char* lookUpEnglish(std::string_view german) {
    constexpr std::uint32_t kMagic = 0x950412de;
    const std::span<const unsigned char> mo{tarvel_catalogue_en, tarvel_catalogue_en_end};
    // Only a catalogue written in this machine's byte order has this magic word; any other
    // catalogue translates nothing.
    if (word(mo, 0) != kMagic) {
        return nullptr;
    }
    // The .mo header gives the entry count and the offsets of the two tables. Each table entry is
    // 8 bytes: the length, then the offset.
    const std::uint32_t count = word(mo, 8);
    const std::uint32_t originals = word(mo, 12);
    const std::uint32_t translations = word(mo, 16);
    std::uint32_t low = 0;
    std::uint32_t high = count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const std::string_view original = moString(mo, originals + 8 * std::size_t{middle});
        if (original == german) {
            const std::string_view english = moString(mo, translations + 8 * std::size_t{middle});
            // msgfmt leaves an untranslated entry empty; it falls back to the German.
            return english.empty() ? nullptr : english.data(); // each string ends in a NUL
        }
        if (original < german) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return nullptr;
}

} // namespace

Language languageFromEnvironment(const EnvironmentLookup& lookup) {
    const std::string_view locale = firstSet(lookup, {"LC_ALL", "LC_MESSAGES", "LANG"});
    // "C.UTF-8" counts as C.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) {
        return Language::German;
    }
    std::string_view list = firstSet(lookup, {"LANGUAGE"});
    bool namesOthers = false;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view name = list.substr(0, colon);
        const Asks entry = asks(name);
        if (entry != Asks::Other) {
            return entry == Asks::German ? Language::German : Language::English;
        }
        // Empty entries, as in "fr::it", do not count. Example: "fr:en" gives English at its
        // second entry, and "fr" alone gives English here.
        namesOthers = namesOthers || !name.empty();
        list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
    }
    if (namesOthers) {
        return Language::English;
    }
    // Example: LANG "fr_FR" gives English, "de_DE" German.
    return asks(locale) == Asks::German ? Language::German : Language::English;
}

Language languageFromEnvironment() {
    return languageFromEnvironment([](const char* name) { return std::getenv(name); });
}

Language language() {
    return current;
}

void setLanguage(Language chosen) {
    current = chosen;
}

char decimalMark() {
    return current == Language::German ? ',' : '.';
}

const char* translated(const char* german) {
    // In a .mo file the empty original's entry is the catalogue header, so the empty string is
    // never looked up.
    if (current == Language::German || *german == '\0') {
        return german;
    }
    const char* english = lookUpEnglish(german);
    return english != nullptr ? english : german;
}

std::string_view translated(std::string_view german) {
    if (current == Language::German || german.empty()) {
        return german;
    }
    const char* english = lookUpEnglish(german);
    return english != nullptr ? std::string_view{english} : german;
}

std::string withValues(std::string_view text, std::initializer_list<std::string_view> args) {
    const std::vector<std::string_view> values(args);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // For a next character below '1' this wraps to a huge index, but the range test rejects it
        // anyway.
        const std::size_t index = static_cast<std::size_t>(next - '1');
        // Example: "%2 von %1" with {"3", "5"} gives "5 von 3". "%0", "%%" and a number beyond the
        // arguments stay as written. "%10" is argument 1 followed by "0".
        if (text[i] == '%' && next >= '1' && next <= '9' && index < values.size()) {
            out += values[index];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace tarvel
