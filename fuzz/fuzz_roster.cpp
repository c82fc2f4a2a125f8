// The roster reader on arbitrary files: a roster is read with at least one row or refused with
// the line that refuses it; the rows come in the file's order, each names a usable port and at
// least one terminal, and no terminal (device and machine number) is on two rows.

#include "fuzzcheck.h"

#include "devicekey.h"
#include "roster.h"

#include <QRegularExpression>
#include <QSet>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    // Lines end in LF, CR LF or CR alone.
    const int lines = int(text.count('\n') + text.count('\r') - text.count("\r\n")) + 1;

    const vardeck::Roster roster = vardeck::parseRoster(text);
    FUZZ_CHECK(roster.error.isEmpty() != roster.rows.isEmpty());
    if (!roster.error.isEmpty()) {
        static const QRegularExpression lineNumber(QStringLiteral("^line ([0-9]+): ."));
        const QRegularExpressionMatch match = lineNumber.match(roster.error);
        FUZZ_CHECK(match.hasMatch());
        const int line = match.captured(1).toInt();
        FUZZ_CHECK(line >= 1 && line <= lines);
        return 0;
    }
    QSet<QString> terminals;
    int previousLine = 0;
    for (const vardeck::RosterRow &row : roster.rows) {
        FUZZ_CHECK(row.lineNumber > previousLine && row.lineNumber <= lines);
        previousLine = row.lineNumber;
        FUZZ_CHECK(!row.port.error);
        FUZZ_CHECK(!row.machines.isEmpty());
        FUZZ_CHECK(row.name == row.name.trimmed());
        const QString line = vardeck::deviceKey(row.port);
        FUZZ_CHECK(!line.isEmpty());
        for (const quint8 machine : row.machines) {
            const QString terminal = line + u'/' + QString::number(machine);
            FUZZ_CHECK(!terminals.contains(terminal));
            terminals.insert(terminal);
        }
    }
    return 0;
}
