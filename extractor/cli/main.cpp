/*
 * Turns the command line into batch options and hands them to the batch run, whose status becomes
 * the program's. The application object is built first, since the arguments and the translated
 * texts are taken through it.
 */
#include "batchoptions.h"
#include "batchrun.h"
#include "clitext.h"

#include <programlanguage.h>
#include <programversion.h>

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Differs from the 0 and 1 of runBatch().
constexpr int ExitUsage = 2;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-cli"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(attendance::ProgramVersion));
    attendance::loadProgramLanguage(&app);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const BatchOptionsResult parsed = parseBatchOptions(QCoreApplication::arguments());
    if (!parsed.options) {
        err << QuorvelCli::tr("quorvel-cli: %1 (see quorvel-cli --help)").arg(parsed.usageError)
            << Qt::endl;
        return ExitUsage;
    }
    return runBatch(*parsed.options, out, err);
}
