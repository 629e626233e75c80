// The window's level codes: the open level copied to the clipboard as a code, and a code from
// the clipboard (or typed into a small dialog) opened as a new level that is not saved yet.

#include "editor/main_window.h"
#include "editor/model/translated_text.h"
#include "editor/played_level.h"
#include "levels/level_code.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>

namespace tarvel::editor {

void MainWindow::buildCodeActions(QMenu* file) {
    file->addAction(qTranslated("Als &Code kopieren"), QKeySequence(QStringLiteral("Ctrl+Shift+C")),
                    this, &MainWindow::copyAsCode);
    file->addAction(qTranslated("Code ei&nfügen …"), QKeySequence(QStringLiteral("Ctrl+Shift+V")),
                    this, &MainWindow::pasteCode);
}

void MainWindow::copyAsCode() {
    const LevelContent& content = document_->content();
    const LevelCodeWriting writing = levelCode(content.name, playedRecord(content));
    if (writing.code.empty()) {
        message(QString::fromStdString(writing.error));
        return;
    }
    QApplication::clipboard()->setText(QString::fromStdString(writing.code));
    statusBar()->showMessage(qTranslated("Der Level-Code ist in der Zwischenablage (%1 Zeichen).")
                                 .arg(static_cast<qsizetype>(writing.code.size())),
                             5000);
}

void MainWindow::pasteCode() {
    // The clipboard first: a code copied from a chat opens at once. Anything else asks for it.
    LevelCodeReading reading = readLevelCode(QApplication::clipboard()->text().toStdString());
    if (!reading.level) {
        bool entered = false;
        const QString typed =
            QInputDialog::getText(this, qTranslated("Code einfügen"), qTranslated("Level-Code:"),
                                  QLineEdit::Normal, QString(), &entered);
        if (!entered) {
            return;
        }
        reading = readLevelCode(typed.toStdString());
        if (!reading.level) {
            message(QString::fromStdString(reading.error));
            return;
        }
    }
    if (!maySpoil()) {
        return;
    }
    // A new level without a file, unsaved: closing it asks as for any change.
    setDocument(std::make_unique<EditorDocument>(
        LevelFile(contentOfLevel(reading.level->name, reading.level->record)),
        std::filesystem::path(), true));
    statusBar()->showMessage(
        qTranslated("„%1“ aus dem Level-Code geöffnet, noch nicht gespeichert.")
            .arg(QString::fromStdString(reading.level->name)),
        8000);
}

} // namespace tarvel::editor
