/*
 * Shows a folder tree as a flat list: the open folder's path from "/" down, then that folder's
 * sub-folders one step deeper. Each item stores its full path and its depth, and the delegate
 * indents the item by that depth. setPath checks the folder before it touches the list, so a
 * refused path leaves the items, path_ and selection as they were. On success it rebuilds every
 * item, selects the open folder's own entry and emits pathChanged. nearestReadableFolder climbs
 * towards "/" until a folder opens.
 */
#include "musicsettings/folder_list.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QStyledItemDelegate>

#include <dirent.h>

namespace tunewick {

namespace {

constexpr int kIndentStep = 8; // pixels per level of the tree

class IndentingDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Only the copy's rect moves, so the caller's option stays as it was; depth 3 shifts the
        // left edge 24 pixels.
        QStyleOptionViewItem indented(option);
        indented.rect.adjust(indent(index), 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The item grows by the same indent, so a deep entry's text is not cut short.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
    }

  private:
    static int indent(const QModelIndex& index) {
        // An item without a depth gives an invalid QVariant, whose toInt is 0: no indent.
        return index.data(FolderList::kDepthRole).toInt() * kIndentStep;
    }
};

// The folders from the root down to the folder itself.
QStringList pathFromRoot(const QString& folder) {
    // The caller passes a cleaned absolute path, because the loop ends only on reaching "/". For
    // example, "/home/u" gives "/", "/home", "/home/u".
    QStringList folders;
    QString current = folder;
    while (true) {
        folders.prepend(current);
        if (current == QLatin1String("/")) {
            break;
        }
        // QFileInfo::path drops the last component: "/home/u" becomes "/home", and "/home" becomes
        // "/".
        current = QFileInfo(current).path();
    }
    return folders;
}

} // namespace

bool isReadableFolder(const QString& folder) {
    if (folder.isEmpty()) {
        return false;
    }
    // Opening it is the one test that also holds for drives without a medium and stale mounts.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr) {
        return false;
    }
    ::closedir(dir);
    return true;
}

QString nearestReadableFolder(const QString& folder) {
    QString current = QDir::cleanPath(folder);
    if (QDir::isAbsolutePath(current)) {
        while (true) {
            if (isReadableFolder(current)) {
                return current;
            }
            if (current == QLatin1String("/")) {
                break;
            }
            // Each failure climbs one level, so an unreadable "/media/cd/music" tries "/media/cd",
            // then "/media", then "/".
            current = QFileInfo(current).path();
        }
    }
    // This is reached for a relative path, or when not even "/" opens.
    const QString home = QDir::cleanPath(QDir::homePath());
    return isReadableFolder(home) ? home : QStringLiteral("/");
}

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new IndentingDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { setPath(item->data(kFolderRole).toString()); });
}

bool FolderList::setPath(const QString& folder) {
    // Relative paths would depend on the working folder, which the user never sees.
    if (!QDir::isAbsolutePath(folder)) {
        return false;
    }
    const QString open = QDir::cleanPath(folder);
    if (!isReadableFolder(open)) {
        return false;
    }
    // The folder is listed before path_ and the items change. Hidden folders are left out because
    // QDir::Hidden is not asked for.
    const QStringList subFolders =
        QDir(open).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);

    path_ = open;
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    QListWidgetItem* openItem = nullptr;
    for (const QString& folderOnPath : pathFromRoot(open)) {
        // The root keeps its full text, because fileName of "/" is empty.
        const QString name = depth == 0 ? folderOnPath : QFileInfo(folderOnPath).fileName();
        // After the loop, openItem is the last item on the path, which is the open folder itself.
        openItem = new QListWidgetItem(openIcon, name, this);
        openItem->setData(kFolderRole, folderOnPath);
        openItem->setData(kDepthRole, depth);
        ++depth;
    }
    const QDir openDir(open);
    for (const QString& name : subFolders) {
        auto* item = new QListWidgetItem(closedIcon, name, this);
        item->setData(kFolderRole, QDir::cleanPath(openDir.filePath(name)));
        // depth now equals the number of folders on the path, one step past the open folder.
        item->setData(kDepthRole, depth);
    }
    setCurrentItem(openItem);
    scrollToItem(openItem);
    emit pathChanged(path_);
    return true;
}

} // namespace tunewick
