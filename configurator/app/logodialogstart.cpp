/*
 * Joins a relative path fixed at build time to the program's folder to find the examples, and
 * gives an empty string unless that folder is needed and exists.
 */
#include "logodialogstart.h"

#include "logofile.h"

#include <QDir>
#include <QFileInfo>

const QString ExamplesFromProgramFolder = QStringLiteral(VARDECK_EXAMPLES_FROM_BINDIR);

QString firstLogoFolder(const QString &programFolder, bool installedCopy)
{
    if (!installedCopy || QFileInfo::exists(vardeck::defaultLogoPath(programFolder)))
        return {};
    const QString examples =
        QDir::cleanPath(QDir(programFolder).absoluteFilePath(ExamplesFromProgramFolder));
    return QFileInfo(examples).isDir() ? QDir::toNativeSeparators(examples) : QString();
}
