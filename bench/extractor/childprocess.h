#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One program run in a child process of its own, so that its peak memory is its alone.
struct ChildRun
{
    double seconds = 0;   // wall time from start to exit
    qint64 peakRssKb = 0; // the child's maximum resident set size
    int exitStatus = -1;  // its exit code, or -1 when it did not exit normally
};

// Runs `program` with `arguments` through bench_extractor_runner (beside this program), its
// standard output sent to `stdoutPath` (a file it creates or truncates, or /dev/null), and waits
// for it; with `cpus` (a list such as "0" or "0-1") pinned to those processors by taskset.
// Returns nothing when it cannot be run.
[[nodiscard]] std::optional<ChildRun> runChild(const QString &program, const QStringList &arguments,
                                               const QString &stdoutPath,
                                               const QString &cpus = QString());
