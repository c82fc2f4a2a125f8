/*
 * Checks how roster text in CSV form becomes rows of port, machines and name, and which message a
 * bad roster gives. Most cases go to parseRoster as bytes in memory; the name filter and the
 * unreadable paths go through readRoster with a temporary folder. Parsed rows are flattened to
 * strings by rowsOf, so a data row can state the whole expected result. A roster is good as a
 * whole or not at all: where an error is expected, no rows may come back.
 */
#include "roster.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using vardeck::Roster;
using vardeck::RosterRow;

namespace {

// "line: port machines name" for each row, machines as "1,2,3".
QStringList rowsOf(const Roster &roster)
{
    QStringList rows;
    for (const RosterRow &row : roster.rows) {
        QStringList machines;
        for (const quint8 machine : row.machines)
            machines << QString::number(machine);
        // The last three values go in through one arg call, so a percent sign in a port or name is
        // not taken for a place marker. A row without a name ends in a space, as in "2: /dev/ttyS1
        // 5 ".
        rows << QStringLiteral("%1: %2 %3 %4")
                    .arg(row.lineNumber)
                    .arg(row.port.displayName(), machines.join(u','), row.name);
    }
    return rows;
}

} // namespace

class TestRoster : public QObject
{
    Q_OBJECT

private slots:
    void rosters_data();
    void rosters();
    void onlyNamesWith_data();
    void onlyNamesWith();
    void filesThatAreNoRoster();
};

void TestRoster::rosters_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("error"); // a part of it; empty when the roster is good

    QTest::newRow("three buildings, comments and blanks")
        << QByteArray("# site roster\n"
                      "port,machine,name\n"
                      "\n"
                      "ttyUSB0,1-3,Building A\n"
                      "  # building B is on a device server\n"
                      "tcp://10.0.0.5:4001,\"10,12\",\"Building B, east\"\n"
                      "rfc2217://[fe80::1]:2217, 7 ,\"Hall \"\"C\"\"\"\n")
        << QStringList{"4: ttyUSB0 1,2,3 Building A",
                       "6: tcp://10.0.0.5:4001 10,12 Building B, east",
                       "7: rfc2217://[fe80::1]:2217 7 Hall \"C\""}
        << QString();
    // Port number 2 means /dev/ttyS1, as numbers start at 1 and device names at 0. The byte order
    // mark has to go before the header is read, or the first column would not be called "machine".
    QTest::newRow("columns in another order, no name, CR LF, byte order mark, port numbers")
        << QByteArray("\xEF\xBB\xBFmachine,port\r\n5,/dev/ttyS1\r\n6,2\r\n")
        << QStringList{"2: /dev/ttyS1 5 ", "3: /dev/ttyS1 6 "} << QString();
    QTest::newRow("UTF-8 names") << QByteArray("port,machine,name\nttyUSB0,1,一号楼\n")
                                 << QStringList{"2: ttyUSB0 1 一号楼"} << QString();
    QTest::newRow("CR alone ends the lines, as old spreadsheets write it")
        << QByteArray("port,machine,name\rttyUSB0,1,A\r\rttyUSB1,2,B\r")
        << QStringList{"2: ttyUSB0 1 A", "4: ttyUSB1 2 B"} << QString();
    QTest::newRow("no last line end")
        << QByteArray("port,machine\nttyUSB0,1") << QStringList{"2: ttyUSB0 1 "} << QString();

    QTest::newRow("bad machine list named by its line")
        << QByteArray("port,machine,name\nttyUSB0,1,A\n# x\nttyUSB1,1-300,B\n") << QStringList()
        << "line 4: machine:";
    // Spaces around a whole field are accepted, as with the 7 in the first case, but not inside
    // the machine list.
    QTest::newRow("machine list not written exactly")
        << QByteArray("port,machine\nttyUSB0,\"1, 2\"\n") << QStringList()
        << "line 2: machine: a machine number";
    QTest::newRow("bad port") << QByteArray("port,machine\n0,1\n") << QStringList()
                              << "line 2: port:";
    QTest::newRow("port number beyond the machine's, as --port refuses it")
        << QByteArray("port,machine\nttyS0,1\n257,1\n") << QStringList()
        << "line 3: port: a port number is a whole number from 1 to 256, not \"257\"";
    // Twenty digits overflow a 64-bit integer, yet the message must still be the one about port
    // numbers.
    QTest::newRow("port number far beyond any")
        << QByteArray("port,machine\n99999999999999999999,1\n") << QStringList()
        << "line 2: port: a port number";
    QTest::newRow("network port without its number")
        << QByteArray("port,machine\ntcp://10.0.0.5,1\n") << QStringList() << "line 2: port:";
    // Without quotes the comma in the name splits it: ttyUSB0, 1, Building A and east make four
    // fields.
    QTest::newRow("a field too many")
        << QByteArray("port,machine,name\nttyUSB0,1,Building A, east\n") << QStringList()
        << "line 2: 4 fields, the header row names 3";
    QTest::newRow("a quote left open") << QByteArray("port,machine,name\nttyUSB0,1,\"Building A\n")
                                       << QStringList() << "line 2: a quote is not closed";
    QTest::newRow("unknown column") << QByteArray("port,machines\nttyUSB0,1\n") << QStringList()
                                    << "line 1: unknown column \"machines\"";
    QTest::newRow("no machine column")
        << QByteArray("# x\nport,name\nttyUSB0,A\n") << QStringList() << "line 2: the header row";
    QTest::newRow("column twice") << QByteArray("port,machine,port\n") << QStringList()
                                  << "line 1: column \"port\" is named twice";
    // Port 1 is /dev/ttyS0 and the range 1-5 includes 5, so repeats are looked for after ports and
    // ranges are worked out.
    QTest::newRow("same terminal twice, port spelled two ways")
        << QByteArray("port,machine\nttyS0,1-5\n1,5\n") << QStringList()
        << "line 3: machine 5 on /dev/ttyS0 is listed on line 2 already";
    // The scheme does not set two terminals apart: the same host, TCP port and machine number are
    // one terminal.
    QTest::newRow("same terminal twice, server by name and by address")
        << QByteArray("port,machine\ntcp://localhost:4001,3\nrfc2217://127.0.0.1:4001,3\n")
        << QStringList() << "line 3: machine 3 on rfc2217://127.0.0.1:4001 is listed on line 2";
    QTest::newRow("same terminal twice, path written with ./ and //")
        << QByteArray("port,machine\n/dev/ttyS0,3\n/dev/.//ttyS0,3\n") << QStringList()
        << "line 3: machine 3 on /dev/.//ttyS0 is listed on line 2";
    QTest::newRow("same machine number on two lines is no repeat")
        << QByteArray("port,machine\nttyS0,5\nttyS1,5\n")
        << QStringList{"2: ttyS0 5 ", "3: ttyS1 5 "} << QString();
    // B6 can only continue a UTF-8 character and FE never occurs in UTF-8, so these bytes cannot
    // be decoded.
    QTest::newRow("not UTF-8") << QByteArray("port,machine,name\nttyS0,1,\xB6\xFE\n")
                               << QStringList() << "line 2: not UTF-8";
    QTest::newRow("header only") << QByteArray("port,machine\n# none yet\n") << QStringList()
                                 << "lists no terminal";
    QTest::newRow("empty file") << QByteArray() << QStringList() << "no header row";
}

void TestRoster::rosters()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, rows);
    QFETCH(QString, error);
    const Roster roster = vardeck::parseRoster(text);
    if (error.isEmpty())
        QVERIFY2(roster.error.isEmpty(), qPrintable(roster.error));
    else
        QVERIFY2(roster.error.startsWith(error) || roster.error.contains(error),
                 qPrintable(roster.error));
    // With an error expected the rows must be empty, whatever the row's own column holds.
    QCOMPARE(rowsOf(roster), error.isEmpty() ? rows : QStringList());
}

void TestRoster::onlyNamesWith_data()
{
    QTest::addColumn<QString>("only");
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<QString>("error");

    QTest::newRow("part of a name") << "Building" << QList<int>{2, 3} << QString();
    QTest::newRow("one building") << "B, east" << QList<int>{3} << QString();
    QTest::newRow("Chinese") << "楼" << QList<int>{4} << QString();
    QTest::newRow("none") << "Building D" << QList<int>() << "no row's name contains";
}

void TestRoster::onlyNamesWith()
{
    QFETCH(QString, only);
    QFETCH(QList<int>, lines);
    QFETCH(QString, error);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("roster.csv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("port,machine,name\nttyUSB0,1,Building A\nttyUSB1,2,\"Building B, east\"\n"
               "ttyUSB2,3,一号楼\nttyUSB3,4,\n");
    // Closing flushes what QFile still buffers; readRoster opens the file by its path and would
    // otherwise miss it.
    file.close();
    const Roster roster = vardeck::readRoster(file.fileName(), only);
    QList<int> kept;
    for (const RosterRow &row : roster.rows)
        kept << row.lineNumber;
    QCOMPARE(kept, lines);
    QVERIFY2(error.isEmpty() ? roster.error.isEmpty() : roster.error.contains(error),
             qPrintable(roster.error));
}

void TestRoster::filesThatAreNoRoster()
{
    QTemporaryDir folder;
    QCOMPARE(vardeck::readRoster(folder.filePath(QStringLiteral("missing.csv"))).error,
             QStringLiteral("no such file"));
    QCOMPARE(vardeck::readRoster(folder.path()).error, QStringLiteral("not a regular file"));
}

QTEST_GUILESS_MAIN(TestRoster)
#include "tst_roster.moc"
