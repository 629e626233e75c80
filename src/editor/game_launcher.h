#pragma once
// F5 and F6: a test copy of the level saved in a folder of its own and the game started on it
// in a window. The copy is removed when the game ends; the editor stays usable meanwhile. The
// user's level folder is never written, so no file of the user's can be overwritten or removed
// by a copy of the same name, and a copy that a kill leaves never shows in the level selection.

#include "editor/model/level_content.h"

#include <QObject>
#include <QProcess>

#include <filesystem>
#include <string>

namespace tarvel::editor {

// The game: `tarvel` beside the editor's own program, else the first on PATH; empty if none.
std::filesystem::path findGame(const std::filesystem::path& editorFolder);

// Where the test copies are played from: ${XDG_DATA_HOME:-~/.local/share}/tarvel/test-copies,
// one folder "<pid>-<random>" per game started; empty when no home folder is known. The game
// reads the copy's folder only when it is started on the copy (TARVEL_TEST_COPY_FOLDER).
std::filesystem::path testCopyFolder();

// Removes the folders under `base` whose editor has ended without removing them (a kill -9),
// the copy in them with them; those of running editors stay.
void removeLeftoverCopies(const std::filesystem::path& base);

class GameLauncher : public QObject {
    Q_OBJECT
  public:
    // The copies under `base` that ended editors left are removed at once.
    explicit GameLauncher(QObject* parent = nullptr, std::filesystem::path base = testCopyFolder());
    ~GameLauncher() override;

    // Saves the copy to a new folder under the base and starts the game on it. False with a
    // German message when the game is not found, the copy cannot be written, or a game started
    // earlier still runs.
    bool play(const LevelContent& copy, std::string& error);
    bool running() const { return process_.state() != QProcess::NotRunning; }
    const std::filesystem::path& copyFile() const { return copyFile_; }

  signals:
    // The game ended (its window closed); the copy is gone.
    void ended(int exitCode);

  private:
    void removeCopy();

    bool writeCopy(const LevelContent& copy, std::string& error);

    QProcess process_;
    std::filesystem::path base_;
    std::filesystem::path copyFile_;
};

} // namespace tarvel::editor
