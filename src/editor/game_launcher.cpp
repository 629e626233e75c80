#include "editor/game_launcher.h"

#include "editor/model/level_file.h"
#include "editor/model/translated_text.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <system_error>

#include <unistd.h>

namespace tarvel::editor {

std::filesystem::path findGame(const std::filesystem::path& editorFolder) {
    std::error_code error;
    const std::filesystem::path beside = editorFolder / "tarvel";
    if (!editorFolder.empty() && std::filesystem::is_regular_file(beside, error) &&
        ::access(beside.c_str(), X_OK) == 0) {
        return beside;
    }
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("tarvel"));
    return onPath.isEmpty() ? std::filesystem::path() : std::filesystem::path(onPath.toStdString());
}

GameLauncher::GameLauncher(QObject* parent) : QObject(parent) {
    connect(&process_, &QProcess::finished, this, [this](int exitCode) {
        removeCopy();
        emit ended(exitCode);
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            removeCopy();
            emit ended(-1);
        }
    });
}

GameLauncher::~GameLauncher() {
    // The game runs on by itself; only the copy it plays stays behind.
    process_.disconnect(this);
    if (running()) {
        process_.terminate();
        process_.waitForFinished(3000);
    }
    removeCopy();
}

void GameLauncher::removeCopy() {
    if (!copyFile_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(copyFile_, ignored);
        copyFile_.clear();
    }
}

bool GameLauncher::play(const LevelContent& copy, const std::filesystem::path& folder,
                        std::string& error) {
    if (running()) {
        error = translated("Das Spiel läuft schon; schließe es zuerst.");
        return false;
    }
    const std::filesystem::path game =
        findGame(QCoreApplication::applicationDirPath().toStdString());
    if (game.empty()) {
        error =
            translated("Das Spiel (tarvel) wurde weder neben dem Editor noch im PATH gefunden.");
        return false;
    }
    // The game lists a level file under its file name, so the name becomes the file's.
    const std::filesystem::path file = folder / suggestedFileName(copy.name);
    if (!saveLevelFile(LevelFile(copy), file, error)) {
        return false;
    }
    copyFile_ = file;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARVEL_WINDOWED"), QStringLiteral("1"));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(QString::fromStdString(game.string()),
                   {QString::fromStdString(file.stem().string())});
    return true;
}

} // namespace tarvel::editor
