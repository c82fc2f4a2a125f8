#pragma once

#include <QString>

namespace attendance {

// True when the program runs from the folder an install puts it into (this build's prefix or the
// package's): a system folder that must never receive a user's files. A copy in the build tree
// or in an unpacked package is not an installed copy and keeps working beside itself.
bool runsAsInstalledCopy(const QString &programFolder);

// The same test against a given installation folder; both paths may be relative or symbolic
// links.
bool isInstalledFolder(const QString &programFolder, const QString &installedFolder);

} // namespace attendance
