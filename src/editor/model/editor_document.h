#pragma once
// One open level in the editor: its file (level_file.h), the path it is saved to and the undo
// stack. Every edit is a command on the stack, so every step can be undone and redone; the
// stack's clean state is the saved state.

#include "editor/model/level_file.h"

#include <QObject>
#include <QUndoStack>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QMimeData;

namespace tarvel::editor {

class ContentChange;

class EditorDocument : public QObject {
    Q_OBJECT

  public:
    // `path` is where Save writes (empty: not saved yet, Save needs a path first). A document
    // restored from a recovery file starts modified.
    explicit EditorDocument(LevelFile level = LevelFile(), std::filesystem::path path = {},
                            bool startsModified = false, QObject* parent = nullptr);
    ~EditorDocument() override;

    const LevelFile& level() const { return level_; }
    const LevelContent& content() const { return level_.content; }
    const std::filesystem::path& path() const { return path_; }
    QUndoStack& undoStack() { return undoStack_; }
    // A number no other document of this process has (names its recovery file).
    int id() const { return id_; }

    // Unsaved changes: the stack is away from its clean state.
    bool isModified() const { return !undoStack_.isClean(); }

    // Saves to path(); false with a German message when there is no path or the save failed.
    bool save(std::string& error);
    // Saves to `file`, which becomes path() when the save succeeded.
    bool saveAs(const std::filesystem::path& file, std::string& error);

    // --- Editing: each pushes one command. ---

    // Paints a cell. Calls with the same stroke number in a row (one mouse drag) are one
    // command; a new drag takes a new number (nextStroke()).
    void paint(CellPos cell, int tile, int stroke);
    // Right button: empty space, a stroke like paint.
    void erase(CellPos cell, int stroke);
    int nextStroke() { return ++lastStroke_; }

    // Empty space over the range (Delete on a selection).
    void eraseRange(const CellRange& range);
    TileBlock copy(const CellRange& range) const { return copyBlock(content(), range); }
    // Copies the range and fills it with empty space.
    TileBlock cut(const CellRange& range);
    // The range the block landed on (pasteRange); an empty block changes nothing.
    CellRange paste(const TileBlock& block, CellPos at);
    // Rows as text (tile_text.h); false with the message when the text cannot be read.
    bool pasteText(std::string_view text, CellPos at, std::string& error);

    void insertRows(int row, int count);
    void deleteRows(int row, int count);
    // The selected rows' lanes 1 to 7 mirrored (the whole level without a selection).
    void flip(std::optional<CellRange> rows = std::nullopt);

    // Within the limits (level_content.h); an unchanged value pushes nothing. Typing into a
    // field merges into one command while the same field changes.
    void setName(std::string_view name);
    void setGrav(double grav);
    void setBgImg(int bgimg);

  signals:
    // After every change of the content (an edit, its undo or redo).
    void contentChanged();
    void modifiedChanged(bool modified);
    void pathChanged();

  private:
    friend class ContentCommand;
    void push(const QString& text, const LevelContent& after, int mergeKey = -1, int stroke = 0);
    void changeContent(const ContentChange& change, bool forward);

    LevelFile level_;
    std::filesystem::path path_;
    int id_;
    QUndoStack undoStack_;
    int lastStroke_ = 0;
};

// The clipboard: the block as text (tile_text.h) and, for a paste in the editor, its exact
// bytes. A block from mime data prefers the exact form and falls back to the text; nothing,
// with the message, when neither holds tiles.
std::unique_ptr<QMimeData> blockMimeData(const TileBlock& block);
std::optional<TileBlock> blockFromMimeData(const QMimeData& data, std::string& error);

} // namespace tarvel::editor
