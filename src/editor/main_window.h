#pragma once
// The editor's window: the fields above, the palette on the left, the map in the middle and the
// proof below it; the menus for files, editing, the proof and testing in the game.

#include "editor/model/editor_document.h"

#include <QMainWindow>

#include <filesystem>
#include <memory>
#include <optional>

class QActionGroup;
class QMenu;
class QLabel;
class QProgressBar;
class QScrollArea;

namespace tarvel::levelcheck {
struct Proof;
struct DifficultyFigures;
} // namespace tarvel::levelcheck

namespace tarvel::editor {

class GameLauncher;
class LevelFields;
class MapWidget;
class Palette;
class ProofRunner;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // levelFolder: where Open and Save As start and where the test copies go.
    MainWindow(std::unique_ptr<EditorDocument> document, std::filesystem::path levelFolder);
    ~MainWindow() override;

    EditorDocument& document() { return *document_; }
    MapWidget& map() const { return *map_; }
    Palette& palette() const { return *palette_; }
    ProofRunner& proofs() const { return *proofs_; }
    LevelFields& fields() const { return *fields_; }
    QLabel& verdict() const { return *verdict_; }
    QLabel& difficulty() const { return *difficulty_; }

    // Opens a level file in place of the current one (asks about unsaved changes first).
    bool openFile(const std::filesystem::path& file);
    // A quit signal: unsaved changes go to the recovery file, then the window closes without
    // asking. False, with the reason on standard error, when they could not be kept.
    bool closeForSignal();
    // Unsaved changes to the recovery file (on a quit signal or a fatal error), told on standard
    // error; false when they could not be kept.
    bool keepUnsaved();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void buildFileMenu();
    void buildEditMenu();
    void buildProofMenu();
    void buildLayout();
    void setDocument(std::unique_ptr<EditorDocument> document);
    void contentChanged();
    void updateTitle();
    void showProof(int msPerFrame, const levelcheck::Proof& proof);
    void showDifficulty(int msPerFrame, const levelcheck::DifficultyFigures& figures);
    void proofStarted();
    void proofProgress(int furthestRow, int lengthRows);

    // Editing
    CellPos target() const;
    void copySelection();
    void cutSelection();
    void pasteClipboard();
    void insertRows();
    void deleteRows();
    void flip();

    // Files
    bool maySpoil();
    bool save();
    bool saveAs();
    void newLevel();
    void openDialog();
    void chooseTemplate(const QString& name);
    void playTest(bool fromSelection);
    void message(const QString& text);

    // Level codes (main_window_code.cpp)
    void buildCodeActions(QMenu* file);
    void copyAsCode();
    void pasteCode();

    std::unique_ptr<EditorDocument> document_;
    std::filesystem::path levelFolder_;
    MapWidget* map_;
    QScrollArea* scroll_;
    Palette* palette_;
    LevelFields* fields_;
    QLabel* verdict_;
    QLabel* difficulty_;
    QLabel* allVerdicts_;
    QProgressBar* progress_;
    ProofRunner* proofs_;
    GameLauncher* game_;
    QActionGroup* frameTimes_ = nullptr;
    int stroke_ = 0;
    CellPos lastClick_{kFirstTrackLane, 0};
    bool closingForSignal_ = false;
};

} // namespace tarvel::editor
