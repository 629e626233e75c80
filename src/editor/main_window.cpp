/*
 * Builds the editor's main window and keeps its views in step with the open document. The
 * constructor creates the child widgets and the proof and game helpers, lays them out, builds the
 * menus and connects signals, then installs the first document through setDocument. Every document
 * change arrives in contentChanged, which clears the map's proof overlay and heat, shows pending
 * texts and hands the played record to the proof runner. The runner's signals then fill in the
 * progress bar, verdict, difficulty and the all-frame-times summary. Paste, row and test actions
 * use the map's selection when there is one, else the last painted cell.
 */
#include "editor/main_window.h"

#include "editor/game_launcher.h"
#include "editor/level_fields.h"
#include "editor/map_widget.h"
#include "editor/model/translated_text.h"
#include "editor/palette.h"
#include "editor/played_level.h"
#include "editor/proof_runner.h"
#include "editor/proof_view.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvel::editor {

// The widgets created here without a parent get one once buildLayout puts them into the central
// widget or the scroll area; the runner and the launcher take the window as parent.
MainWindow::MainWindow(std::unique_ptr<EditorDocument> document, std::filesystem::path levelFolder)
    : levelFolder_(std::move(levelFolder)), map_(new MapWidget), scroll_(new QScrollArea),
      palette_(new Palette), fields_(new LevelFields), verdict_(new QLabel),
      difficulty_(new QLabel), allVerdicts_(new QLabel), progress_(new QProgressBar),
      proofs_(new ProofRunner(this)), game_(new GameLauncher(this)) {
    buildLayout();
    buildMenus();
    connect(proofs_, &ProofRunner::finished, this, &MainWindow::showProof);
    connect(proofs_, &ProofRunner::started, this, &MainWindow::proofStarted);
    connect(proofs_, &ProofRunner::measured, this, &MainWindow::showDifficulty);
    connect(proofs_, &ProofRunner::progress, this, &MainWindow::proofProgress);
    // The map reports each cell a drag covers, with first set only for the drag's first cell.
    connect(map_, &MapWidget::paintStroke, this, [this](CellPos cell, bool first) {
        // A new stroke number is drawn from the document only on a drag's first cell; later cells
        // reuse stroke_, so every cell of one drag carries the same number.
        stroke_ = first ? document_->nextStroke() : stroke_;
        // Only painting moves lastClick_, which target, insertRows, deleteRows and playTest fall
        // back on when nothing is selected.
        lastClick_ = cell;
        document_->paint(cell, static_cast<unsigned char>(palette_->chosen()), stroke_);
    });
    connect(map_, &MapWidget::eraseStroke, this, [this](CellPos cell, bool first) {
        stroke_ = first ? document_->nextStroke() : stroke_;
        document_->erase(cell, stroke_);
    });
    connect(map_, &MapWidget::zoomed, this, [this](QPoint before, QPoint after) {
        // Only the vertical bar moves, by the difference of the two points' y values: before.y 400
        // and after.y 800 move the bar 400 pixels down.
        scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->value() + after.y() -
                                               before.y());
    });
    connect(game_, &GameLauncher::ended, this, [this](int code) {
        // Exit code 0 gets the plain message and any other code is put into the text; either stays
        // 5 seconds.
        statusBar()->showMessage(code == 0 ? qTranslated("Das Spiel ist beendet.")
                                           : qTranslated("Das Spiel endete mit Code %1.").arg(code),
                                 5000);
    });
    // Last, so the connections above are in place when contentChanged hands the first level to the
    // runner.
    setDocument(std::move(document));
    const QSize wanted(760, 900);
    // The wanted size shrinks to 90% of the screen's available area when that is smaller: with
    // 1366×728 available, the bound is 1229×655, giving 760×655.
    resize(screen() != nullptr ? wanted.boundedTo(screen()->availableSize() * 0.9) : wanted);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildLayout() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->addWidget(fields_);
    auto* row = new QHBoxLayout;
    row->addWidget(palette_, 0, Qt::AlignTop);
    scroll_->setWidget(map_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // Clicking the map gives it keyboard focus.
    map_->setFocusPolicy(Qt::ClickFocus);
    row->addWidget(scroll_, 1);
    column->addLayout(row, 1);
    verdict_->setObjectName(QStringLiteral("verdict"));
    verdict_->setWordWrap(true);
    QFont big = verdict_->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    verdict_->setFont(big);
    column->addWidget(verdict_);
    difficulty_->setObjectName(QStringLiteral("difficulty"));
    column->addWidget(difficulty_);
    allVerdicts_->setObjectName(QStringLiteral("allVerdicts"));
    column->addWidget(allVerdicts_);
    // %v and %m are the progress bar's placeholders for the current value and the maximum.
    progress_->setFormat(qTranslated("Prüfe … Reihe %v von %m"));
    // Stays hidden until proofProgress reports a row; showProof hides it again for the chosen
    // frame time.
    progress_->hide();
    column->addWidget(progress_);
    setCentralWidget(central);
}

void MainWindow::buildMenus() {
    buildFileMenu();
    buildEditMenu();
    buildProofMenu();
    QMenu* test = menuBar()->addMenu(qTranslated("&Spielen"));
    // F5 tests from row 0; F6 tests from the selection's first row or, without one, the last
    // painted row.
    QAction* play = test->addAction(qTranslated("&Testen"), this, [this] { playTest(false); });
    play->setShortcut(Qt::Key_F5);
    QAction* from =
        test->addAction(qTranslated("&Ab hier testen"), this, [this] { playTest(true); });
    from->setShortcut(Qt::Key_F6);
    from->setToolTip(qTranslated("Spielt eine Kopie ab der gewählten Reihe"));
}

void MainWindow::buildEditMenu() {
    QMenu* edit = menuBar()->addMenu(qTranslated("&Bearbeiten"));
    QAction* undo = edit->addAction(qTranslated("&Rückgängig"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = edit->addAction(qTranslated("&Wiederholen"));
    // Redo answers both the platform's key and Ctrl+Y.
    redo->setShortcuts({QKeySequence::Redo, QKeySequence(QStringLiteral("Ctrl+Y"))});
    // The lambdas look up document_ when triggered, so they follow a document that setDocument
    // replaced.
    connect(undo, &QAction::triggered, this, [this] { document_->undoStack().undo(); });
    connect(redo, &QAction::triggered, this, [this] { document_->undoStack().redo(); });
    edit->addSeparator();
    edit->addAction(qTranslated("&Ausschneiden"), QKeySequence::Cut, this,
                    &MainWindow::cutSelection);
    edit->addAction(qTranslated("&Kopieren"), QKeySequence::Copy, this, &MainWindow::copySelection);
    edit->addAction(qTranslated("&Einfügen"), QKeySequence::Paste, this,
                    &MainWindow::pasteClipboard);
    edit->addAction(qTranslated("Auswahl &leeren"), QKeySequence::Delete, this, [this] {
        // Without a selection the action does nothing.
        if (map_->selection()) {
            document_->eraseRange(*map_->selection());
        }
    });
    edit->addSeparator();
    edit->addAction(qTranslated("Reihen ein&fügen"), QKeySequence(QStringLiteral("Ctrl+I")), this,
                    &MainWindow::insertRows);
    edit->addAction(qTranslated("Reihen &löschen"), QKeySequence(QStringLiteral("Ctrl+D")), this,
                    &MainWindow::deleteRows);
    edit->addAction(qTranslated("Links–rechts &spiegeln"), QKeySequence(QStringLiteral("Ctrl+M")),
                    this, &MainWindow::flip);
    edit->addSeparator();
    QAction* select = edit->addAction(qTranslated("Auswählen mit der Maus"));
    select->setCheckable(true);
    select->setShortcut(QKeySequence(QStringLiteral("A")));
    select->setToolTip(qTranslated("Ziehen wählt ein Rechteck; Umschalt+Ziehen immer"));
    // The checkable action switches the map's selecting mode on and off.
    connect(select, &QAction::toggled, map_, &MapWidget::setSelecting);
}

void MainWindow::buildProofMenu() {
    QMenu* proof = menuBar()->addMenu(qTranslated("&Prüfen"));
    // An action group is exclusive by default, so only one frame time stays checked.
    frameTimes_ = new QActionGroup(this);
    for (const int ms : kFrameTimes) {
        QAction* action = proof->addAction(qTranslated("Bildzeit %1 ms").arg(ms));
        action->setCheckable(true);
        action->setChecked(ms == kDefaultFrameTime);
        frameTimes_->addAction(action);
        connect(action, &QAction::triggered, this, [this, ms] {
            // showProof adds to the summary only while it has text, so clearing it here stops
            // collecting results from an earlier run of all frame times.
            allVerdicts_->clear();
            proofs_->setFrameTime(ms);
        });
    }
    proof->addSeparator();
    QAction* all = proof->addAction(qTranslated("&Alle prüfen"), this, [this] {
        // The running notice makes the summary non-empty, so showProof starts collecting; it drops
        // the notice with the first result, because the notice has no " ms: ".
        allVerdicts_->setText(qTranslated("Alle prüfen: läuft …"));
        proofs_->proveAll();
    });
    all->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
}

void MainWindow::setDocument(std::unique_ptr<EditorDocument> document) {
    // Assigning destroys the previous document, and its connections go with it; each new document
    // is connected afresh below.
    document_ = std::move(document);
    connect(document_.get(), &EditorDocument::contentChanged, this, &MainWindow::contentChanged);
    connect(document_.get(), &EditorDocument::modifiedChanged, this, &MainWindow::updateTitle);
    connect(document_.get(), &EditorDocument::pathChanged, this, &MainWindow::updateTitle);
    fields_->setDocument(document_.get());
    // A selection from the previous level means nothing in the new one.
    map_->setSelection(std::nullopt);
    allVerdicts_->clear();
    contentChanged();
    // The start is at the bottom: shown first, once the map has its size.
    QTimer::singleShot(0, this, [this] {
        scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->maximum());
    });
    // The palette's keys work from the start, not only after a click on the map.
    map_->setFocus();
}

void MainWindow::contentChanged() {
    const LevelContent& content = document_->content();
    // The map gets the lanes again on every change, not only the changed cells.
    map_->setLanes(content.lanes);
    // What the proof found no longer holds for the changed track.
    map_->setOverlay({});
    map_->setHeat({});
    // These placeholders stand until the runner's finished and measured signals for the chosen
    // frame time replace them.
    verdict_->setText(qTranslated("Prüfe …"));
    difficulty_->setText(qTranslated("Spieler: …"));
    fields_->refresh();
    proofs_->levelChanged(playedRecord(content));
    // An edit can also change the modified flag shown in the title.
    updateTitle();
}

void MainWindow::updateTitle() {
    const std::filesystem::path& path = document_->path();
    const QString file =
        path.empty() ? qTranslated("Unbenannt") : QString::fromStdString(path.filename().string());
    // Qt puts the mark where "[*]" stands while the window is modified.
    setWindowTitle(file + QStringLiteral("[*] – tarvel-edit"));
    setWindowModified(document_->isModified());
}

void MainWindow::proofStarted() {
    progress_->setValue(0);
}

void MainWindow::proofProgress(int furthestRow, int lengthRows) {
    // At least 1 keeps the range from being 0 to 0, which a progress bar draws as a busy
    // indicator.
    progress_->setRange(0, std::max(1, lengthRows));
    // A row past the end shows as full: furthest row 130 of 120 shows 120 of 120.
    progress_->setValue(std::min(furthestRow, lengthRows));
    progress_->show();
}

void MainWindow::showProof(int msPerFrame, const levelcheck::Proof& proof) {
    // Results for other frame times, for example during a run of all frame times, leave the
    // verdict, overlay and progress alone.
    if (msPerFrame == proofs_->frameTime()) {
        verdict_->setText(verdictText(proof));
        verdict_->setStyleSheet(QStringLiteral("color: %1").arg(verdictColour(proof.verdict)));
        map_->setOverlay(overlayOf(proof));
        progress_->hide();
    }
    // The summary is merged only while it is non-empty, as set by the run of all frame times.
    if (!allVerdicts_->text().isEmpty()) {
        QStringList lines = allVerdicts_->text().split(QStringLiteral(" · "));
        // Keeps only entries containing " ms: ", which drops the running notice; the new entry is
        // appended and the list sorted as text.
        lines.removeIf([](const QString& l) { return !l.contains(QStringLiteral(" ms: ")); });
        lines.append(shortVerdict(msPerFrame, proof));
        lines.sort();
        allVerdicts_->setText(lines.join(QStringLiteral(" · ")));
    }
}

void MainWindow::showDifficulty(int msPerFrame, const levelcheck::DifficultyFigures& figures) {
    // Only the chosen frame time's figures reach the label and the heat strip.
    if (msPerFrame != proofs_->frameTime()) {
        return;
    }
    difficulty_->setText(qTranslated("Spieler: %1").arg(difficultyText(figures)));
    map_->setHeat(heatOf(figures));
}

CellPos MainWindow::target() const {
    if (map_->selection()) {
        // The selection's first lane and first row; without a selection, the last painted cell.
        return {map_->selection()->firstLane, map_->selection()->firstRow};
    }
    return lastClick_;
}

void MainWindow::copySelection() {
    if (map_->selection()) {
        // release hands the mime data to the clipboard, which owns it from then on.
        QApplication::clipboard()->setMimeData(
            blockMimeData(document_->copy(*map_->selection())).release());
    }
}

void MainWindow::cutSelection() {
    if (map_->selection()) {
        // The document both returns the block and removes it from the level.
        QApplication::clipboard()->setMimeData(
            blockMimeData(document_->cut(*map_->selection())).release());
    }
}

void MainWindow::pasteClipboard() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    std::string error;
    const std::optional<TileBlock> block =
        data == nullptr ? std::nullopt : blockFromMimeData(*data, error);
    if (!block) {
        // An empty error means there was no block at all, so a fixed "clipboard is empty" text is
        // shown instead.
        message(QString::fromStdString(error.empty() ? translated("Die Zwischenablage ist leer.")
                                                     : error));
        return;
    }
    // The map then selects the range the document reports for the pasted block.
    map_->setSelection(document_->paste(*block, target()));
}

void MainWindow::insertRows() {
    const std::optional<CellRange>& s = map_->selection();
    // A selection of rows 10 to 14 inserts 5 rows at row 10; without a selection, one row at the
    // last painted row.
    document_->insertRows(s ? s->firstRow : lastClick_.row, s ? s->rowCount : 1);
}

void MainWindow::deleteRows() {
    const std::optional<CellRange>& s = map_->selection();
    document_->deleteRows(s ? s->firstRow : lastClick_.row, s ? s->rowCount : 1);
    // The rows the selection covered are gone, so the selection is cleared.
    map_->setSelection(std::nullopt);
}

void MainWindow::flip() {
    // The selection is passed as it is, possibly empty; the document decides what to flip then.
    document_->flip(map_->selection());
}

} // namespace tarvel::editor
