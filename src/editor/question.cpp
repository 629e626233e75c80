/*
 * Shows a modal question box whose standard buttons carry caller-given text, blocks until it is
 * answered and returns the chosen button's role.
 */
#include "editor/question.h"

#include <QPushButton>

namespace tarvel::editor {

QMessageBox::StandardButton ask(QWidget* parent, const QString& text,
                                std::initializer_list<ButtonWords> buttons) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("tarvel-edit"), text,
                    QMessageBox::NoButton, parent);
    for (const ButtonWords& b : buttons) {
        box.addButton(b.button)->setText(b.words);
    }
    if (buttons.size() > 0) {
        // The first listed button is the default, so Enter picks it.
        box.setDefaultButton(buttons.begin()->button);
    }
    box.exec();
    return box.standardButton(box.clickedButton());
}

} // namespace tarvel::editor
