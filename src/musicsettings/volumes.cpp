#include "musicsettings/volumes.h"

#include "musicsettings/folder_list.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace tunewick {

namespace {

bool liesUnder(const QString& path, const QString& mountPoint) {
    if (mountPoint == QLatin1String("/")) {
        return path.startsWith(QLatin1Char('/'));
    }
    return path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

} // namespace

QStringList mountedVolumes() {
    QStringList mountPoints;
    // Qt already leaves out /proc, /sys, /dev, /var/run and file systems of size 0.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && isReadableFolder(volume.rootPath())) {
            mountPoints.append(volume.rootPath());
        }
    }
    return orderVolumes(mountPoints);
}

QStringList orderVolumes(QStringList mountPoints) {
    for (QString& mountPoint : mountPoints) {
        mountPoint = QDir::cleanPath(mountPoint);
    }
    std::sort(mountPoints.begin(), mountPoints.end(), [](const QString& a, const QString& b) {
        const bool aRoot = a == QLatin1String("/");
        const bool bRoot = b == QLatin1String("/");
        if (aRoot != bRoot) {
            return aRoot;
        }
        return a < b;
    });
    mountPoints.erase(std::unique(mountPoints.begin(), mountPoints.end()), mountPoints.end());
    return mountPoints;
}

QString volumeContaining(const QStringList& volumes, const QString& folder) {
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty()) {
        path = QDir::cleanPath(folder);
    }
    QString best;
    for (const QString& volume : volumes) {
        if (liesUnder(path, volume) && volume.size() > best.size()) {
            best = volume;
        }
    }
    return best;
}

} // namespace tunewick
