/*
 * Turns a run's options into the request for the payroll period, and the resulting period back
 * into what the user reads: a summary as one line of text or one JSON object, and a line saying
 * why outputs were not written. The functions keep no state of their own and read the counts from
 * the `Period` they are given. The summary comes in a text and a JSON form chosen by the options,
 * and both take the optional failure that marks the outputs as not written.
 */
#include "periodreport.h"
#include "clitext.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// What an output holds while nothing is put in place: kept, or none made.
QString untouchedText(const quorvel::PeriodFile &file)
{
    // Tested first because a stream has no earlier content to keep, so neither "kept" nor "not
    // made" would fit it.
    if (file.isStream())
        return QuorvelCli::tr("%1 given nothing").arg(shown(file.path()));
    return file.existed() ? QuorvelCli::tr("%1 kept as it was").arg(shown(file.path()))
                          : QuorvelCli::tr("%1 not made").arg(shown(file.path()));
}

// What a file put in place holds once the others failed and it could not be put back.
QString replacedText(const quorvel::PeriodFile &file)
{
    // An empty path means no earlier text was set aside, so there is none to point the user to.
    if (file.earlierKeptAt().isEmpty())
        return QuorvelCli::tr("%1 made all the same").arg(shown(file.path()));
    return QuorvelCli::tr("%1 replaced all the same, its earlier text kept as %2")
        .arg(shown(file.path()), shown(file.earlierKeptAt()));
}

// The dumps a count covers, where that is not every dump given.
QString dumpsText(const quorvel::Period &period)
{
    return QuorvelCli::tr("%1 of %2 dumps").arg(period.dumpsRead()).arg(period.dumpsGiven());
}

// Collects the parts that apply and joins them with commas. A merge of 2 of 3 dumps with 120 good
// records, 5 repeats and 40 records in a limited range gives "period: 120 good records merged from
// 2 of 3 dumps, 5 repeats left out, 40 in range".
QString periodLine(const BatchOptions &options, const quorvel::Period &period,
                   const std::optional<quorvel::Failure> &notWritten)
{
    const bool everyDump = period.dumpsRead() == period.dumpsGiven();
    QStringList parts;
    parts << QuorvelCli::tr("%1 good records").arg(period.goodRecords());
    // Added to the first part rather than as a new one, so that no comma separates the count from
    // the dumps it came from.
    if (options.merge)
        parts.back() += QuorvelCli::tr(" merged from %1, %2 repeats left out")
                            .arg(everyDump ? QuorvelCli::tr("%1 dumps").arg(period.dumpsGiven())
                                           : dumpsText(period))
                            .arg(period.repeatsLeftOut());
    else if (!everyDump)
        parts.back() += QuorvelCli::tr(" from %1").arg(dumpsText(period));
    if (options.range.isLimited())
        parts << QuorvelCli::tr("%1 in range").arg(period.inRange());
    const QStringList &named = period.namedNoSuchDates();
    if (period.noSuchDate() > 0) {
        QString text = QuorvelCli::tr("%1 on dates that do not exist: %2")
                           .arg(period.noSuchDate())
                           .arg(named.join(QuorvelCli::tr(", ")));
        // The list of names can be shorter than the count: 5 such records with 3 named end in "and
        // 2 more".
        if (period.noSuchDate() > named.size())
            text += QuorvelCli::tr(" and %1 more").arg(period.noSuchDate() - named.size());
        parts << text;
    }
    if (!options.dailyPath.isEmpty() && !notWritten)
        parts << QuorvelCli::tr("%1 daily rows -> %2")
                     .arg(period.dailyRows())
                     .arg(shown(options.dailyPath));
    else if (!options.dailyPath.isEmpty())
        parts << QuorvelCli::tr("%1 daily rows, not written").arg(period.dailyRows());
    if (const auto encoding = period.staffEncoding())
        parts << QuorvelCli::tr("staff list %1 read as %2")
                     .arg(shown(options.staffPath), quorvel::encodingName(*encoding));
    return QuorvelCli::tr("period: ") + parts.join(QuorvelCli::tr(", "));
}

QByteArray periodJson(const BatchOptions &options, const quorvel::Period &period,
                      const std::optional<quorvel::Failure> &notWritten)
{
    // These keys are present in every summary; those inserted below depend on the options or the
    // outcome, so a reader of the JSON must allow for their absence.
    QJsonObject json{
        {QStringLiteral("ok"), !notWritten},
        {QStringLiteral("dumps"), qint64(period.dumpsGiven())},
        {QStringLiteral("dumpsRead"), qint64(period.dumpsRead())},
        {QStringLiteral("goodRecords"), period.goodRecords()},
        {QStringLiteral("noSuchDate"), period.noSuchDate()},
        {QStringLiteral("noSuchDateNamed"), QJsonArray::fromStringList(period.namedNoSuchDates())}};
    if (options.merge)
        json.insert(QStringLiteral("repeatsLeftOut"), period.repeatsLeftOut());
    if (options.range.isLimited())
        json.insert(QStringLiteral("inRange"), period.inRange());
    if (!options.dailyPath.isEmpty()) {
        json.insert(QStringLiteral("dailyRows"), qint64(period.dailyRows()));
        // Null tells a sheet that was asked for but not written from one never asked for, which
        // has no key at all.
        json.insert(QStringLiteral("daily"),
                    notWritten ? QJsonValue() : QJsonValue(shown(options.dailyPath)));
    }
    if (const auto encoding = period.staffEncoding())
        json.insert(QStringLiteral("staffEncoding"), quorvel::encodingName(*encoding));
    if (notWritten)
        json.insert(QStringLiteral("error"), describe(*notWritten, quorvel::Wording::CommandLine));
    return QJsonDocument(QJsonObject{{QStringLiteral("period"), json}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

quorvel::PeriodRequest periodRequest(const BatchOptions &options)
{
    quorvel::PeriodRequest request;
    // The one field derived rather than copied: the machine type follows from the settings of the
    // chosen kind.
    request.machineType = quorvel::kindSettings(options.kind).machineType;
    request.century = options.century;
    request.merge = options.merge;
    request.range = options.range;
    request.csvPath = options.csvPath;
    request.csvByteOrderMark = options.csvByteOrderMark;
    request.rejectsPath = options.rejectsPath;
    request.dailyPath = options.dailyPath;
    request.staffPath = options.staffPath;
    request.staffEncoding = options.staffEncoding;
    request.repeatMinutes = options.repeatMinutes;
    request.dayStart = options.dayStart;
    request.headings = options.headings;
    return request;
}

// `outcome.failure` must hold a value, as it is dereferenced without a test.
QString notWrittenLine(const quorvel::Period &period, const quorvel::Period::Outcome &outcome)
{
    QStringList states;
    // Each wanted file gets at most one state; the stream that failed gets none, so the list can
    // end up empty.
    for (const quorvel::PeriodFile *file : period.files().wanted()) {
        if (!outcome.touched.contains(file->path()))
            states << untouchedText(*file);
        else if (!file->isStream())
            states << replacedText(*file);
        else if (file->path() != outcome.failure->file)
            // A stream cannot be taken back: the user is told what it holds. The one that
            // failed is named by the failure itself.
            states << QuorvelCli::tr("%1 given part of its text already").arg(shown(file->path()));
    }
    const QString failure = describe(*outcome.failure, quorvel::Wording::CommandLine);
    // Without any state to list, the failure stands alone instead of being followed by an empty
    // list.
    if (states.isEmpty())
        return failure;
    // Both texts go into one arg() call, so a "%2" inside a path or the failure's text is not
    // taken for a place to fill.
    return QuorvelCli::tr("%1; the period's outputs are not written: %2")
        .arg(failure, states.join(QuorvelCli::tr(", ")));
}

void reportPeriod(QTextStream &out, const BatchOptions &options, const quorvel::Period &period,
                  const std::optional<quorvel::Failure> &notWritten)
{
    if (!options.reportsPeriod())
        return;
    // Either form is a single line, the JSON being compact, and Qt::endl flushes it at once.
    if (options.json)
        out << periodJson(options, period, notWritten) << Qt::endl;
    else
        out << periodLine(options, period, notWritten) << Qt::endl;
}
