#include "batchoptions.h"
#include "batchrun.h"
#include "clitext.h"

#include <programlanguage.h>
#include <programversion.h>
#include <run/failure.h>

#include <QCoreApplication>
#include <QTextStream>

#include <new>

namespace {

constexpr int ExitFailed = 1;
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

    // The run says for itself when memory runs out on the way through its dumps; memory that runs
    // out elsewhere ends it here, once what it held is let go (the period's copies aside
    // removed), rather than with an abort.
    try {
        const BatchOptionsResult parsed = parseBatchOptions(QCoreApplication::arguments());
        if (!parsed.options) {
            err << QuorvelCli::tr("quorvel-cli: %1 (see quorvel-cli --help)").arg(parsed.usageError)
                << Qt::endl;
            return ExitUsage;
        }
        return runBatch(*parsed.options, out, err);
    } catch (const std::bad_alloc &) {
        err << "quorvel-cli: "
            << quorvel::describe(quorvel::Failure{.kind = quorvel::FailureKind::OutOfMemory},
                                 quorvel::Wording::CommandLine)
            << Qt::endl;
        return ExitFailed;
    }
}
