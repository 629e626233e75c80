#pragma once
// F5 and F6: a test copy of the level saved in the user's level folder and the game started
// on it in a window. The copy is removed when the game ends; the editor stays usable meanwhile.

#include "editor/model/level_content.h"

#include <QObject>
#include <QProcess>

#include <filesystem>
#include <string>

namespace tarvel::editor {

// The game: `tarvel` beside the editor's own program, else the first on PATH; empty if none.
std::filesystem::path findGame(const std::filesystem::path& editorFolder);

class GameLauncher : public QObject {
    Q_OBJECT
  public:
    explicit GameLauncher(QObject* parent = nullptr);
    ~GameLauncher() override;

    // Saves the copy to `folder` and starts the game on it. False with a German message when
    // the game is not found, the copy cannot be written, or a game started earlier still runs.
    bool play(const LevelContent& copy, const std::filesystem::path& folder, std::string& error);
    bool running() const { return process_.state() != QProcess::NotRunning; }
    const std::filesystem::path& copyFile() const { return copyFile_; }

  signals:
    // The game ended (its window closed); the copy is gone.
    void ended(int exitCode);

  private:
    void removeCopy();

    QProcess process_;
    std::filesystem::path copyFile_;
};

} // namespace tarvel::editor
