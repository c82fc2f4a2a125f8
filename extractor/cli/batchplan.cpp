#include "batchplan.h"
#include "clitext.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// Two spellings of one file compare equal: the real path where the file or its folder exists.
QString comparablePath(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : QDir(folder).filePath(info.fileName());
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

BatchPlan planBatch(const BatchOptions &options, const QTime &time)
{
    BatchPlan plan;
    const bool several = options.dumps.size() > 1;
    QHash<QString, QString> sources; // comparable path -> dump
    for (const QString &dump : options.dumps)
        sources.insert(comparablePath(dump), dump);
    if (!options.staffPath.isEmpty())
        sources.insert(comparablePath(options.staffPath), options.staffPath);

    // Every file the run will write, with what it belongs to.
    QHash<QString, QString> writers;
    const auto claim = [&](const QString &path, const QString &owner) {
        if (path.isEmpty() || !plan.refusal.isEmpty())
            return;
        const QString key = comparablePath(path);
        if (const auto source = sources.constFind(key); source != sources.constEnd()) {
            plan.refusal =
                QuorvelCli::tr("%1 would be replaced by an output of %2; nothing written")
                    .arg(shown(*source), owner);
            return;
        }
        if (const auto other = writers.constFind(key); other != writers.constEnd()) {
            plan.refusal = QuorvelCli::tr("%1 and %2 would both write %3; nothing written")
                               .arg(*other, owner, shown(path));
            return;
        }
        writers.insert(key, owner);
    };

    for (const QString &dump : options.dumps) {
        const QFileInfo info(dump);
        BatchPlan::Item item;
        item.dump = dump;
        item.request.sourcePath = dump;
        item.request.kind = options.kind;
        item.request.machineText = options.machineText;
        item.request.outputFolder =
            options.outputFolder.isEmpty() ? info.absolutePath() : options.outputFolder;
        item.request.timeOfDay = time;
        item.request.damagedLinesAreErrors = options.strict;
        if (several)
            item.request.outputNamePrefix = info.completeBaseName() + u'_';
        item.outputs = quorvel::outputPaths(item.request, time);
        claim(item.outputs.intermediate, shown(dump));
        claim(item.outputs.record, shown(dump));
        plan.items << item;
    }
    for (const auto &[path, option] : {std::pair{options.rejectsPath, QStringLiteral("--rejects")},
                                       std::pair{options.csvPath, QStringLiteral("--csv")},
                                       std::pair{options.dailyPath, QStringLiteral("--daily")}}) {
        if (path != StandardOutputName)
            claim(path, option);
    }
    return plan;
}
