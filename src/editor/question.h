#pragma once
// A question box whose buttons say our words: Qt's standard buttons are English unless Qt's
// own translations are installed, which a German window cannot count on.

#include <QMessageBox>
#include <QString>

#include <initializer_list>

namespace tarvel::editor {

struct ButtonWords {
    QMessageBox::StandardButton button;
    QString words;
};

// Asks and waits; the first button is the default. The button chosen; closing the box counts
// as its No or Cancel button.
QMessageBox::StandardButton ask(QWidget* parent, const QString& text,
                                std::initializer_list<ButtonWords> buttons);

} // namespace tarvel::editor
