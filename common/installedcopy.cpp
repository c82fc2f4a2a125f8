/*
 * Tells whether the program's folder is one of two installation folders set at build time, by
 * comparing resolved paths.
 */
#include "installedcopy.h"

#include <QFileInfo>

namespace attendance {

namespace {

QString resolved(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist, so such a path is compared in
    // absolute form.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

bool runsAsInstalledCopy(const QString &programFolder)
{
    return isInstalledFolder(programFolder, QStringLiteral(ATTENDANCE_INSTALLED_BINDIR)) ||
           isInstalledFolder(programFolder, QStringLiteral(ATTENDANCE_PACKAGE_BINDIR));
}

bool isInstalledFolder(const QString &programFolder, const QString &installedFolder)
{
    if (programFolder.isEmpty() || installedFolder.isEmpty())
        return false;
    return resolved(programFolder) == resolved(installedFolder);
}

} // namespace attendance
