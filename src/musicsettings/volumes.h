#pragma once
// The machine's mounted volumes as the drive list offers them.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tunewick {

// "/" first, then the mount points of the real file systems (no /proc, /sys, /dev, run-time or
// pseudo file systems) whose mount point is a folder that can be read.
QStringList mountedVolumes();

// The drive list a mount table (the text of /proc/self/mounts) gives, before any folder is
// checked: "/" first whatever the table holds (a container or chroot may list no root), then
// the mount points of the real file systems, sorted, without duplicates.
QStringList volumesFromMountTable(const QByteArray& table);

// Without duplicates, "/" first, then the others sorted by name.
QStringList orderVolumes(QStringList mountPoints);

// The volume of the list that holds the folder, following symbolic links: the longest mount
// point on its path; empty when none does.
QString volumeContaining(const QStringList& volumes, const QString& folder);

} // namespace tunewick
