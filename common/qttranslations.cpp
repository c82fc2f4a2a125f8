/*
 * Loads Qt's base catalogue for simplified Chinese from one folder and installs it for the
 * application.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace attendance {

bool loadQtChineseTranslation(QCoreApplication *app, const QString &folder)
{
    auto *translator = new QTranslator(app);
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    // Given a locale, load() also tries less specific file names, such as qtbase_zh after
    // qtbase_zh_CN.
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace attendance
