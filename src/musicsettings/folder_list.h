#pragma once
// The folder list: the open folder's path from the root down, each folder on it shown opened and
// indented one step further, then the open folder's sub-folders. A double-click opens a folder;
// a single click or the arrow keys only highlight one, so the open folder stays the list's path.

#include <QListWidget>
#include <QString>

namespace tunewick {

// Whether the path is a folder whose entries can be listed.
bool isReadableFolder(const QString& folder);

// Where the folder list opens for a stored folder: the folder itself, else its nearest parent
// that can be read; the home folder for a path that is not absolute (or "/" if even the home
// folder cannot be read).
QString nearestReadableFolder(const QString& folder);

class FolderList : public QListWidget {
    Q_OBJECT

  public:
    // Each entry carries its folder's full path and its indentation step.
    static constexpr int kFolderRole = Qt::UserRole;
    static constexpr int kDepthRole = Qt::UserRole + 1;

    explicit FolderList(QWidget* parent = nullptr);

    // Opens the folder. A folder that cannot be read, or a path that is not absolute, leaves the
    // list as it was and gives false.
    bool setPath(const QString& folder);
    // The open folder; empty until a folder has been opened.
    const QString& path() const { return path_; }

  signals:
    void pathChanged(const QString& path);

  private:
    QString path_;
};

} // namespace tunewick
