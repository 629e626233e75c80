#pragma once
// A small folder tree in a fresh temporary folder: a home folder, a configuration folder and a
// music folder with three sub-folders, a hidden one and a file in Jazz. HOME points at the home
// folder while the tree lives.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace tunewick::testing {

class FolderTree {
  public:
    FolderTree() : oldHome_(qgetenv("HOME")) {
        // Canonical, so that paths compare equal to what the window resolves.
        root_ = QFileInfo(temp_.path()).canonicalFilePath();
        for (const char* folder : {"home/Musik", "config", "music/Jazz", "music/Klassik/Bach",
                                   "music/Rock", "music/.versteckt"}) {
            QDir(root_).mkpath(QString::fromLatin1(folder));
        }
        QFile file(path(QStringLiteral("music/Jazz/titel.mp3")));
        file.open(QIODevice::WriteOnly);
        qputenv("HOME", home().toUtf8());
    }
    ~FolderTree() { qputenv("HOME", oldHome_); }
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;

    QString path(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }
    QString home() const { return path(QStringLiteral("home")); }
    QString config() const { return path(QStringLiteral("config")); }
    QString music() const { return path(QStringLiteral("music")); }

  private:
    QTemporaryDir temp_;
    QString root_;
    QByteArray oldHome_;
};

} // namespace tunewick::testing
