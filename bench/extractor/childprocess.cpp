/*
 * Has the runner start the program, through taskset when processors are given, and turns the line
 * it prints, such as "1.25 20480 0", into seconds, peak kilobytes and exit status.
 */
#include "childprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

std::optional<ChildRun> runChild(const QString &program, const QStringList &arguments,
                                 const QString &stdoutPath, const QString &cpus)
{
    const QString runner =
        QDir(QCoreApplication::applicationDirPath()).filePath("bench_extractor_runner");
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList runnerArguments = QStringList{stdoutPath, program} + arguments;
    if (cpus.isEmpty())
        process.start(runner, runnerArguments);
    else
        process.start(QStringLiteral("taskset"), QStringList{"-c", cpus, runner} + runnerArguments);
    // Judges the runner only. The measured program's own exit code arrives as the third field, so
    // callers must check exitStatus as well.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    const QStringList fields = QString::fromLatin1(process.readAllStandardOutput())
                                   .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() != 3)
        return std::nullopt;
    return ChildRun{fields[0].toDouble(), fields[1].toLongLong(), fields[2].trimmed().toInt()};
}
