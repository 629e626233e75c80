/*
 * Puts into words why a system call failed, in the current language. Common error codes have their
 * own German words, translated at each call; any other code is named by its symbol or its number.
 */
#include "common/system_error_words.h"

#include "common/language.h"

#include <cerrno>
#include <cstring>

namespace tarvel {

namespace {

struct ErrnoWords {
    int code;
    const char* words;
};
// Different codes may share one text, so the catalogue holds it once.
constexpr ErrnoWords kErrnoWords[] = {
    {EACCES, translatable("keine Berechtigung")},
    {EPERM, translatable("keine Berechtigung")},
    {ENOSPC, translatable("kein Platz mehr auf dem Datenträger")},
    {EDQUOT, translatable("kein Platz mehr auf dem Datenträger")},
    {EROFS, translatable("der Datenträger ist schreibgeschützt")},
    {ENOENT, translatable("den Ordner gibt es nicht")},
    {ENOTDIR, translatable("ein Teil des Pfads ist kein Ordner")},
    {EISDIR, translatable("dort ist ein Ordner")},
    {ENAMETOOLONG, translatable("der Name ist zu lang")},
    {ELOOP, translatable("zu viele symbolische Verweise hintereinander (im Kreis?)")},
    {EIO, translatable("Ein-/Ausgabefehler des Datenträgers")},
    {EMFILE, translatable("zu viele offene Dateien")},
    {ENFILE, translatable("zu viele offene Dateien")},
    {EBUSY, translatable("die Datei ist in Benutzung")},
    {ETXTBSY, translatable("die Datei ist in Benutzung")},
    {EFBIG, translatable("die Datei wäre zu groß")},
};

} // namespace

std::string systemErrorWords(int error) {
    for (const ErrnoWords& entry : kErrnoWords) {
        if (entry.code == error) {
            // Translated at the call, so the words follow the language in force then.
            return translated(entry.words);
        }
    }
    // strerrorname_np gives the code's symbol, such as "EXDEV", or null for a code it does not
    // know; then the number is used, as in "Systemfehler 9999".
    const char* name = ::strerrorname_np(error);
    return withValues(translated("Systemfehler %1"), {name ? name : std::to_string(error)});
}

} // namespace tarvel
