#include "commandline.h"

#include "programversion.h"
#include "qttranslations.h"
#include "songtifont.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>

namespace attendance {

namespace {

constexpr int ExitUsageError = 2;

const QCommandLineOption HelpOption({QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("Show this help and end."));
const QCommandLineOption VersionOption({QStringLiteral("v"), QStringLiteral("version")},
                                       QStringLiteral("Show the version and end."));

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

} // namespace

std::optional<int> answerInfoOptions(int argc, char *argv[], const ProgramIdentity &identity)
{
    setIdentity(identity);
    // A core application is enough to read the line and needs no display; it is gone again
    // before the window application is made.
    const QCoreApplication reader(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(identity.description);
    parser.addOption(HelpOption);
    parser.addOption(VersionOption);
    if (!identity.fileArgument.isEmpty())
        parser.addPositionalArgument(identity.fileArgument, identity.fileArgumentDescription,
                                     QStringLiteral("[%1]").arg(identity.fileArgument));
    // Unknown options may be Qt's own (-platform, -style): only the window application knows.
    (void)parser.parse(QCoreApplication::arguments());
    if (parser.isSet(HelpOption)) {
        printTo(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(VersionOption)) {
        printTo(stdout, identity.name + QLatin1Char(' ') + QCoreApplication::applicationVersion() +
                            QLatin1Char('\n'));
        return 0;
    }
    return std::nullopt;
}

WindowArguments readWindowArguments(const QStringList &arguments, const ProgramIdentity &identity)
{
    QCommandLineParser parser;
    parser.addOption(HelpOption);
    parser.addOption(VersionOption);
    const qsizetype filesTaken = identity.fileArgument.isEmpty() ? 0 : 1;
    QString error;
    QString file;
    if (!parser.parse(arguments)) {
        error = parser.errorText();
    } else if (parser.positionalArguments().size() > filesTaken) {
        error = QStringLiteral("Unexpected argument '%1'.")
                    .arg(parser.positionalArguments().at(filesTaken));
    } else if (!parser.positionalArguments().isEmpty()) {
        const QFileInfo given(parser.positionalArguments().constFirst());
        if (given.isFile())
            file = given.absoluteFilePath();
        else
            error = QStringLiteral("'%1' is no file that can be opened.").arg(given.filePath());
    }
    if (error.isEmpty())
        return {std::nullopt, file};
    printTo(stderr, QStringLiteral("%1: %2 Try --help.\n").arg(identity.name, error));
    return {ExitUsageError, QString()};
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
