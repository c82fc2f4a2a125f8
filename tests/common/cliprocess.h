#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A command-line program run to its end as a script would run it, with no display at all: the
// programs must not need one.
struct CliRun
{
    int exitCode = -1; // -1 when it did not end normally in time
    QString out;
    QString err;
};

// A locale in which the programs speak the windows' Chinese, for tests that compare their texts
// with a window's: under the default C.UTF-8 they speak English. The locale need not be installed.
inline const QString ChineseLocale = QStringLiteral("zh_CN.UTF-8");

// In `locale` (C.UTF-8 unless given), whose language the programs speak: Chinese in a Chinese
// one, English otherwise.
inline CliRun runProgram(const QString &program, const QStringList &arguments,
                         const QString &workingFolder = QString(), int timeoutMs = 120'000,
                         const QString &locale = QStringLiteral("C.UTF-8"))
{
    QProcess process;
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
