/*
 * Starts the game on a test copy of the level. play() finds the game, has writeCopy() make a new
 * "<pid>-XXXXXX" folder under the base and save the level there, then starts a QProcess with the
 * copy's stem as its only argument and the folder in its environment. copyFile_ is the shared
 * state. removeCopy() deletes its folder when the game finishes or fails to start, before a new
 * copy is written, and in the destructor. Construction first sweeps folders whose pid prefix names
 * an ended process.
 */
#include "editor/game_launcher.h"

#include "editor/model/level_file.h"
#include "editor/model/translated_text.h"
#include "levels/catalogue.h"
#include "platform/atomic_file.h"
#include "platform/user_folders.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <cstdlib>
#include <string>
#include <system_error>

#include <unistd.h>

namespace tarvel::editor {

std::filesystem::path findGame(const std::filesystem::path& editorFolder) {
    std::error_code error;
    const std::filesystem::path beside = editorFolder / "tarvel";
    // An empty editor folder would make `beside` a bare relative "tarvel" in the working
    // directory, so it is not tried; the file must also carry execute permission.
    if (!editorFolder.empty() && std::filesystem::is_regular_file(beside, error) &&
        ::access(beside.c_str(), X_OK) == 0) {
        return beside;
    }
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("tarvel"));
    return onPath.isEmpty() ? std::filesystem::path() : std::filesystem::path(onPath.toStdString());
}

std::filesystem::path testCopyFolder() {
    const std::filesystem::path data = userFolder("XDG_DATA_HOME", ".local/share");
    return data.empty() ? std::filesystem::path() : data / "tarvel" / "test-copies";
}

void removeLeftoverCopies(const std::filesystem::path& base) {
    if (base.empty()) {
        return;
    }
    std::error_code ec;
    // The loop stops at the first error, so a missing or unreadable base removes nothing.
    for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end;
         it.increment(ec)) {
        // Only folders as play() makes them: "<pid>-" and more, never a link.
        const std::string name = it->path().filename().string();
        const std::size_t dash = name.find('-');
        constexpr std::size_t kMaxPidDigits = 9;
        std::error_code kind;
        // Only the "<digits>-" shape passes. "4242-a1B2c3" has its dash at 4 and its first
        // non-digit there too; "-x", "12a-x" and "x" fail. At most 9 digits keeps std::stol below
        // 2^31.
        if (dash == 0 || dash == std::string::npos || dash > kMaxPidDigits ||
            name.find_first_not_of("0123456789") != dash || it->is_symlink(kind) ||
            !it->is_directory(kind)) {
            continue;
        }
        // Failures of remove_all are dropped; the folder is tried again at a later start.
        if (processEnded(std::stol(name.substr(0, dash)))) {
            std::error_code ignored;
            std::filesystem::remove_all(it->path(), ignored);
        }
    }
}

GameLauncher::GameLauncher(QObject* parent, std::filesystem::path base)
    : QObject(parent), base_(std::move(base)) {
    // This must run before any copy of this launcher's own exists.
    removeLeftoverCopies(base_);
    connect(&process_, &QProcess::finished, this, [this](int exitCode) {
        // The copy goes before `ended`, so a receiver already sees copyFile() empty.
        removeCopy();
        emit ended(exitCode);
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // Qt sends no `finished` after FailedToStart, so only this error needs handling here; a
        // crash still ends in `finished`.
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
        // Waits at most 3000 ms; the game may outlive the editor, but its folder is removed
        // regardless.
        process_.waitForFinished(3000);
    }
    removeCopy();
}

void GameLauncher::removeCopy() {
    if (!copyFile_.empty()) {
        // The copy's folder is the launcher's own, made for this game alone.
        std::error_code ignored;
        std::filesystem::remove_all(copyFile_.parent_path(), ignored);
        // Cleared so that a later call does nothing.
        copyFile_.clear();
    }
}

bool GameLauncher::writeCopy(const LevelContent& copy, std::string& error) {
    if (base_.empty()) {
        error = translated("Es gibt keinen Ordner für die Testkopie (kein Home-Ordner bekannt).");
        return false;
    }
    // A folder of its own, named by our process so that a later start can tell whether it
    // was left behind; no one else's file can be in it.
    std::error_code ec;
    std::filesystem::create_directories(base_, ec);
    // mkdtemp rewrites the six X's in place, so this must be a writable buffer. Pid 4242 gives a
    // folder like "4242-a1B2c3", the shape removeLeftoverCopies() accepts.
    std::string folder = (base_ / (std::to_string(::getpid()) + "-XXXXXX")).string();
    // A create_directories error skips mkdtemp.
    if (ec || ::mkdtemp(folder.data()) == nullptr) {
        error = withValues(translated("Der Ordner für die Testkopie (%1) kann nicht angelegt "
                                      "werden."),
                           {base_.string()});
        return false;
    }
    copyFile_ = std::filesystem::path(folder) / suggestedFileName(copy.name);
    if (!saveLevelFile(LevelFile(copy), copyFile_, error)) {
        // Takes the new, nearly empty folder away with the failed file and clears copyFile_.
        removeCopy();
        return false;
    }
    return true;
}

bool GameLauncher::play(const LevelContent& copy, std::string& error) {
    // This is checked before removeCopy(), so a running game's copy stays while it plays.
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
    removeCopy();
    if (!writeCopy(copy, error)) {
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARVEL_WINDOWED"), QStringLiteral("1"));
    // The game reads the copy's folder from this variable.
    environment.insert(
        QString::fromUtf8(kTestCopyFolderVariable),
        QString::fromStdString(std::filesystem::absolute(copyFile_.parent_path()).string()));
    process_.setProcessEnvironment(environment);
    // The game's standard output and error go straight to the editor's own.
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    // The game lists a level file under its file name, so the name becomes the file's.
    process_.start(QString::fromStdString(game.string()),
                   {QString::fromStdString(copyFile_.stem().string())});
    // True once the start is requested; a failed start arrives later as `ended(-1)`.
    return true;
}

} // namespace tarvel::editor
