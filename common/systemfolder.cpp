/*
 * Decides whether a folder is the system's in two steps: first against the prefixes, then, if none
 * holds it, by searching the package lists. The folder is resolved once at the start, so a
 * symbolic link is judged by its target in both steps.
 */
#include "systemfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace attendance {

namespace {

// Where Debian's package manager keeps the list of every installed package's files.
const QString DpkgListsFolder = QStringLiteral("/var/lib/dpkg/info");

QString resolved(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isUnder(const QString &folder, const QString &prefix)
{
    const QString root = resolved(prefix);
    // The slash keeps the match to whole folder names: /usr holds /usr/bin but not /usrdata. The
    // root folder already ends in one.
    return folder == root || folder.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

// A package list names a folder on a line of its own.
bool listedByAPackage(const QString &folder, const QString &listsFolder)
{
    const QByteArray wanted = QFile::encodeName(folder);
    const QDir lists(listsFolder);
    for (const QString &name : lists.entryList({QStringLiteral("*.list")}, QDir::Files)) {
        QFile list(lists.filePath(name));
        // A list that cannot be opened counts as not naming the folder.
        if (!list.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = list.readAll();
        // A hit counts when it fills its line. For /usr/share/doc, the line /usr/share/doc/x is a
        // hit that fails this test, so the search goes on one byte further.
        for (qsizetype at = text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at + 1)) {
            const qsizetype end = at + wanted.size();
            if ((at == 0 || text[at - 1] == '\n') && (end == text.size() || text[end] == '\n'))
                return true;
        }
    }
    return false;
}

} // namespace

bool isSystemFolder(const QString &folder)
{
    return isSystemFolderOf(
        folder,
        {QStringLiteral(ATTENDANCE_INSTALL_PREFIX), QStringLiteral(ATTENDANCE_PACKAGE_PREFIX)},
        DpkgListsFolder);
}

bool isSystemFolderOf(const QString &folder, const QStringList &prefixes,
                      const QString &packageListsFolder)
{
    if (folder.isEmpty())
        return false;
    const QString path = resolved(folder);
    for (const QString &prefix : prefixes) {
        if (!prefix.isEmpty() && isUnder(path, prefix))
            return true;
    }
    return listedByAPackage(path, packageListsFolder);
}

} // namespace attendance
