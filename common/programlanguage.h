#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace attendance {

// The command-line programs, and the window programs' --help, speak one language: Chinese when
// the locale's language is Chinese, English otherwise. The windows themselves always speak
// Chinese and load none of this.
enum class Language { Chinese, English };
[[nodiscard]] Language languageOf(const QLocale &locale);

// The folders searched for the programs' translations: the one an install puts beside the
// programs (../share/attendance-tools/translations), then the build tree's.
[[nodiscard]] QStringList translationFolders();

// Installs the programs' translation into `locale`'s language and, for Chinese, Qt's own (the
// help's "Usage:" and "Options:" lines). Returns false when the programs' translation was not
// found: each text then stays in the language it was written in.
bool loadProgramLanguage(QCoreApplication *app, const QLocale &locale = QLocale::system());

// The GNU-style --version answer: the program and version, the copyright and the licence.
[[nodiscard]] QString versionText(const QString &program);

// Prints versionText() of the application on standard output and ends the program with exit
// code 0, as QCommandLineParser::showVersion() does with its one line.
[[noreturn]] void showVersionAndExit();

} // namespace attendance
