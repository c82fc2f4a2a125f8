#pragma once

#include <QLibraryInfo>
#include <QString>

class QCoreApplication;

namespace attendance {

// The windows speak Chinese whatever the system's language, so Qt's own texts (the file dialog,
// the message boxes' standard buttons) are loaded in Chinese to match them. Returns false, and
// leaves Qt's English texts, when the translation is not in the folder (on Debian it comes with
// qt6-translations-l10n).
bool loadQtChineseTranslation(QCoreApplication *app, const QString &folder = QLibraryInfo::path(
                                                         QLibraryInfo::TranslationsPath));

} // namespace attendance
