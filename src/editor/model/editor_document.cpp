/*
 * Runs one level's editing through a QUndoStack and moves tile blocks to and from the clipboard.
 * Each edit builds the whole content it should produce, using the level_content functions, and
 * hands it to push. push drops edits that change nothing and wraps the rest in a ContentCommand,
 * which keeps only the ContentChange. Qt calls redo at once, and redo and undo both go through
 * changeContent, which emits contentChanged. Commands with the same merge key and stroke fold into
 * one undo step.
 */
#include "editor/model/editor_document.h"

#include "editor/model/translated_text.h"

#include "editor/model/content_change.h"
#include "editor/model/tile_text.h"
#include "levels/tile.h"

#include <QMimeData>
#include <QUndoCommand>

#include <atomic>
#include <utility>

namespace tarvel::editor {

namespace {

// The exact bytes of a copied block: "<lanes> <rows>\n" and then one cell a byte, kNoTile as
// the two bytes "\xff\x00" and the byte 0xff as "\xff\xff".
constexpr const char* kBlockMimeType = "application/x-tarvel-tiles";

// Command ids for merging: a paint stroke, and typing into one field.
enum MergeKey { kStrokeKey = 1, kNameKey, kGravKey, kBgImgKey };

// Pre-incremented, so the first document gets 1. Atomic, so documents made on different threads
// still get different ids.
std::atomic<int> nextDocumentId{0};

// Example: 2 lanes by 1 row holding {5, kNoTile} gives "2 1\n", then 0x05, then 0xff 0x00. Cells
// run row by row, lane fastest.
QByteArray exactBytes(const TileBlock& block) {
    QByteArray bytes =
        QByteArray::number(block.laneCount) + ' ' + QByteArray::number(block.rowCount) + '\n';
    for (const int tile : block.cells) {
        if (tile == kNoTile) {
            bytes.append('\xff').append('\0');
        } else {
            bytes.append(static_cast<char>(tile));
            if (tile == 0xff) {
                bytes.append('\xff');
            }
        }
    }
    return bytes;
}

std::optional<TileBlock> fromExactBytes(const QByteArray& bytes) {
    const qsizetype lf = bytes.indexOf('\n');
    const QList<QByteArray> head = bytes.left(lf).split(' ');
    // A missing line feed or a header without exactly two fields is refused.
    if (lf < 0 || head.size() != 2) {
        return std::nullopt;
    }
    TileBlock block;
    bool lanesOk = false;
    bool rowsOk = false;
    block.laneCount = head[0].toInt(&lanesOk);
    block.rowCount = head[1].toInt(&rowsOk);
    if (!lanesOk || !rowsOk || block.laneCount < 1 || block.laneCount > kLanes ||
        block.rowCount < 1 || block.rowCount > kMaxRows) {
        return std::nullopt;
    }
    for (qsizetype i = lf + 1; i < bytes.size(); ++i) {
        int tile = static_cast<unsigned char>(bytes[i]);
        if (tile == 0xff) {
            // A lone 0xff at the very end is refused. After 0xff, a zero byte means kNoTile and
            // any other byte means the tile 0xff.
            if (++i >= bytes.size()) {
                return std::nullopt;
            }
            tile = bytes[i] == '\0' ? kNoTile : 0xff;
        }
        block.cells.push_back(tile);
    }
    // Too many or too few cells for lanes × rows refuses the whole block.
    if (block.cells.size() != static_cast<std::size_t>(block.laneCount * block.rowCount)) {
        return std::nullopt;
    }
    return block;
}

} // namespace

// Every edit: what it changed (content_change.h), not copies of the level. A paint stroke or
// typing into one field merges into the command before it.
class ContentCommand : public QUndoCommand {
  public:
    ContentCommand(EditorDocument& document, const QString& text, const LevelContent& after,
                   int mergeKey, int stroke)
        : QUndoCommand(text), document_(document), change_(document.content(), after),
          mergeKey_(mergeKey), stroke_(stroke) {}

    void redo() override { document_.changeContent(change_, true); }
    void undo() override { document_.changeContent(change_, false); }
    // Stroke commands share one id, and each field has its own. The default -1 means Qt never
    // merges the command.
    int id() const override { return mergeKey_; }

    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const ContentCommand*>(other);
        // The same key with another stroke number, such as a new mouse drag, starts a new undo
        // step. Field edits all use stroke 0, so they merge while nothing else is pushed in
        // between.
        if (next->mergeKey_ != mergeKey_ || next->stroke_ != stroke_) {
            return false;
        }
        // The document holds what the next command made: back through both, then one change.
        LevelContent before = document_.content();
        next->change_.revert(before);
        change_.revert(before);
        change_ = ContentChange(before, document_.content());
        // Back where it started (a name typed and deleted again): nothing left to undo.
        setObsolete(change_.empty());
        return true;
    }

  private:
    EditorDocument& document_;
    ContentChange change_;
    int mergeKey_;
    int stroke_;
};

EditorDocument::EditorDocument(LevelFile level, std::filesystem::path path, bool startsModified,
                               QObject* parent)
    : QObject(parent), level_(std::move(level)), path_(std::move(path)), id_(++nextDocumentId) {
    if (startsModified) {
        // resetClean leaves the stack with no clean state, so a restored document reads as
        // modified until it is saved.
        undoStack_.resetClean();
    }
    connect(&undoStack_, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit modifiedChanged(!clean); });
}

EditorDocument::~EditorDocument() = default;

bool EditorDocument::save(std::string& error) {
    if (path_.empty()) {
        error = translated("Das Level hat noch keinen Dateinamen.");
        return false;
    }
    return saveAs(path_, error);
}

bool EditorDocument::saveAs(const std::filesystem::path& file, std::string& error) {
    // On failure the path and clean state stay as they were.
    if (!saveLevelFile(level_, file, error)) {
        return false;
    }
    const bool moved = file != path_;
    path_ = file;
    // The current stack position becomes the saved state. Undoing past it marks the document
    // modified again.
    undoStack_.setClean();
    if (moved) {
        emit pathChanged();
    }
    return true;
}

void EditorDocument::push(const QString& text, const LevelContent& after, int mergeKey,
                          int stroke) {
    // An edit that changes nothing pushes no command. For example, painting a tile onto the same
    // tile adds no undo step.
    if (after == content()) {
        return;
    }
    undoStack_.push(new ContentCommand(*this, text, after, mergeKey, stroke));
}

void EditorDocument::changeContent(const ContentChange& change, bool forward) {
    if (forward) {
        change.apply(level_.content);
    } else {
        change.revert(level_.content);
    }
    emit contentChanged();
}

void EditorDocument::paint(CellPos cell, int tile, int stroke) {
    push(qTranslated("Malen"), withCell(content(), cell, tile), kStrokeKey, stroke);
}

void EditorDocument::erase(CellPos cell, int stroke) {
    // Cells that already read kNoTile are skipped, so no hole is written there.
    if (content().cell(cell) != kNoTile) {
        push(qTranslated("Löschen"), withCell(content(), cell, tile::kHole), kStrokeKey, stroke);
    }
}

void EditorDocument::eraseRange(const CellRange& range) {
    push(qTranslated("Auswahl löschen"),
         filled(content(), range.clipped(content().rows()), tile::kHole));
}

TileBlock EditorDocument::cut(const CellRange& range) {
    // Clipped to the level's rows, so the copy and the fill cover the same cells.
    const CellRange inside = range.clipped(content().rows());
    TileBlock block = copy(inside);
    push(qTranslated("Ausschneiden"), filled(content(), inside, tile::kHole));
    return block;
}

CellRange EditorDocument::paste(const TileBlock& block, CellPos at) {
    if (block.empty()) {
        return {};
    }
    push(qTranslated("Einfügen"), pasted(content(), block, at));
    // Computed from the block alone, so it matches where pasted put the tiles.
    return pasteRange(block, at);
}

bool EditorDocument::pasteText(std::string_view text, CellPos at, std::string& error) {
    const auto block = parseBlockText(text, error);
    if (!block) {
        return false;
    }
    paste(*block, at);
    return true;
}

void EditorDocument::insertRows(int row, int count) {
    push(count == 1 ? qTranslated("Reihe einfügen") : qTranslated("%1 Reihen einfügen").arg(count),
         withRowsInserted(content(), row, count));
}

void EditorDocument::deleteRows(int row, int count) {
    push(count == 1 ? qTranslated("Reihe löschen") : qTranslated("%1 Reihen löschen").arg(count),
         withRowsDeleted(content(), row, count));
}

void EditorDocument::flip(std::optional<CellRange> rows) {
    push(qTranslated("Spiegeln"), flipped(content(), rows));
}

void EditorDocument::setName(std::string_view name) {
    LevelContent after = content();
    after.name = cleanName(name);
    push(qTranslated("Name ändern"), std::move(after), kNameKey);
}

void EditorDocument::setGrav(double grav) {
    LevelContent after = content();
    after.grav = clampGrav(grav);
    push(qTranslated("Schwerkraft ändern"), std::move(after), kGravKey);
}

void EditorDocument::setBgImg(int bgimg) {
    LevelContent after = content();
    after.bgimg = clampBgImg(bgimg);
    push(qTranslated("Hintergrund ändern"), std::move(after), kBgImgKey);
}

std::unique_ptr<QMimeData> blockMimeData(const TileBlock& block) {
    auto data = std::make_unique<QMimeData>();
    data->setData(kBlockMimeType, exactBytes(block));
    data->setText(QString::fromStdString(blockText(block)));
    return data;
}

std::optional<TileBlock> blockFromMimeData(const QMimeData& data, std::string& error) {
    if (data.hasFormat(kBlockMimeType)) {
        // Malformed exact bytes fall through to the text form instead of failing.
        if (auto block = fromExactBytes(data.data(kBlockMimeType))) {
            return block;
        }
    }
    if (!data.hasText()) {
        error = translated("Die Zwischenablage enthält keine Felder.");
        return std::nullopt;
    }
    const QString text = data.text();
    // A character is at least one byte: too many characters are too many bytes, and are refused
    // before the text is converted and read.
    if (static_cast<std::size_t>(text.size()) > kMaxBlockTextBytes) {
        error = tooLongText();
        return std::nullopt;
    }
    return parseBlockText(text.toStdString(), error);
}

} // namespace tarvel::editor
