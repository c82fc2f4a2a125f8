#pragma once

#include <QString>
#include <QStringList>

namespace attendance {

// Whether a folder belongs to the system, so that an installed copy must not write into it: a
// folder under the installation's prefix (/usr for the package), or one that an installed
// package lists among its files (the package manager owns it), such as the package's own
// examples folder.
bool isSystemFolder(const QString &folder);

// The same test against given prefixes and the package manager's file lists (a folder of
// *.list files, one path a line).
bool isSystemFolderOf(const QString &folder, const QStringList &prefixes,
                      const QString &packageListsFolder);

} // namespace attendance
