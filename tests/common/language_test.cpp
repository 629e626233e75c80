/*
 * Checks how German or English is picked from environment variables read through a lookup
 * callback, how German source text is looked up in the English catalogue, and how numbered
 * placeholders are filled. The chosen language is global state that setLanguage sets and
 * translated reads.
 */
#include "common/language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tarvel {
namespace {

struct EnvironmentCase {
    std::map<std::string, std::string> environment;
    Language expected;
};

class LanguageTest : public ::testing::Test {
  protected:
    // Without this reset, a test that switches to English would change what later tests see; the
    // translation test relies on German being in effect when it starts.
    void TearDown() override { setLanguage(Language::German); }

    // Looks names up in the given map: an absent name gives nullptr, which the chooser treats as
    // unset, and the returned pointers point into the map, which outlives the call.
    static Language choose(const std::map<std::string, std::string>& environment) {
        return languageFromEnvironment([&](const char* name) -> const char* {
            const auto it = environment.find(name);
            return it == environment.end() ? nullptr : it->second.c_str();
        });
    }
};

// German is the fallback for no locale, for the C and POSIX locales and for empty values; only a
// German locale name such as de_DE or de_AT chooses German, and any other locale gives English. A
// LANGUAGE list is split at colons and its empty entries are skipped; if it names no known
// language, as with "fr:it", English wins over a German locale, while a list of only empty entries
// leaves the choice to the locale.
TEST_F(LanguageTest, TheEnvironmentChoosesByGettextsOrder) {
    const EnvironmentCase cases[] = {
        {{}, Language::German},
        {{{"LANG", "C"}}, Language::German},
        {{{"LANG", "POSIX"}}, Language::German},
        {{{"LANG", "C.UTF-8"}}, Language::German},
        {{{"LANG", ""}}, Language::German},
        {{{"LANG", "de_DE.UTF-8"}}, Language::German},
        {{{"LANG", "de_AT@euro"}}, Language::German},
        {{{"LANG", "en_US.UTF-8"}}, Language::English},
        {{{"LANG", "fr_FR.UTF-8"}}, Language::English},
        {{{"LANG", "deu"}}, Language::English}, // not "de": no German locale name
        // LC_ALL over LC_MESSAGES over LANG; an empty one does not count.
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, Language::English},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_CH.UTF-8"}}, Language::German},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "de_DE.UTF-8"}}, Language::German},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "C"}}, Language::German},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}}, Language::German},
        // LANGUAGE counts only when the locale is not C, and its first known language decides.
        {{{"LANGUAGE", "en"}}, Language::German},
        {{{"LANGUAGE", "en"}, {"LANG", "C"}}, Language::German},
        {{{"LANGUAGE", "en"}, {"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LANGUAGE", "de:en"}, {"LANG", "en_US.UTF-8"}}, Language::German},
        {{{"LANGUAGE", "fr:de_DE:en"}, {"LANG", "en_US.UTF-8"}}, Language::German},
        {{{"LANGUAGE", "fr:it"}, {"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LANGUAGE", ""}, {"LANG", "de_DE.UTF-8"}}, Language::German},
        {{{"LANGUAGE", "::en_GB"}, {"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LANGUAGE", ":"}, {"LANG", "de_DE.UTF-8"}}, Language::German},
    };
    for (const EnvironmentCase& c : cases) {
        // Lists the case's variables so that a failing comparison shows which environment it came
        // from.
        std::string shown;
        for (const auto& [name, value] : c.environment) {
            shown += name + "=" + value + " ";
        }
        EXPECT_EQ(choose(c.environment), c.expected) << shown;
    }
}

TEST_F(LanguageTest, EnglishComesFromTheCatalogueAndGermanStaysAsItIs) {
    const char* german = "Zeit %1 – neue Bestzeit!";
    EXPECT_EQ(translated(german), german); // the very same words, not a copy
    setLanguage(Language::English);
    // With English set, the same German pointer is looked up and the catalogue's English is
    // returned; the string_view overload gives the same words.
    EXPECT_STREQ(translated(german), "Time %1 – new best time!");
    EXPECT_EQ(translated(std::string_view{german}), "Time %1 – new best time!");
    // Words the catalogue lacks and the empty text stay as they are.
    EXPECT_STREQ(translated("kein Eintrag im Katalog"), "kein Eintrag im Katalog");
    EXPECT_STREQ(translated(""), "");
}

// %n is replaced by the n-th argument, counting from 1, as often as it appears; a number with no
// argument and a bare percent sign are copied unchanged.
TEST_F(LanguageTest, WithValuesPlacesTheArgumentsWhereTheTextSays) {
    struct Case {
        std::string_view text;
        std::string expected;
    };
    const Case cases[] = {
        {"Level %1 von %2", "Level 3 von 12"},
        {"%2 levels, this is %1", "12 levels, this is 3"},
        {"100% und %3 und %", "100% und %3 und %"}, // no such argument: kept as written
        {"%1%1", "33"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withValues(c.text, {"3", "12"}), c.expected) << c.text;
    }
}

} // namespace
} // namespace tarvel
