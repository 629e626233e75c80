#pragma once
// The language the programs speak. The words in the source are German, the game's own
// language; po/en.po holds their English (GNU gettext's catalogue form, compiled by msgfmt
// when the program is built and carried inside it). HACKING.md tells how to add a string.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvel {

enum class Language { German, English };

// Reads one environment variable; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The language the environment asks for, by gettext's order: the locale is the first set and
// non-empty of LC_ALL, LC_MESSAGES and LANG; when it is C, POSIX or none, German (LANGUAGE then
// does not count). Otherwise LANGUAGE's list, when set, is read from its front: the first entry
// naming German or English decides, and a list naming only other languages asks for English.
// Without LANGUAGE the locale's language decides: German for "de", English for any other.
Language languageFromEnvironment(const EnvironmentLookup& lookup);
Language languageFromEnvironment(); // from the process environment

// The language of this process: German until a program's start sets it.
Language language();
void setLanguage(Language chosen);

// The words in the current language: the German itself, or its English from the catalogue
// (the German again when the catalogue lacks it; the catalogue test sees that it never does).
const char* translated(const char* german);
std::string_view translated(std::string_view german);

// The mark between whole seconds and hundredths: "0:42,31" in German, "0:42.31" in English.
char decimalMark();

// Marks words for the catalogue where they sit in a table; translated() them when shown.
constexpr const char* translatable(const char* german) {
    return german;
}

// The text with %1 to %9 replaced by the arguments, in their order in the text of the language:
// the German and English sentences may place them differently.
std::string withValues(std::string_view text, std::initializer_list<std::string_view> args);

} // namespace tarvel
