/*
 * Builds the drive list from the kernel's mount table. volumesFromMountTable decodes each mount
 * point and drops pseudo and run-time file systems. orderVolumes then puts "/" first, sorts the
 * rest and removes duplicates. mountedVolumes keeps only the folders that open, but always keeps
 * "/". volumeContaining maps a folder to its longest enclosing mount point. liesUnder compares
 * whole path components, so "/mnt/ab" does not lie under "/mnt/a".
 */
#include "musicsettings/volumes.h"

#include "musicsettings/folder_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tunewick {

namespace {

bool liesUnder(const QString& path, const QString& mountPoint) {
    // "/" is a special case, because "/" plus "/" would be "//", which no path starts with.
    if (mountPoint == QLatin1String("/")) {
        return path.startsWith(QLatin1Char('/'));
    }
    return path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

// The kernel writes blanks, tabs, newlines and backslashes of a mount point as \ooo.
QString unescapeMountPoint(const QByteArray& field) {
    QByteArray path;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto isOctal = [&field](qsizetype at) {
            return at < field.size() && field[at] >= '0' && field[at] <= '7';
        };
        // All three digits must be octal and inside the field, so a lone or trailing backslash is
        // copied as it is. For example, "\040" gives 0*64+4*8+0 = 32, a blank.
        if (field[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            path.append(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                          (field[i + 3] - '0')));
            // Together with the loop's own step, this skips the backslash and its three digits.
            i += 3;
        } else {
            path.append(field[i]);
        }
    }
    return QString::fromLocal8Bit(path);
}

// Kernel interfaces and run-time folders, where no one keeps music.
bool isPseudoFileSystem(const QByteArray& type, const QString& mountPoint) {
    static const QList<QByteArray> kPseudoTypes = {
        "autofs",     "binfmt_misc", "bpf",      "cgroup",   "cgroup2", "configfs",
        "debugfs",    "devpts",      "devtmpfs", "efivarfs", "fusectl", "hugetlbfs",
        "mqueue",     "nsfs",        "proc",     "pstore",   "rootfs",  "rpc_pipefs",
        "securityfs", "selinuxfs",   "sysfs",    "tracefs"};
    // The type is matched exactly against the third field.
    if (kPseudoTypes.contains(type)) {
        return true;
    }
    // Removable media mount under /run/media on some systems; the rest of /run is run-time state.
    for (const char* folder : {"/dev", "/proc", "/sys", "/var/run", "/var/lock", "/run"}) {
        if (liesUnder(mountPoint, QLatin1String(folder))) {
            return !liesUnder(mountPoint, QStringLiteral("/run/media"));
        }
    }
    return false;
}

} // namespace

QStringList mountedVolumes() {
    QFile table(QStringLiteral("/proc/self/mounts"));
    const QStringList listed =
        volumesFromMountTable(table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray());
    QStringList volumes;
    for (const QString& volume : listed) {
        // "/" stays in the list even if it cannot be opened, so the list is never empty.
        if (volume == QLatin1String("/") || isReadableFolder(volume)) {
            volumes.append(volume);
        }
    }
    return volumes;
}

QStringList volumesFromMountTable(const QByteArray& table) {
    QStringList mountPoints = {QStringLiteral("/")};
    for (const QByteArray& line : table.split('\n')) {
        // device, mount point, type, options, dump, pass
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3) {
            continue;
        }
        const QString mountPoint = unescapeMountPoint(fields[1]);
        // Relative mount points are dropped. Only the pseudo test sees the cleaned path;
        // orderVolumes cleans the stored one.
        if (mountPoint.startsWith(QLatin1Char('/')) &&
            !isPseudoFileSystem(fields[2], QDir::cleanPath(mountPoint))) {
            mountPoints.append(mountPoint);
        }
    }
    return orderVolumes(mountPoints);
}

QStringList orderVolumes(QStringList mountPoints) {
    for (QString& mountPoint : mountPoints) {
        // Cleaning comes before sorting, so "/mnt/x/" and "/mnt/x" become equal and std::unique
        // removes one.
        mountPoint = QDir::cleanPath(mountPoint);
    }
    std::sort(mountPoints.begin(), mountPoints.end(), [](const QString& a, const QString& b) {
        const bool aRoot = a == QLatin1String("/");
        const bool bRoot = b == QLatin1String("/");
        if (aRoot != bRoot) {
            return aRoot;
        }
        // QString's < compares case-sensitively, so "/Media" sorts before "/mnt".
        return a < b;
    });
    // std::unique removes only neighbours, which is enough once equal paths are side by side after
    // the sort.
    mountPoints.erase(std::unique(mountPoints.begin(), mountPoints.end()), mountPoints.end());
    return mountPoints;
}

QString volumeContaining(const QStringList& volumes, const QString& folder) {
    // A path that does not exist has an empty canonical path, so the cleaned text is used
    // unresolved.
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty()) {
        path = QDir::cleanPath(folder);
    }
    QString best;
    for (const QString& volume : volumes) {
        // The longest match wins: for "/home/u/music" with "/" and "/home", the result is "/home".
        if (liesUnder(path, volume) && volume.size() > best.size()) {
            best = volume;
        }
    }
    return best;
}

} // namespace tunewick
