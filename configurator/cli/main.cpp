#include "busrequest.h"
#include "busrun.h"

#include <programversion.h>
#include <statusmessages.h>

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
    vardeck::messages::useWording(vardeck::messages::Wording::CommandLine);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const BusRequestResult parsed = parseBusRequest(QCoreApplication::arguments());
    if (!parsed.request) {
        err << "vardeck-cli: " << parsed.usageError << " (see vardeck-cli --help)" << Qt::endl;
        return ExitUsage;
    }
    return runBusRequest(*parsed.request, out, err);
}
