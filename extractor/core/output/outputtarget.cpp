#include "output/outputtarget.h"

#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace quorvel {

OutputTarget outputTargetAt(const QString &path)
{
#if defined(Q_OS_UNIX)
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return OutputTarget::Replaceable; // nothing there, or a dangling link that a rename
                                          // replaces
    if (S_ISREG(status.st_mode))
        return OutputTarget::Replaceable;
    if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))
        return OutputTarget::Stream;
    return OutputTarget::Refused;
#else
    const QFileInfo info(path);
    return !info.exists() || info.isFile() ? OutputTarget::Replaceable : OutputTarget::Refused;
#endif
}

} // namespace quorvel
