/*
 * Picks Chinese or English from a locale, loads the matching translations and builds the version
 * text from them. loadProgramLanguage() has to run before versionText() for the answer to come out
 * translated, since the text is looked up at the moment of the call.
 */
#include "programlanguage.h"

#include "programversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace attendance {

namespace {

const QString CatalogueName = QStringLiteral("attendance");

// Each catalogue carries the texts written in the other language: the Chinese one the English
// sources, the English one the Chinese sources.
QString catalogueSuffix(Language language)
{
    return language == Language::Chinese ? QStringLiteral("zh_CN") : QStringLiteral("en");
}

bool install(QCoreApplication *app, const QString &file, const QStringList &folders)
{
    for (const QString &folder : folders) {
        auto *translator = new QTranslator(app);
        // The first folder that yields a usable catalogue wins. An installed translator stays
        // alive as the application's child; one that failed is deleted before the next folder is
        // tried.
        if (translator->load(file, folder) && QCoreApplication::installTranslator(translator))
            return true;
        delete translator;
    }
    return false;
}

} // namespace

Language languageOf(const QLocale &locale)
{
    return locale.language() == QLocale::Chinese ? Language::Chinese : Language::English;
}

QStringList translationFolders()
{
    // applicationDirPath() needs the application object to exist already.
    return {QDir(QCoreApplication::applicationDirPath())
                .absoluteFilePath(QStringLiteral(ATTENDANCE_TRANSLATIONS_FROM_BINDIR)),
            QStringLiteral(ATTENDANCE_BUILD_TRANSLATIONS)};
}

bool loadProgramLanguage(QCoreApplication *app, const QLocale &locale)
{
    const Language language = languageOf(locale);
    // Qt searches the translator installed last first, so the programs' own catalogue takes
    // precedence over Qt's. A missing Qt catalogue is ignored, as the return value speaks for the
    // programs' texts alone.
    if (language == Language::Chinese)
        (void)install(app, QStringLiteral("qtbase_zh_CN"),
                      {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
    return install(app, CatalogueName + QLatin1Char('_') + catalogueSuffix(language),
                   translationFolders());
}

QString versionText(const QString &program)
{
    // The context and the source text together are the lookup key, so changing either one loses
    // its translation. A single arg() call fills all the places at once, so a "%2" inside a
    // program name would not be replaced in turn.
    return QCoreApplication::translate("ProgramVersion",
                                       "%1 (%2) %3\n"
                                       "Copyright (C) %4 %5.\n"
                                       "License: MIT <https://opensource.org/licenses/MIT>.\n"
                                       "This is free software: you are free to change and "
                                       "redistribute it.\n"
                                       "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(program, QStringLiteral("Attendance Tools"), QString::fromLatin1(ProgramVersion),
             QString::fromLatin1(ProgramCopyrightYear), QString::fromLatin1(ProgramAuthors));
}

void showVersionAndExit()
{
    std::fputs(versionText(QCoreApplication::applicationName()).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    // std::exit() does not unwind the stack, so local objects of the callers are not destroyed.
    std::exit(EXIT_SUCCESS);
}

} // namespace attendance
