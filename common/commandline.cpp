#include "commandline.h"

#include "programlanguage.h"
#include "programversion.h"
#include "qttranslations.h"
#include "songtifont.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>

namespace attendance {

namespace {

constexpr int ExitUsageError = 2;

// The context of this file's texts in the translations.
struct CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// Made when asked, so that their descriptions are in the language loaded by then.
QCommandLineOption helpOption()
{
    return {{QStringLiteral("h"), QStringLiteral("help")},
            CommandLine::tr("Show this help and end.")};
}

QCommandLineOption versionOption()
{
    return {{QStringLiteral("v"), QStringLiteral("version")},
            CommandLine::tr("Show the version and end.")};
}

void setIdentity(const ProgramIdentity &identity)
{
    QCoreApplication::setApplicationName(identity.name);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
}

void printTo(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// What is wrong with the window application's leftover arguments, empty when nothing is; `file`
// is the file given then, as an absolute path.
QString argumentError(const QStringList &arguments, const ProgramIdentity &identity, QString &file)
{
    QCommandLineParser parser;
    parser.addOption(helpOption());
    parser.addOption(versionOption());
    const qsizetype filesTaken = identity.fileArgument.isEmpty() ? 0 : 1;
    if (!parser.parse(arguments))
        return parser.errorText();
    const QStringList given = parser.positionalArguments();
    if (given.size() > filesTaken)
        return CommandLine::tr("Unexpected argument '%1'.").arg(given.at(filesTaken));
    if (given.isEmpty())
        return {};
    const QFileInfo info(given.constFirst());
    if (!info.isFile())
        return CommandLine::tr("'%1' is no file that can be opened.").arg(info.filePath());
    file = info.absoluteFilePath();
    return {};
}

} // namespace

std::optional<int> answerInfoOptions(int argc, char *argv[], const ProgramIdentity &identity)
{
    setIdentity(identity);
    // A core application is enough to read the line and needs no display; it is gone again
    // before the window application is made, and with it the terminal's language, which the
    // window does not speak.
    QCoreApplication reader(argc, argv);
    (void)loadProgramLanguage(&reader);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("ProgramIdentity", identity.description));
    const QCommandLineOption help = helpOption();
    const QCommandLineOption version = versionOption();
    parser.addOption(help);
    parser.addOption(version);
    if (!identity.fileArgument.isEmpty())
        parser.addPositionalArgument(
            identity.fileArgument,
            QCoreApplication::translate("ProgramIdentity", identity.fileArgumentDescription),
            QStringLiteral("[%1]").arg(identity.fileArgument));
    // Unknown options may be Qt's own (-platform, -style): only the window application knows.
    (void)parser.parse(QCoreApplication::arguments());
    if (parser.isSet(help)) {
        printTo(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        printTo(stdout, versionText(identity.name));
        return 0;
    }
    return std::nullopt;
}

WindowArguments readWindowArguments(const QStringList &arguments, const ProgramIdentity &identity)
{
    QString file;
    if (const QString error = argumentError(arguments, identity, file); !error.isEmpty()) {
        // The program ends before its window opens, so the terminal's language can be loaded
        // and the line read again, for Qt's own words to be in it too.
        (void)loadProgramLanguage(QCoreApplication::instance());
        printTo(stderr, CommandLine::tr("%1: %2 Try --help.\n")
                            .arg(identity.name, argumentError(arguments, identity, file)));
        return {ExitUsageError, QString()};
    }
    return {std::nullopt, file};
}

void prepareWindowApplication(QApplication &app, const ProgramIdentity &identity)
{
    setIdentity(identity);
    QGuiApplication::setDesktopFileName(identity.desktopId);
    QApplication::setWindowIcon(QIcon::fromTheme(identity.desktopId, QIcon(identity.builtInIcon)));
    substituteSongTi();
    (void)loadQtChineseTranslation(&app);
}

} // namespace attendance
