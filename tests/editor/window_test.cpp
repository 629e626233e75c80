// The editor's window driven as an author drives it: painting with the mouse, the proof's
// answer below the map, text rows pasted, and the ways out with unsaved changes.

#include "editor/level_fields.h"
#include "editor/main_window.h"
#include "editor/map_widget.h"
#include "editor/model/recovery.h"
#include "editor/palette.h"
#include "editor/played_level.h"
#include "editor/recovery_offer.h"
#include "levels/level_code.h"
#include "platform/temp_folder.h"
#include "wait_until.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace tarvel::editor {
namespace {

// Each test gets a fresh window over an empty document. XDG_DATA_HOME points at a temporary
// folder, so recoveries stay inside it, and the levels folder lies under it too.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the window is built, so everything it reads or writes during construction
        // already uses the temporary folder.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data_.path().string()));
        window_ = std::make_unique<MainWindow>(std::make_unique<EditorDocument>(),
                                               data_.path() / "levels");
        window_->show();
    }
    void TearDown() override {
        // The window goes before the variable is unset, so anything written while it closes still
        // lands in the temporary folder.
        window_.reset();
        qunsetenv("XDG_DATA_HOME");
    }

    MainWindow& window() { return *window_; }
    // The screen point at a cell's centre, taken from the map's own geometry, for mouse events.
    QPoint at(int lane, int row) { return window_->map().geometry().cellCentre({lane, row}); }
    // Returns once the label no longer starts with "Prüfe", meaning the proof has answered, and
    // fails the test if the deadline passes first.
    QString waitForVerdict() {
        EXPECT_TRUE(waitUntil(
            [this] { return !window_->verdict().text().startsWith(QStringLiteral("Prüfe")); }));
        return window_->verdict().text();
    }
    // Clicks `button` of the next question box, noting its text and its buttons' words.
    void answerNextQuestion(QMessageBox::StandardButton button, QString* text,
                            QStringList* words = nullptr) {
        // The click is scheduled because close() and menu actions block in the box's modal loop.
        // Queued before that call, it fires from inside the loop, where the box is the active
        // modal widget.
        QTimer::singleShot(0, [button, text, words] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            *text = box->text();
            for (const QAbstractButton* b : box->buttons()) {
                if (words != nullptr) {
                    words->append(b->text());
                }
            }
            // The chosen standard button is clicked only after every button's text has been noted.
            box->button(button)->click();
        });
    }

    // Declared before window_, so it is destroyed after the window and the folder still exists
    // while the window goes away.
    testing::TempFolder data_;
    std::unique_ptr<MainWindow> window_;
};

// The empty level first answers Gewinnbar with a path. A painted gap must turn that into Nicht
// gewinnbar, with the death marked in the gap and no path. Undo must bring back the first answer.
TEST_F(WindowTest, PaintingAGapAcrossTheTrackShowsWhereTheBestAttemptDies) {
    EXPECT_TRUE(waitForVerdict().startsWith(QStringLiteral("Gewinnbar")));
    EXPECT_FALSE(window().map().overlay().path.empty());
    EXPECT_FALSE(window().isWindowModified());

    // Lücke (key 0), then one drag that snakes over rows 20 to 35 of all seven lanes: too
    // long a gap to jump.
    QTest::keyClick(&window(), Qt::Key_0);
    // Key 0 chose the gap tile, which paints '.'.
    ASSERT_EQ(window().palette().chosen(), '.');
    MapWidget& map = window().map();
    QTest::mousePress(&map, Qt::LeftButton, {}, at(1, 20));
    for (int row = 20; row < 36; ++row) {
        for (int step = 0; step < 7; ++step) {
            // Even rows run lanes 1 to 7 and odd rows 7 to 1, so the pointer only ever moves to a
            // neighbouring cell and no cell in rows 20 to 35 is skipped.
            QTest::mouseMove(&map, at(row % 2 == 0 ? 1 + step : 7 - step, row));
        }
    }
    QTest::mouseRelease(&map, Qt::LeftButton, {}, at(1, 35));
    // From index 18, lane 4 reads two ground rows, the 16 gap rows 20 to 35, then two more ground
    // rows: 20 characters in all.
    EXPECT_EQ(window().document().content().lanes[4].substr(18, 20), "GG................GG");
    EXPECT_TRUE(window().isWindowModified());
    // "[*]" is Qt's placeholder for the modified mark in the title.
    EXPECT_TRUE(window().windowTitle().contains(QStringLiteral("[*]")));

    const QString verdict = waitForVerdict();
    EXPECT_TRUE(verdict.startsWith(QStringLiteral("Nicht gewinnbar"))) << verdict.toStdString();
    ASSERT_TRUE(map.overlay().death);
    EXPECT_GE(map.overlay().death->row, 19);
    // The death must fall within the gap's rows or one row either side, 19 to 36.
    EXPECT_LE(map.overlay().death->row, 36);
    EXPECT_TRUE(map.overlay().path.empty());

    // One stroke, one step back to the new level.
    QTest::keyClick(&window(), Qt::Key_Z, Qt::ControlModifier);
    // The whole drag was one undo step: a single Ctrl+Z clears the modified state.
    EXPECT_FALSE(window().isWindowModified());
    EXPECT_TRUE(waitForVerdict().startsWith(QStringLiteral("Gewinnbar")));
}

TEST_F(WindowTest, RowsFromATextEditorPasteAtTheChosenRow) {
    // The first proof is awaited so it does not run while the paste is being tested.
    waitForVerdict();
    // The '#' line is a comment. The last text row lands on the chosen row 5 and the row before it
    // on row 6.
    QApplication::clipboard()->setText(QStringLiteral("# two rows\nr.....r\n1234567\n"));
    // Select a cell of row 5: the rows land there, lanes 1 to 7.
    QTest::mousePress(&window().map(), Qt::LeftButton, Qt::ShiftModifier, at(3, 5));
    QTest::mouseRelease(&window().map(), Qt::LeftButton, Qt::ShiftModifier, at(3, 5));
    QTest::keyClick(&window(), Qt::Key_V, Qt::ControlModifier);
    const LevelContent& content = window().document().content();
    std::string row5;
    std::string row6;
    for (int lane = 1; lane <= 7; ++lane) {
        // Cells are compared as characters, lane 1 to 7 of one row.
        row5 += static_cast<char>(content.cell({lane, 5}));
        row6 += static_cast<char>(content.cell({lane, 6}));
    }
    EXPECT_EQ(row5, "1234567");
    EXPECT_EQ(row6, "r.....r");
}

// Values beyond either end reach the document clamped to kMaxGrav and kMinGrav, not merely held
// back by the field.
TEST_F(WindowTest, TheFieldsKeepTheGamesLimits) {
    QDoubleSpinBox* grav = window().fields().gravField();
    grav->setValue(1000);
    EXPECT_EQ(window().document().content().grav, kMaxGrav);
    grav->setValue(0);
    EXPECT_EQ(window().document().content().grav, kMinGrav);
}

// A gravity the field cannot hold is shown as the game plays it, not as the field's limit.
TEST_F(WindowTest, TheGravityFieldShowsAFilesValueOutsideItsRange) {
    // Each case pairs a file's Grav text with what the field must show. Values outside 1 to 99
    // appear as the game reads them, with the range noted; 7.5 lies inside and shows plainly.
    const struct {
        const char* grav;
        const char* shown;
    } cases[] = {
        {"nan", "0 (außerhalb von 1 bis 99)"}, // the game reads it as 0
        {"1e308", "1e+308 (außerhalb von 1 bis 99)"},
        {"0.5", "0.5 (außerhalb von 1 bis 99)"},
        {"7.5", "7.5"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path file = data_.path() / "grav.tvl";
        // Each case overwrites the same minimal file: a Grav line and one map line.
        std::ofstream(file) << "Grav=" << c.grav << "\nLine3=GGGG\n";
        ASSERT_TRUE(window().openFile(file)) << c.grav;
        EXPECT_EQ(window().fields().gravField()->text().toStdString(), c.shown) << c.grav;
        // Showing an out-of-range value must not write a clamped one back, so the opened document
        // stays unmodified.
        EXPECT_FALSE(window().document().isModified()) << c.grav;
    }
}

TEST_F(WindowTest, TheCloseBoxAsksAboutUnsavedChanges) {
    // One painted cell makes the document modified, so closing must ask.
    window().document().paint({4, 3}, '9', window().document().nextStroke());
    QString asked;
    answerNextQuestion(QMessageBox::Cancel, &asked);
    window().close();
    EXPECT_EQ(asked, QStringLiteral("Änderungen speichern?"));
    EXPECT_TRUE(window().isVisible());

    answerNextQuestion(QMessageBox::Discard, &asked);
    window().close();
    EXPECT_FALSE(window().isVisible());
    // Discarding must leave no recovery behind.
    EXPECT_TRUE(findRecoveries().empty());
}

// Qt's own buttons are English: each question's buttons say our words.
TEST_F(WindowTest, TheQuestionsButtonsSpeakTheWindowsLanguage) {
    window().document().paint({4, 3}, '9', window().document().nextStroke());
    std::string error;
    // A recovery is written first, so offerRecovery below has a level to offer.
    ASSERT_TRUE(writeRecovery(window().document(), error)) << error;
    QString asked;
    QStringList words;
    answerNextQuestion(QMessageBox::Cancel, &asked, &words);
    window().close();
    // The buttons are sorted, so the check does not depend on their order in the box.
    words.sort();
    EXPECT_EQ(words.join(" | ").toStdString(), "&Speichern | &Verwerfen | Abbrechen");

    words.clear();
    // Yes is the restore button: the offer must return a document with the window's content and
    // leave no recovery behind.
    answerNextQuestion(QMessageBox::Yes, &asked, &words);
    const std::unique_ptr<EditorDocument> back = offerRecovery();
    EXPECT_TRUE(asked.contains(QStringLiteral("Wiederherstellen?"))) << asked.toStdString();
    words.sort();
    EXPECT_EQ(words.join(" | ").toStdString(), "&Später | &Verwerfen | &Wiederherstellen");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->content(), window().document().content());
    EXPECT_TRUE(findRecoveries().empty());
}

TEST_F(WindowTest, AQuitSignalKeepsUnsavedChangesInTheRecoveryFolder) {
    window().document().paint({4, 3}, '9', window().document().nextStroke());
    // Even with the question up, nobody answers it: the signal closes both.
    QTimer::singleShot(0, [this] { EXPECT_TRUE(window().closeForSignal()); });
    window().close();
    EXPECT_FALSE(window().isVisible());
    const std::vector<Recovery> kept = findRecoveries();
    ASSERT_EQ(kept.size(), 1u);
    std::string error;
    // The kept recovery must restore to the same content and still count as modified, so the
    // author is asked again before it is lost.
    const std::unique_ptr<EditorDocument> back = restoreRecovery(kept.front(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->content(), window().document().content());
    EXPECT_TRUE(back->isModified());
}

// The level as the game plays it: what a code must carry.
LevelRecord playedNow(MainWindow& window) {
    return playedRecord(window.document().content());
}

// Chooses the menu entry of that text, as a click on it does.
void choose(MainWindow& window, const QString& entry) {
    // The first action whose text matches exactly, mnemonic included, is triggered. Without a
    // match the test is marked failed but keeps running.
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == entry) {
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "no menu entry " << entry.toStdString();
}
// The texts carry the '&' mnemonics and the ellipsis exactly as the actions do, since the match is
// exact.
const QString kCopyAsCode = QStringLiteral("Als &Code kopieren");
const QString kPasteCode = QStringLiteral("Code ei&nfügen …");

// The code must carry the played form of a level with a non-ASCII name, set gravity, background
// and a tile. Pasting it over unsaved changes asks first. Cancel keeps the changes; Discard opens
// the code's level as new and unsaved.
TEST_F(WindowTest, ALevelCopiedAsACodeOpensAgainAsANewUnsavedLevel) {
    EditorDocument& drawn = window().document();
    drawn.setName("Über die Brücke");
    drawn.setGrav(7.25);
    drawn.setBgImg(2);
    drawn.paint({4, 12}, 'r', drawn.nextStroke());
    drawn.insertRows(30, 500);
    const LevelContent original = drawn.content();
    const LevelRecord played = playedNow(window());

    choose(window(), kCopyAsCode);
    const std::string code = QApplication::clipboard()->text().toStdString();
    const LevelCodeReading copied = readLevelCode(code);
    ASSERT_TRUE(copied.level) << code;
    EXPECT_EQ(copied.level->name, "Über die Brücke");
    // The code is compared with playedRecord, the game's form of the level, not with the editor's
    // content.
    EXPECT_EQ(copied.level->record, played);

    // Another level with changes of its own is open: it goes only when the author lets it.
    window().document().paint({2, 3}, '.', window().document().nextStroke());
    const LevelContent changed = window().document().content();
    QString question;
    answerNextQuestion(QMessageBox::Cancel, &question);
    choose(window(), kPasteCode);
    EXPECT_EQ(question, QStringLiteral("Änderungen speichern?"));
    EXPECT_EQ(window().document().content(), changed);

    answerNextQuestion(QMessageBox::Discard, &question);
    choose(window(), kPasteCode);
    const EditorDocument& opened = window().document();
    EXPECT_EQ(opened.content(), original);
    EXPECT_EQ(playedNow(window()), played);
    // The opened level has no file path, and it counts as modified so that closing asks to save
    // it.
    EXPECT_TRUE(opened.path().empty());
    EXPECT_TRUE(opened.isModified());
}

// When the clipboard holds no code, the dialog asks for one to be typed. A damaged code is refused
// and the open level stays as it was; the intact code then opens.
TEST_F(WindowTest, ACodeNotOnTheClipboardIsTypedAndADamagedOneIsRefused) {
    LevelRecord record;
    record.lines.fill(std::string(30, 'G'));
    record.grav = 0.05f;
    record.bgimg = 1;
    const std::string code = levelCode("Getippt", record).code;
    std::string damaged = code;
    // Character 5 always changes: '7' becomes '8' and anything else becomes '7'.
    damaged[5] = damaged[5] == '7' ? '8' : '7';
    QApplication::clipboard()->setText(QStringLiteral("kein Code"));
    const LevelContent before = window().document().content();

    // Types the text into the dialog that asks for the code; a refusal's box is noted.
    QString refusal;
    const auto typeIntoDialog = [this, &refusal](const std::string& typed, bool refused) {
        // Scheduled because the input dialog blocks the menu action. For a refused code, the
        // answer to the refusal box is queued before accept(), so it fires inside the box's modal
        // loop that accept sets off.
        QTimer::singleShot(0, [this, typed, refused, &refusal] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->setTextValue(QString::fromStdString(typed));
            if (refused) {
                answerNextQuestion(QMessageBox::Ok, &refusal);
            }
            dialog->accept();
        });
        choose(window(), kPasteCode);
    };
    typeIntoDialog(damaged, true);
    EXPECT_EQ(refusal, QStringLiteral("Der Level-Code ist beschädigt: ein Zeichen fehlt, ist zu "
                                      "viel oder ist vertippt."));
    // The refusal left the open level untouched.
    EXPECT_EQ(window().document().content(), before);

    typeIntoDialog(code, false);
    EXPECT_EQ(window().document().content().name, "Getippt");
    // The typed code opens a level that plays exactly as the encoded record.
    EXPECT_EQ(playedNow(window()), record);
}

} // namespace
} // namespace tarvel::editor
