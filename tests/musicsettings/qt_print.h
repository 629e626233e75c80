/*
 * Provides GoogleTest printers for `QString`, `QRect` and `QColor`, so failed comparisons show
 * quoted text, position and size, or RGB channels.
 */
#pragma once
// Readable failure messages for the Qt values the tests compare.

#include <QColor>
#include <QRect>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << "(" << rect.x() << ", " << rect.y() << ") " << rect.width() << " x " << rect.height();
}

inline void PrintTo(const QColor& colour, std::ostream* out) {
    *out << "rgb(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ")";
}
