// The window's file side: new, open, templates, save, the ways out, and testing in the game.

#include "editor/game_launcher.h"
#include "editor/main_window.h"
#include "editor/map_widget.h"
#include "editor/model/level_file.h"
#include "editor/model/recovery.h"
#include "editor/model/translated_text.h"
#include "editor/played_level.h"
#include "editor/question.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

#include <cstdio>
#include <system_error>

namespace tarvel::editor {

namespace {
// Shared by the open and save dialogs: the level filter and a catch-all, separated by ";;".
const QString kFilter = qTranslated("tarvel-Level (*.tvl);;Alle Dateien (*)");
} // namespace

void MainWindow::buildFileMenu() {
    QMenu* file = menuBar()->addMenu(qTranslated("&Datei"));
    file->addAction(qTranslated("&Neu"), QKeySequence::New, this, &MainWindow::newLevel);
    file->addAction(qTranslated("Ö&ffnen …"), QKeySequence::Open, this, &MainWindow::openDialog);
    QMenu* templates = file->addMenu(qTranslated("&Vorlage"));
    // One action per template; title is captured by value so each action opens its own template.
    for (const std::string& name : templateNames()) {
        const QString title = QString::fromStdString(name);
        templates->addAction(title, this, [this, title] { chooseTemplate(title); });
    }
    // The lambdas drop save's and saveAs's result, which only maySpoil needs.
    file->addAction(qTranslated("&Speichern"), QKeySequence::Save, this, [this] { save(); });
    file->addAction(qTranslated("Speichern &unter …"), QKeySequence::SaveAs, this,
                    [this] { saveAs(); });
    file->addSeparator();
    buildCodeActions(file);
    file->addSeparator();
    // Quit goes through close and so through closeEvent and its unsaved-changes question.
    file->addAction(qTranslated("&Beenden"), QKeySequence::Quit, this, &QWidget::close);
}

void MainWindow::message(const QString& text) {
    QMessageBox::warning(this, QStringLiteral("tarvel-edit"), text);
}

// True when the level may be replaced: it has no unsaved changes, they were saved, or the
// author let them go.
bool MainWindow::maySpoil() {
    if (!document_->isModified()) {
        return true;
    }
    // Three buttons; closing the box without a choice counts as neither Save nor Discard.
    const auto answer = ask(this, qTranslated("Änderungen speichern?"),
                            {{QMessageBox::Save, qTranslated("&Speichern")},
                             {QMessageBox::Discard, qTranslated("&Verwerfen")},
                             {QMessageBox::Cancel, qTranslated("Abbrechen")}});
    if (closingForSignal_) {
        return false; // a quit signal closed the question; the recovery file keeps them
    }
    if (answer == QMessageBox::Save) {
        // A failed save or a cancelled file dialog yields false, so the level stays.
        return save();
    }
    // Cancel, or closing the box, keeps the level.
    return answer == QMessageBox::Discard;
}

bool MainWindow::save() {
    // A level that never had a file goes through the file dialog.
    if (document_->path().empty()) {
        return saveAs();
    }
    std::string error;
    if (!document_->save(error)) {
        message(QString::fromStdString(error));
        return false;
    }
    statusBar()->showMessage(qTranslated("Gespeichert."), 3000);
    return true;
}

bool MainWindow::saveAs() {
    std::error_code ignored;
    // A folder that can't be created is ignored; the dialog opens all the same.
    std::filesystem::create_directories(levelFolder_, ignored);
    const std::filesystem::path suggestion =
        document_->path().empty() ? levelFolder_ / suggestedFileName(document_->content().name)
                                  : document_->path();
    const QString chosen = QFileDialog::getSaveFileName(
        this, qTranslated("Speichern unter"), QString::fromStdString(suggestion.string()), kFilter);
    if (chosen.isEmpty()) {
        return false;
    }
    std::filesystem::path file = chosen.toStdString();
    // Any other extension gets ".tvl" added: "track" becomes "track.tvl", "track.txt" becomes
    // "track.txt.tvl".
    if (file.extension() != ".tvl") {
        file += ".tvl";
    }
    std::string error;
    if (!document_->saveAs(file, error)) {
        message(QString::fromStdString(error));
        return false;
    }
    statusBar()->showMessage(qTranslated("Gespeichert."), 3000);
    return true;
}

void MainWindow::newLevel() {
    if (maySpoil()) {
        setDocument(std::make_unique<EditorDocument>());
    }
}

bool MainWindow::openFile(const std::filesystem::path& file) {
    std::string error;
    // A file that can't be read leaves the current document untouched and shows the error.
    std::optional<LevelFile> level = openLevelFile(file, error);
    if (!level) {
        message(QString::fromStdString(error));
        return false;
    }
    for (const std::string& note : level->notes()) {
        statusBar()->showMessage(QString::fromStdString(note), 8000);
    }
    // The document keeps the file path, so a later save writes back there; openDialog calls
    // maySpoil before reaching this.
    setDocument(std::make_unique<EditorDocument>(std::move(*level), file));
    return true;
}

void MainWindow::openDialog() {
    if (!maySpoil()) {
        return;
    }
    const QString chosen = QFileDialog::getOpenFileName(
        this, qTranslated("Level öffnen"), QString::fromStdString(levelFolder_.string()), kFilter);
    if (!chosen.isEmpty()) {
        openFile(chosen.toStdString());
    }
}

void MainWindow::chooseTemplate(const QString& name) {
    if (!maySpoil()) {
        return;
    }
    std::optional<LevelFile> level = editor::openTemplate(name.toStdString());
    if (level) {
        // A template gets no path, so its first save goes through saveAs; a template that can't be
        // opened changes nothing.
        setDocument(std::make_unique<EditorDocument>(std::move(*level)));
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A quit signal may come while the question is up: then the window goes all the same.
    if (closingForSignal_ || maySpoil() || closingForSignal_) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool MainWindow::keepUnsaved() {
    // Without changes there is nothing to keep, and nothing is written or printed.
    if (!document_->isModified()) {
        return true;
    }
    std::string error;
    const bool kept = writeRecovery(*document_, error);
    // On success a fixed notice, otherwise the error writeRecovery gave, goes to standard error.
    std::fprintf(stderr, "tarvel-edit: %s\n",
                 kept ? translated("ungespeicherte Änderungen im Wiederherstellungsordner "
                                   "aufbewahrt")
                      : error.c_str());
    return kept;
}

bool MainWindow::closeForSignal() {
    // Set first, so the close below is accepted and maySpoil returns false without saving.
    closingForSignal_ = true;
    const bool kept = keepUnsaved();
    // A question box that is up goes first; the window follows.
    if (QWidget* box = QApplication::activeModalWidget()) {
        box->close();
    }
    // closeEvent accepts because closingForSignal_ is already set.
    close();
    return kept;
}

void MainWindow::playTest(bool fromSelection) {
    // A plain test starts at row 0; testing from here uses the selection's first row, else the
    // last painted row.
    const int fromRow = !fromSelection      ? 0
                        : map_->selection() ? map_->selection()->firstRow
                                            : lastClick_.row;
    std::string error;
    // The game plays a copy of the content starting at that row, not the level file itself; a
    // failed start shows the error.
    if (!game_->play(testCopy(document_->content(), fromRow), error)) {
        message(QString::fromStdString(error));
        return;
    }
    statusBar()->showMessage(qTranslated("Das Spiel läuft mit „%1“ …")
                                 .arg(QString::fromStdString(game_->copyFile().stem().string())));
}

} // namespace tarvel::editor
