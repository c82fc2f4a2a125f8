#include "failure.h"

#include <QCoreApplication>
#include <QDir>

namespace quorvel {

namespace {

// Texts are written in the window's Chinese; quorvel-cli loads the catalogue of the terminal's
// language, which gives their English under C.
QString tr(const char *text)
{
    return QCoreApplication::translate("ExtractorFailure", text);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString describe(const Failure &failure, Wording wording)
{
    Q_UNUSED(wording);
    switch (failure.kind) {
    case FailureKind::SourceCannotOpen:
        return tr("无法打开源文件 %1：%2").arg(shown(failure.file), failure.reason);
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace quorvel
