/*
 * Reports an operation log that cannot be written on standard error, with one shared list deciding
 * whether a failure is new. The check before a run and the reporter called during it both enter
 * failures in that list, so one already announced by the check is not repeated when records are
 * lost later.
 */
#include "logcheck.h"
#include "clitext.h"

#include <operationlog.h>
#include <statusmessages.h>

#include <QList>
#include <QTextStream>

#include <cstdio>
#include <mutex>

namespace {

// The failures said so far; the lines' threads report theirs too.
std::mutex saidMutex;
QList<vardeck::LogFailure> said;

// True the first time `failure` is met.
bool firstTime(const vardeck::LogFailure &failure)
{
    // Lookup and insertion share one lock, so two threads meeting the same failure together cannot
    // both get true.
    const std::lock_guard lock(saidMutex);
    if (said.contains(failure))
        return false;
    said << failure;
    return true;
}

} // namespace

void reportLogFailures()
{
    vardeck::setLogFailureReporter([](const vardeck::LogFailure &failure) {
        if (!firstTime(failure))
            return;
        const QByteArray text =
            "vardeck-cli: " + vardeck::messages::operationLogNotWritten(failure).toUtf8() + '\n';
        std::fputs(text.constData(), stderr);
    });
}

bool logReadyForRun(bool requireLog, QTextStream &err)
{
    const std::optional<vardeck::LogFailure> failure = vardeck::checkOperationLog();
    if (!failure)
        return true;
    // The result is ignored: the call only enters the failure, which keeps the reporter silent
    // about it during the run.
    firstTime(*failure);
    const QString reason = vardeck::messages::logFailureReason(*failure);
    if (requireLog) {
        err << "vardeck-cli: "
            << VardeckCli::tr("the operation log %1 cannot be written: %2; nothing was sent, "
                              "since --require-log asks for a record of every operation")
                   .arg(failure->path, reason)
            << Qt::endl;
        return false;
    }
    err << "vardeck-cli: "
        << VardeckCli::tr("the operation log %1 cannot be written: %2; the terminals are worked "
                          "on without a record of what they are sent")
               .arg(failure->path, reason)
        << Qt::endl;
    return true;
}
