// The volume list, the folder the list opens at, and the folder list's entries.

#include "musicsettings/folder_list.h"
#include "musicsettings/folder_tree.h"
#include "musicsettings/qt_print.h"
#include "musicsettings/volumes.h"

#include <gtest/gtest.h>

#include <vector>

namespace tunewick {
namespace {

using testing::FolderTree;

// The cases expect `orderVolumes` to put "/" first and sort the rest. Entries that differ only by
// a trailing slash merge, so "/home" and "/home/" give one "/home", and a repeated "/" is listed
// once. An empty input gives an empty list.
TEST(Volumes, RootFirstThenSortedWithoutDuplicates) {
    struct Case {
        QStringList mountPoints;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{"/"}, {"/"}},
        {{"/mnt/usb", "/boot", "/", "/home"}, {"/", "/boot", "/home", "/mnt/usb"}},
        {{"/home", "/", "/home/", "/"}, {"/", "/home"}},
        {{"/media/b", "/media/a"}, {"/media/a", "/media/b"}},
    };
    // The failure message prints the input mount points joined by blanks, so each failing case can
    // be told apart.
    for (const Case& c : cases) {
        EXPECT_EQ(orderVolumes(c.mountPoints), c.expected) << c.mountPoints.join(' ').toStdString();
    }
}

// The cases expect matching by whole path components, not by text prefix. "/media/musi" lies only
// under "/", although "/media/music" begins with the same letters. "/media/musicbox/x" belongs to
// "/media/musicbox", not to "/media/music". The ".." case shows the folder is cleaned before
// matching, and a folder under no volume gives an empty string.
TEST(Volumes, ContainingFolderIsTheLongestMountPointOnItsPath) {
    const QStringList volumes = {"/", "/media/music", "/media/musicbox"};
    struct Case {
        QStringList volumes;
        const char* folder;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {volumes, "/media/music", "/media/music"},
        {volumes, "/media/music/Jazz", "/media/music"},
        {volumes, "/media/musicbox/x", "/media/musicbox"},
        {volumes, "/media/musi", "/"},
        {volumes, "/media/music/../musicbox", "/media/musicbox"},
        {{"/media/music"}, "/home/user", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(volumeContaining(c.volumes, c.folder), QString(c.expected)) << c.folder;
    }
}

// The cases expect "/" to be present even for an empty table. Pseudo file systems such as proc,
// sysfs, cgroup2, devpts and autofs are left out, as is tmpfs under /dev and /run, while tmpfs on
// /tmp stays. Duplicates and trailing slashes merge, the \040 escape becomes a blank, and lines
// without an absolute mount point are skipped.
TEST(Volumes, ListFromMountTableStartsAtRootAndLeavesOutPseudoFileSystems) {
    struct Case {
        const char* name;
        QByteArray table;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"empty", "", {"/"}},
        {"root missing",
         "proc /proc proc rw 0 0\n/dev/sdb1 /media/usb vfat rw 0 0\n",
         {"/", "/media/usb"}},
        {"root present",
         "/dev/sda1 / ext4 rw 0 0\n"
         "/dev/sda2 /home ext4 rw 0 0\n"
         "sysfs /sys sysfs rw 0 0\n"
         "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
         "devpts /dev/pts devpts rw 0 0\n"
         "tmpfs /dev/shm tmpfs rw 0 0\n"
         "tmpfs /run tmpfs rw 0 0\n"
         "tmpfs /run/user/1000 tmpfs rw 0 0\n"
         "/dev/sdc1 /run/media/u/STICK vfat rw 0 0\n"
         "systemd-1 /mnt/auto autofs rw 0 0\n"
         "tmpfs /tmp tmpfs rw 0 0\n",
         {"/", "/home", "/run/media/u/STICK", "/tmp"}},
        {"duplicates",
         "rootfs / rootfs rw 0 0\noverlay / overlay rw 0 0\n/dev/sda2 /home ext4 rw 0 0\n"
         "/dev/sda2 /home ext4 rw 0 0\n/dev/sda3 /data/ ext4 rw 0 0\n",
         {"/", "/data", "/home"}},
        {"escaped blanks", "/dev/sdb1 /media/My\\040Music vfat rw 0 0\n", {"/", "/media/My Music"}},
        {"lines that are no entries", "nonsense\n\n  \nx relative ext4 rw 0 0\n", {"/"}},
    };
    // The case name labels each failure, since the tables themselves are long.
    for (const Case& c : cases) {
        EXPECT_EQ(volumesFromMountTable(c.table), c.expected) << c.name;
    }
}

// This runs against the real machine's mounts, so it checks only what must hold everywhere: root
// comes first and every listed volume is a readable folder.
TEST(Volumes, MachineListStartsAtRootAndHoldsReadableFolders) {
    const QStringList volumes = mountedVolumes();
    ASSERT_FALSE(volumes.isEmpty());
    EXPECT_EQ(volumes.first(), "/");
    for (const QString& volume : volumes) {
        EXPECT_TRUE(isReadableFolder(volume)) << volume.toStdString();
    }
}

// The stored path is cleaned of trailing slashes and ".." and then walked up to the nearest
// readable folder. A vanished sub-tree opens at the music folder, a file opens at its folder, and
// a missing absolute path opens at "/". "None", a relative path and a drive-letter path are not
// absolute paths here, so each falls back to the home folder.
TEST(Folders, OpenAtTheFolderOrItsNearestReadableParent) {
    const FolderTree tree;
    struct Case {
        QString stored;
        QString expected;
    };
    const std::vector<Case> cases = {
        {tree.path("music/Jazz"), tree.path("music/Jazz")},
        {tree.path("music/Jazz/"), tree.path("music/Jazz")},
        {tree.path("music/Klassik/Bach/../Bach"), tree.path("music/Klassik/Bach")},
        {tree.path("music/Verschwunden/Tief"), tree.music()},
        // A file is no folder: its folder opens.
        {tree.path("music/Jazz/titel.mp3"), tree.path("music/Jazz")},
        {"/kein/solches/verzeichnis", "/"},
        {"None", tree.home()},
        {"Musik/Jazz", tree.home()},
        {"D:\\Musik", tree.home()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearestReadableFolder(c.stored), c.expected) << c.stored.toStdString();
    }
}

// One list row as the tests see it: the shown text plus the two values the list keeps in its data
// roles.
struct Entry {
    QString name;
    QString folder;
    int depth;
    // The defaulted comparison lets `EXPECT_EQ` compare whole vectors of rows, order included.
    bool operator==(const Entry&) const = default;
};

// Reads the rows top to bottom, so a comparison checks both the entries and their order.
std::vector<Entry> entries(const FolderList& list) {
    std::vector<Entry> result;
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem* item = list.item(row);
        result.push_back({item->text(), item->data(FolderList::kFolderRole).toString(),
                          item->data(FolderList::kDepthRole).toInt()});
    }
    return result;
}

// GoogleTest finds this printer by argument-dependent lookup in this namespace, so failing
// comparisons show each row as name, folder and depth.
void PrintTo(const Entry& entry, std::ostream* out) {
    *out << entry.name.toStdString() << " " << entry.folder.toStdString() << " " << entry.depth;
}

// The expected rows follow the path: "/" at depth 0, then one row per component with its
// cumulative folder, each one level deeper. If the music folder were "/a/music", the rows would be
// "/" 0, "a" 1, "music" 2, and then its sub-folders at depth 3.
TEST(FolderList, ShowsThePathFromTheRootThenTheSubFolders) {
    const FolderTree tree;
    FolderList list;
    ASSERT_TRUE(list.setPath(tree.music()));

    std::vector<Entry> expected;
    int depth = 0;
    QString folder = "/";
    expected.push_back({"/", "/", depth++});
    for (const QString& part : tree.music().split('/', Qt::SkipEmptyParts)) {
        // `cleanPath` removes the double slash that "/" + "/" + part gives on the first step.
        folder = QDir::cleanPath(folder + "/" + part);
        expected.push_back({part, folder, depth++});
    }
    // Hidden folders and files are left out; byte order.
    for (const char* sub : {"Jazz", "Klassik", "Rock"}) {
        // `depth` was already moved past the open folder's row, so every sub-folder sits one level
        // below it.
        expected.push_back({sub, tree.music() + "/" + sub, depth});
    }
    EXPECT_EQ(entries(list), expected);
    EXPECT_EQ(list.path(), tree.music());
    // The open folder is the highlighted entry at first.
    ASSERT_NE(list.currentItem(), nullptr);
    EXPECT_EQ(list.currentItem()->data(FolderList::kFolderRole).toString(), tree.music());
}

// Root has no path components, so exactly one "/" row at depth 0 comes before its sub-folders at
// depth 1. The count check needs root to have at least one listed sub-folder.
TEST(FolderList, RootHasOnlyItsOwnEntryBeforeItsSubFolders) {
    FolderList list;
    ASSERT_TRUE(list.setPath("/"));
    ASSERT_GE(list.count(), 2);
    EXPECT_EQ(entries(list)[0], (Entry{"/", "/", 0}));
    EXPECT_EQ(list.item(1)->data(FolderList::kDepthRole).toInt(), 1);
    EXPECT_EQ(list.path(), "/");
}

// A missing folder, an empty path and a ".." path that cleans to a missing folder must each return
// false. The path, every row and the signal count must stay as they were.
TEST(FolderList, UnreadableFolderLeavesTheListAsItWas) {
    const FolderTree tree;
    FolderList list;
    ASSERT_TRUE(list.setPath(tree.path("music/Rock")));
    const std::vector<Entry> before = entries(list);
    int changes = 0;
    // Any `pathChanged` emission during a failed `setPath` would raise this count above zero.
    QObject::connect(&list, &FolderList::pathChanged, [&changes] { ++changes; });

    for (const QString& folder :
         {tree.path("music/weg"), QString(), tree.path("music/Jazz/../../nirgends")}) {
        EXPECT_FALSE(list.setPath(folder)) << folder.toStdString();
    }
    EXPECT_EQ(list.path(), tree.path("music/Rock"));
    EXPECT_EQ(entries(list), before);
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace tunewick
