#pragma once
// The machine's mounted volumes as the drive list offers them.

#include <QString>
#include <QStringList>

namespace tunewick {

// The mount points of the real file systems (no /proc, /sys, /dev, run-time or size-less
// pseudo file systems) whose mount point is a folder that can be read; "/" first.
QStringList mountedVolumes();

// Without duplicates, "/" first, then the others sorted by name.
QStringList orderVolumes(QStringList mountPoints);

// The volume of the list that holds the folder, following symbolic links: the longest mount
// point on its path; empty when none does.
QString volumeContaining(const QStringList& volumes, const QString& folder);

} // namespace tunewick
