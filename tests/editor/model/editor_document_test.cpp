/*
 * Tests EditorDocument, which wraps a level file in an undo stack and signals each change. Every
 * edit, whether painting, erasing, pasting, changing rows, flipping or changing the fields,
 * becomes an undo command. Undoing all of them must restore the bytes that were read. The modified
 * flag follows the stack's clean point, and saving moves that point. Clipboard tests convert
 * between blocks, mime data and plain text, and they also check size and shape errors.
 */
#include "editor/model/editor_document.h"

#include "editor/model/temp_folder.h"
#include "editor/model/tile_text.h"
#include "levels/tile.h"

#include <QMimeData>
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace tarvel::editor {
namespace {

namespace fs = std::filesystem;

// A level file as an author might have written it: LF ends, an unknown line, no Nam=.
constexpr std::string_view kFile = "Grav=5\nBgImg=2\nAuthor=someone\nLine0=......\n"
                                   "Line1=......\nLine2=GGGGGG\nLine3=GG11GG\nLine4=GGTTGG\n"
                                   "Line5=G>>GGG\nLine6=GGGGGG\nLine7=......\n";

EditorDocument fixture() {
    // A fresh document on each call keeps the tests from sharing undo history. With no Nam= line
    // in the file, the name comes from the second argument.
    return EditorDocument(LevelFile::fromBytes(kFile, "probe"), "/nonexistent/probe.tvl");
}

using Lanes = std::array<std::string, kLanes>;

TEST(EditorDocumentTest, ADragIsOneCommand) {
    EditorDocument doc = fixture();
    int changes = 0;
    QObject::connect(&doc, &EditorDocument::contentChanged, [&changes] { ++changes; });
    // Paints or erases that share a stroke number merge into one command. Each nextStroke() call
    // gives a new number, so nextStroke() - 1 repeats the previous one.
    const int stroke = doc.nextStroke();
    for (int row = 0; row < 4; ++row) {
        doc.paint({1, row}, 'g', stroke);
    }
    doc.erase({3, 2}, doc.nextStroke());
    doc.erase({3, 3}, doc.nextStroke() - 1); // the same erase stroke
    EXPECT_EQ(doc.undoStack().count(), 2);
    EXPECT_EQ(doc.content().lanes[1], "gggg..");
    EXPECT_EQ(doc.content().lanes[3], "GG..GG");
    EXPECT_TRUE(doc.isModified());
    doc.undoStack().undo();
    EXPECT_EQ(doc.content().lanes[3], "GG11GG");
    doc.undoStack().undo();
    EXPECT_EQ(doc.content(), fixture().content());
    EXPECT_FALSE(doc.isModified());
    doc.undoStack().redo();
    EXPECT_EQ(doc.content().lanes[1], "gggg..");
    // The nine changes are four paints, two erases, two undos and one redo. contentChanged fires
    // for every cell call, not once per merged command.
    EXPECT_EQ(changes, 9);
    // Painting what is there already adds nothing to undo.
    doc.paint({1, 0}, 'g', doc.nextStroke());
    // After the redo, the index is 1. A paint that changes nothing pushes no command, so the
    // erase's redo step stays available.
    EXPECT_EQ(doc.undoStack().index(), 1);
}

// Every edit, then all undone: the file is the one read, byte for byte; all redone, the edits
// are back.
TEST(EditorDocumentTest, UndoingEveryStepGivesTheFileBack) {
    const struct {
        const char* what;
        void (*edit)(EditorDocument&);
    } edits[] = {
        {"paint",
         [](EditorDocument& d) {
             d.paint({4, 9}, '3', d.nextStroke());
         }},
        {"erase range",
         [](EditorDocument& d) {
             d.eraseRange({2, 1, 3, 2});
         }},
        {"cut and paste",
         [](EditorDocument& d) {
             // The cut and the paste are separate commands, which is why the count below is one
             // more than the number of edits.
             d.paste(d.cut({3, 2, 2, 2}), {5, 0});
         }},
        {"paste text",
         [](EditorDocument& d) {
             std::string error;
             ASSERT_TRUE(d.pasteText("rrrrrrr *2\n", {0, 3}, error)) << error;
         }},
        {"insert rows", [](EditorDocument& d) { d.insertRows(2, 3); }},
        {"delete rows", [](EditorDocument& d) { d.deleteRows(0, 2); }},
        {"flip", [](EditorDocument& d) { d.flip(); }},
        {"name", [](EditorDocument& d) { d.setName("Neu"); }},
        {"gravity", [](EditorDocument& d) { d.setGrav(20); }},
        {"background", [](EditorDocument& d) { d.setBgImg(1); }},
    };
    EditorDocument doc = fixture();
    std::vector<std::string> after;
    for (const auto& e : edits) {
        const LevelContent before = doc.content();
        e.edit(doc);
        EXPECT_NE(doc.content(), before) << e.what;
        after.push_back(doc.level().bytes());
    }
    EXPECT_EQ(doc.undoStack().count(), static_cast<int>(std::size(edits)) + 1); // the cut too
    while (doc.undoStack().canUndo()) {
        doc.undoStack().undo();
    }
    // Byte-for-byte equality proves the unknown Author= line, the LF line ends and the missing
    // Nam= line all survive the edits and undos.
    EXPECT_EQ(doc.level().bytes(), kFile);
    EXPECT_FALSE(doc.isModified());
    while (doc.undoStack().canRedo()) {
        doc.undoStack().redo();
    }
    EXPECT_EQ(doc.level().bytes(), after.back());
}

// The heap in use, the large blocks glibc maps on their own included.
std::ptrdiff_t heapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    // uordblks counts allocated arena bytes, and hblkhd counts blocks glibc maps separately with
    // mmap. An 800 KB copy would land in the second.
    return static_cast<std::ptrdiff_t>(info.uordblks + info.hblkhd);
}

// An undo step keeps what it changed: 80 small pastes into a level of 100,000 rows (a copy of
// its lanes is 800 KB) cost a few bytes each, and undoing them all gives the level back.
TEST(EditorDocumentTest, AnUndoStepOnALongLevelKeepsWhatChangedNotTheLevel) {
    EditorDocument doc{LevelFile(newLevelContent(kMaxRows))};
    const LevelContent start = doc.content();
    std::string error;
    const auto block = parseBlockText("T1\n9>\n", error);
    ASSERT_TRUE(block) << error;
    constexpr int kSteps = 80;
    const std::ptrdiff_t before = heapInUse();
    for (int i = 0; i < kSteps; ++i) {
        // Lanes 1 to 6 and rows 0 to 97,486 (that is, 79 × 1234) keep each 2×2 block inside lanes
        // 1–7 and inside the level.
        doc.paste(*block, {1 + i % 6, i * 1234});
    }
    const std::ptrdiff_t perStep = (heapInUse() - before) / kSteps;
    EXPECT_EQ(doc.undoStack().count(), kSteps);
    // If each step held a full copy of the lanes, it would cost about 800 KB, far above this
    // bound.
    EXPECT_LT(perStep, 4096) << "bytes per undo step";
    while (doc.undoStack().canUndo()) {
        doc.undoStack().undo();
    }
    EXPECT_EQ(doc.content(), start);
}

TEST(EditorDocumentTest, CopyAndPasteBetweenTwoDocuments) {
    EditorDocument from = fixture();
    EditorDocument to{LevelFile(newLevelContent(4))};
    const auto data = blockMimeData(from.copy({3, 1, 3, 3}));
    std::string error;
    const auto block = blockFromMimeData(*data, error);
    ASSERT_TRUE(block) << error;
    EXPECT_EQ(to.paste(*block, {1, 2}), (CellRange{1, 2, 3, 3}));
    // The copy covers lanes 3–5, rows 1–3, holding "G11", "GTT" and ">>G". Pasted at row 2 of a
    // four-row level, it lengthens lanes 1–3 to five rows, and lane 0 grows to match.
    EXPECT_EQ(to.content().lanes,
              (Lanes{".....", "GGG11", "GGGTT", "GG>>G", "GGGG", "GGGG", "GGGG", "GGGG"}));
    // The same block as text only, as from a text editor.
    QMimeData text;
    text.setText(QString::fromStdString(blockText(*block)));
    EXPECT_EQ(blockFromMimeData(text, error), block);
    QMimeData nothing;
    EXPECT_FALSE(blockFromMimeData(nothing, error));
    EXPECT_FALSE(error.empty());
    // A one-line text of 50 MB is refused by its size.
    QMimeData huge;
    // 50 << 20 is 52,428,800 characters on one line, and the error names it as too long.
    huge.setText(QString(50 << 20, QLatin1Char('G')));
    EXPECT_FALSE(blockFromMimeData(huge, error));
    EXPECT_NE(error.find("zu lang"), std::string::npos) << error;
}

TEST(EditorDocumentTest, RowsPastedAsText) {
    EditorDocument doc = fixture();
    std::string error;
    // Two rows from a level source: the upper line is the later row.
    ASSERT_TRUE(doc.pasteText("# from a source\n..TTT..\n.g.g.g.\n", {6, 1}, error)) << error;
    EXPECT_EQ(doc.content().lanes, (Lanes{"......", "......", "Gg.GGG", "G.T1GG", "GgTTGG",
                                          "G.TGGG", "Gg.GGG", "......"}));
    // Lines of unequal length are refused, and the error names the second line. The count staying
    // at 1 shows that a failed paste pushes no command.
    EXPECT_FALSE(doc.pasteText("..T\n...TT\n", {1, 1}, error));
    EXPECT_NE(error.find("Zeile 2"), std::string::npos) << error;
    EXPECT_EQ(doc.undoStack().count(), 1);
}

TEST(EditorDocumentTest, FieldsKeepTheirLimitsAndTypingMerges) {
    EditorDocument doc = fixture();
    doc.setName("N");
    doc.setName("Ne");
    doc.setName("Neu");
    doc.setGrav(0);
    doc.setBgImg(-3);
    // The three names merge into one command, and grav and bgimg add one each, after clamping to
    // their minimums.
    EXPECT_EQ(doc.undoStack().count(), 3);
    EXPECT_EQ(doc.content().name, "Neu");
    EXPECT_EQ(doc.content().grav, kMinGrav);
    EXPECT_EQ(doc.content().bgimg, kMinBgImg);
    doc.setGrav(kMinGrav);
    // Setting grav to the value it already has pushes nothing.
    EXPECT_EQ(doc.undoStack().count(), 3);
    doc.undoStack().undo();
    doc.undoStack().undo();
    doc.undoStack().undo();
    EXPECT_EQ(doc.content().name, "probe");
}

TEST(EditorDocumentTest, SavingMarksTheDocumentClean) {
    const TempFolder temp;
    const fs::path& folder = temp.path;
    EditorDocument doc{LevelFile(newLevelContent())};
    std::string error;
    // A new document has no path yet, so save() fails and sets an error.
    EXPECT_FALSE(doc.save(error));
    EXPECT_FALSE(error.empty());
    int moved = 0;
    QObject::connect(&doc, &EditorDocument::pathChanged, [&moved] { ++moved; });
    std::vector<bool> modified;
    QObject::connect(&doc, &EditorDocument::modifiedChanged,
                     [&modified](bool m) { modified.push_back(m); });
    doc.paint({4, 3}, 'T', doc.nextStroke());
    ASSERT_TRUE(doc.saveAs(folder / "neu.tvl", error)) << error;
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.path(), folder / "neu.tvl");
    EXPECT_EQ(moved, 1);
    doc.undoStack().undo();
    EXPECT_TRUE(doc.isModified());
    // The paint sets modified, saveAs clears it, and the undo steps away from the clean point and
    // sets it again.
    EXPECT_EQ(modified, (std::vector<bool>{true, false, true}));
    ASSERT_TRUE(doc.save(error)) << error;
    const auto reopened = openLevelFile(folder / "neu.tvl", error);
    ASSERT_TRUE(reopened) << error;
    EXPECT_EQ(reopened->content, doc.content());
}

} // namespace
} // namespace tarvel::editor
