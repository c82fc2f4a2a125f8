/*
 * Starts the Qt application, parses the arguments and passes a valid request to runBusRequest,
 * whose result becomes the exit status; a usage error ends with 2 before any run.
 */
#include "busrequest.h"
#include "busrun.h"
#include "clitext.h"
#include "logcheck.h"

#include <programlanguage.h>
#include <programversion.h>

#include <QCoreApplication>
#include <QTextStream>

namespace {

constexpr int ExitUsage = 2;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vardeck-cli"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(attendance::ProgramVersion));
    // Comes before parsing, so that usage errors are already in the program's language.
    attendance::loadProgramLanguage(&app);
    reportLogFailures();
    QTextStream out(stdout);
    QTextStream err(stderr);

    const BusRequestResult parsed = parseBusRequest(QCoreApplication::arguments());
    if (!parsed.request) {
        err << VardeckCli::tr("vardeck-cli: %1 (see vardeck-cli --help)").arg(parsed.usageError)
            << Qt::endl;
        return ExitUsage;
    }
    return runBusRequest(*parsed.request, out, err);
}
