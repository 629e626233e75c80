#pragma once
// Waits, handling Qt's events, until a condition holds or a generous deadline passes.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

namespace tarvel::editor {

template <typename Condition> bool waitUntil(Condition condition, int deadlineMs = 120'000) {
    const QDeadlineTimer deadline(deadlineMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

} // namespace tarvel::editor
