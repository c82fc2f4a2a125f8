#include "linekinds.h"

#include "commandexchange.h"
#include "commands.h"
#include "linefailure.h"
#include "logodownload.h"
#include "terminallink.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using termsim::Behaviour;
using termsim::TerminalSimulator;
using vardeck::LineHeard;

Q_DECLARE_METATYPE(termsim::Behaviour)

namespace {

using namespace std::chrono_literals;

constexpr quint8 OurNumber = 18;
const QByteArray OurSerial = QByteArray::fromHex("A1FFC3");
// Without a terminal every frame waits out its reply limit; a shorter one keeps the rows quick
// and changes nothing else.
constexpr std::chrono::milliseconds SilentLimit = 300ms;

enum class Operation { Settings, Renumber, SerialRead, SerialWrite, Logo, Scan };

// What came back for one operation.
struct Result
{
    bool answered = false;
    LineHeard heard = LineHeard::Nothing;
    QByteArray reply; // the serial number read, for the serial read and the scan
};

Result heardOf(const vardeck::Outcome &outcome)
{
    return {outcome.succeeded(), outcome.failure ? outcome.failure->heard : LineHeard::Nothing, {}};
}

Result command(vardeck::TerminalLink &link, const vardeck::PortChoice &port,
               const vardeck::Command &command)
{
    const vardeck::CommandResult result = vardeck::runCommand(link, port, command);
    Result done = heardOf(result.outcome);
    if (result.acknowledged())
        done.reply = result.reply.mid(1);
    return done;
}

} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(vardeck::LineHeard)

class TestLineKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everyOperation_data();
    void everyOperation();
    void byteSoonerThanTheLineNeverAcknowledges_data();
    void byteSoonerThanTheLineNeverAcknowledges();
    void spareBytesThenASecondOperation_data();
    void spareBytesThenASecondOperation();
    void doubledReplyWithASilentFrameOnABeat();

private:
    Result run(Operation operation, TerminalSimulator &terminal, vardeck::TerminalLink &link);

    QTemporaryDir folder;
    QString logoPath;
    std::unique_ptr<QTemporaryDir> lineRecords;
};

void TestLineKinds::initTestCase()
{
    QVERIFY(folder.isValid());
    logoPath = folder.filePath(QStringLiteral("logo.txt"));
    QFile file(logoPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(logoTextOf(lineKindsLogoImage()));
}

// How each line was left is kept in a folder of each row's own, so that a recycled
// pseudo-terminal does not bring an earlier row's line along.
void TestLineKinds::init()
{
    lineRecords = std::make_unique<QTemporaryDir>();
    QVERIFY(lineRecords->isValid());
    qputenv("VARDECK_LINE_RECORDS", QFile::encodeName(lineRecords->path()));
}

Result TestLineKinds::run(Operation operation, TerminalSimulator &terminal,
                          vardeck::TerminalLink &link)
{
    const vardeck::PortChoice port = vardeck::choosePort(terminal.devicePath());
    switch (operation) {
    case Operation::Settings:
        return command(link, port, vardeck::settingsCommand(OurNumber, {}));
    case Operation::Renumber:
        return command(link, port, vardeck::renumberCommand(7));
    case Operation::SerialRead:
        return command(link, port, vardeck::serialReadCommand(OurNumber));
    case Operation::SerialWrite:
        return command(link, port, vardeck::serialWriteCommand(OurNumber, [] {
                           return QStringLiteral("FF00FF");
                       }));
    case Operation::Logo: {
        vardeck::LogoDownloadHooks hooks;
        hooks.address = [] { return std::optional<quint8>(OurNumber); };
        hooks.progress = [](int) {};
        return heardOf(vardeck::downloadLogo(link, port, logoPath, hooks).outcome);
    }
    case Operation::Scan:
        break;
    }
    // The scan: the numbers around ours over one opening, as vardeck-cli scans a bus.
    Result scan;
    link.setReplyTimeLimit(SilentLimit);
    if (link.open(port))
        return scan;
    for (const quint8 machine : {quint8(OurNumber - 1), OurNumber, quint8(OurNumber + 1)}) {
        vardeck::Command read = vardeck::serialReadCommand(machine);
        read.operation = vardeck::Operation::Scan;
        const vardeck::CommandResult result =
            vardeck::exchangeOnOpenLink(link, read, vardeck::OperationClock());
        const Result one = heardOf(result.outcome);
        if (one.answered && machine != OurNumber)
            return {true, LineHeard::Nothing, QByteArray("ghost")};
        if (machine == OurNumber) {
            scan = one;
            if (one.answered)
                scan.reply = result.reply.mid(1);
        }
    }
    link.close();
    return scan;
}

void TestLineKinds::everyOperation_data()
{
    QTest::addColumn<Behaviour>("line");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<LineHeard>("heardWithout"); // what a failure says came, with no terminal

    const std::pair<const char *, Operation> operations[] = {
        {"settings", Operation::Settings},
        {"renumber", Operation::Renumber},
        {"serial read", Operation::SerialRead},
        {"serial write", Operation::SerialWrite},
        {"logo", Operation::Logo},
        {"scan", Operation::Scan}};
    for (const LineKind &kind : lineKinds()) {
        for (const bool terminal : {true, false}) {
            for (const auto &[name, operation] : operations)
                QTest::addRow("%s, %s, %s", kind.name, terminal ? "terminal" : "no terminal", name)
                    << kind.line << terminal << operation
                    << (echoes(kind) ? LineHeard::Echo : LineHeard::Nothing);
        }
    }
}

void TestLineKinds::everyOperation()
{
    QFETCH(Behaviour, line);
    QFETCH(bool, terminal);
    QFETCH(Operation, operation);
    QFETCH(LineHeard, heardWithout);

    Behaviour behaviour = onLine({"", line});
    behaviour.machineNumber = OurNumber;
    behaviour.serialNumber = OurSerial;
    if (!terminal)
        behaviour.reply = Behaviour::Reply::Silent;
    TerminalSimulator simulator(behaviour);
    QVERIFY(simulator.start());
    vardeck::TerminalLink link;
    if (!terminal)
        link.setReplyTimeLimit(SilentLimit);

    const Result result = run(operation, simulator, link);

    QCOMPARE(result.answered, terminal);
    if (!terminal) {
        QCOMPARE(int(result.heard), int(heardWithout));
        return;
    }
    switch (operation) {
    case Operation::SerialRead:
    case Operation::Scan:
        QCOMPARE(result.reply.toHex(), OurSerial.toHex());
        break;
    case Operation::Renumber:
        QCOMPARE(simulator.machineNumber(), quint8(7));
        break;
    case Operation::SerialWrite:
        QCOMPARE(simulator.serialNumber().toHex(), QByteArray("ff00ff"));
        break;
    case Operation::Logo:
        QCOMPARE(simulator.logoImage().toHex(), lineKindsLogoImage().toHex());
        break;
    case Operation::Settings:
        QVERIFY(simulator.settings().received);
        break;
    }
}

void TestLineKinds::byteSoonerThanTheLineNeverAcknowledges_data()
{
    QTest::addColumn<Behaviour>("line");
    for (const LineKind &kind : lineKinds()) {
        if (kind.line.pace9600 && kind.line.beatMs == 0)
            QTest::newRow(kind.name) << kind.line;
    }
}

// Frame 2 of a logo gets only a lone acknowledgement 3 ms after it began to go out, long before
// a 9600-baud line can have carried its 21 bytes: it was sent for something else.
void TestLineKinds::byteSoonerThanTheLineNeverAcknowledges()
{
    QFETCH(Behaviour, line);
    Behaviour behaviour = onLine({"", line});
    behaviour.faultAtFrame = 2;
    behaviour.faultReply = Behaviour::Reply::Early;
    behaviour.earlyMs = 3;
    TerminalSimulator simulator(behaviour);
    QVERIFY(simulator.start());
    vardeck::TerminalLink link;
    link.setReplyTimeLimit(SilentLimit);

    const Result result = run(Operation::Logo, simulator, link);

    QVERIFY(!result.answered);
    QCOMPARE(int(result.heard), int(LineHeard::TooSoon));
}

void TestLineKinds::spareBytesThenASecondOperation_data()
{
    QTest::addColumn<Behaviour>("line");
    Behaviour burst; // reply and spare bytes in one go, after the frame's line time
    burst.extraReplyBytes = 3;
    QTest::newRow("a terminal on a UART, spare bytes with the reply") << burst;
    Behaviour atOnce = burst;
    atOnce.atOnce = true;
    QTest::newRow("at once, spare bytes with the reply") << atOnce;
}

// Bytes beyond the serial number's reply leave the line unsettled, whether read with it or left
// unread at the close: the next opening waits until the line has been quiet for half a second,
// and no longer.
void TestLineKinds::spareBytesThenASecondOperation()
{
    QFETCH(Behaviour, line);
    TerminalSimulator simulator(line);
    QVERIFY(simulator.start());
    vardeck::TerminalLink link;
    QVERIFY(run(Operation::SerialRead, simulator, link).answered);

    simulator.setBehaviour(Behaviour());
    QElapsedTimer clock;
    clock.start();
    QVERIFY(run(Operation::Settings, simulator, link).answered);
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= 500, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < 1500, qPrintable(QString::number(elapsed)));
}

// The reply doubled on a 16 ms beat, then frame 5 silent: the spare copy of frame 4's reply
// must not pass for frame 5's.
void TestLineKinds::doubledReplyWithASilentFrameOnABeat()
{
    Behaviour behaviour = onLine(lineKinds().at(4));
    QCOMPARE(behaviour.beatMs, 16);
    behaviour.extraReplyBytes = 1;
    behaviour.faultAtFrame = 5;
    behaviour.faultReply = Behaviour::Reply::Silent;
    TerminalSimulator simulator(behaviour);
    QVERIFY(simulator.start());
    vardeck::TerminalLink link;
    link.setReplyTimeLimit(SilentLimit);

    const Result result = run(Operation::Logo, simulator, link);

    QVERIFY(!result.answered);
    QCOMPARE(simulator.exchanges().size(), 5);
}

QTEST_GUILESS_MAIN(TestLineKinds)
#include "tst_linekinds.moc"
