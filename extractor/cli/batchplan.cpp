#include "batchplan.h"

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

// The name of the folder that holds a dump.
QString folderName(const QString &dump)
{
    return QFileInfo(QFileInfo(dump).absolutePath()).fileName();
}

// The name an output of `dump` would have with --prefix-folder, for the clash message.
QString folderPrefixed(const QString &dump, const QString &output)
{
    const QString name = QFileInfo(output).fileName();
    const QString base = QFileInfo(dump).completeBaseName() + u'_';
    const QString plain = name.startsWith(base) ? name.sliced(base.size()) : name;
    return folderName(dump) + u'_' + base + plain;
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

    // Every file the run will write, with what it belongs to: the dump, or the option.
    struct Writer
    {
        QString owner;
        QString dump; // empty for --rejects, --csv and --daily
    };
    QHash<QString, Writer> writers;
    const auto wouldReplaceDump = [&](const QString &path, const QString &owner) {
        const auto source = sources.constFind(comparablePath(path));
        if (source == sources.constEnd())
            return false;
        plan.refusal = quorvel::Failure{
            .kind = quorvel::FailureKind::DumpWouldBeReplaced, .file = *source, .text = owner};
        return true;
    };
    const auto claim = [&](const QString &path, const Writer &writer) {
        if (path.isEmpty() || plan.refusal || wouldReplaceDump(path, writer.owner))
            return;
        const QString key = comparablePath(path);
        const auto other = writers.constFind(key);
        if (other == writers.constEnd()) {
            writers.insert(key, writer);
            return;
        }
        quorvel::Failure clash{.kind = quorvel::FailureKind::OutputsClash,
                               .file = path,
                               .names = {other->owner, writer.owner}};
        // Dumps of two folders that share their names can be told apart by their folders'.
        if (!other->dump.isEmpty() && !writer.dump.isEmpty() &&
            comparablePath(QFileInfo(other->dump).absolutePath()) !=
                comparablePath(QFileInfo(writer.dump).absolutePath())) {
            clash.kind = quorvel::FailureKind::OutputsClashAcrossFolders;
            clash.names << folderPrefixed(other->dump, path) << folderPrefixed(writer.dump, path);
        }
        plan.refusal = clash;
    };

    for (qsizetype index = 0; index < options.dumps.size(); ++index) {
        const QString &dump = options.dumps.at(index);
        const QFileInfo info(dump);
        BatchPlan::Item item;
        item.dump = dump;
        item.request.sourcePath = dump;
        item.request.kind = options.kind;
        item.request.machineText = options.machineTextOf(index);
        item.request.outputFolder =
            options.outputFolder.isEmpty() ? info.absolutePath() : options.outputFolder;
        item.request.timeOfDay = time;
        item.request.damagedLinesAreErrors = options.strict;
        if (options.prefixFolder)
            item.request.outputNamePrefix =
                folderName(dump) + u'_' + info.completeBaseName() + u'_';
        else if (several)
            item.request.outputNamePrefix = info.completeBaseName() + u'_';
        item.outputs = quorvel::outputPaths(item.request, time);
        // The file the user gets: a terminal kind's record file, standard data's text file. A
        // terminal kind only removes a file of the intermediate's name, which must be no dump.
        if (item.outputs.record.isEmpty()) {
            claim(item.outputs.intermediate, {shown(dump), dump});
        } else {
            claim(item.outputs.record, {shown(dump), dump});
            if (!plan.refusal)
                (void)wouldReplaceDump(item.outputs.intermediate, shown(dump));
        }
        plan.items << item;
    }
    for (const auto &[path, option] : {std::pair{options.rejectsPath, QStringLiteral("--rejects")},
                                       std::pair{options.csvPath, QStringLiteral("--csv")},
                                       std::pair{options.dailyPath, QStringLiteral("--daily")}}) {
        if (path != StandardOutputName)
            claim(path, {option, {}});
    }
    return plan;
}
