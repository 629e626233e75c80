#pragma once
// The editor's words as Qt text, in the language of the process (common/language.h).

#include "common/language.h"

#include <QString>

namespace tarvel {

inline QString qTranslated(const char* german) {
    return QString::fromUtf8(translated(german));
}

} // namespace tarvel
