/*
 * Exercises a terminal simulator from the far side of its line. A typical test starts a
 * TerminalSimulator, opens its device path through SlaveLine, writes command frames and compares
 * the bytes that come back with what the simulator recorded. The simulator answers while the test
 * is blocked in a read, so tests wait for a count of exchanges before they look at its state or at
 * what is pending on the line. The data functions supply the rows: bytes sent, replies expected
 * and, where timing matters, a lower bound for the first byte. One test runs the simulator as a
 * separate program to check its command-line options.
 */
#include "terminalsimulator.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using termsim::Behaviour;
using termsim::TerminalSimulator;

// Lets a Behaviour travel in a QVariant, which the data columns of faults and lineModel need. The
// macro has to stand at global scope, hence its place ahead of the unnamed namespace.
Q_DECLARE_METATYPE(termsim::Behaviour)

namespace {

// An upper limit for waits, not a pause: a passing test goes on as soon as its bytes or exchanges
// are there.
constexpr int WaitMs = 5000;
// The number a simulator with default behaviour answers to; the rows of commands expect it without
// setting it.
constexpr quint8 OurNumber = 18;

// The program's end of the line, opened the way a serial port is: raw, no controlling tty.
class SlaveLine
{
public:
    // A failed open leaves fd negative, which isOpen reports and the destructor skips. O_CLOEXEC
    // keeps the descriptor out of programs the test process starts.
    explicit SlaveLine(const QString &path)
        : fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        termios attributes{};
        if (fd >= 0 && tcgetattr(fd, &attributes) == 0) {
            // Raw mode passes every byte value through unchanged. Without it a reply such as 0x13,
            // which lineOptions expects, could be taken as flow control instead of data. The
            // attributes are read first because cfmakeraw alters just some of them.
            cfmakeraw(&attributes);
            tcsetattr(fd, TCSANOW, &attributes);
        }
    }
    ~SlaveLine()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // The object owns its descriptor; a copy would close the same number a second time.
    SlaveLine(const SlaveLine &) = delete;
    SlaveLine &operator=(const SlaveLine &) = delete;

    bool isOpen() const { return fd >= 0; }

    bool write(const QByteArray &bytes) const
    {
        // A short write counts as failure and is not retried, so a test goes on only when the line
        // took the whole frame in one call.
        return ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    // Waits for at least `count` bytes or until the time is up, and returns what arrived.
    QByteArray read(int count, int timeoutMs = WaitMs) const
    {
        QByteArray bytes;
        QDeadlineTimer deadline(timeoutMs);
        // The condition does all the work. One deadline covers all the reads, so the total wait
        // stays within timeoutMs however many pieces come. The result can be longer than count,
        // since a read takes all that is there up to its buffer size, and shorter after a timeout,
        // an error or end of file.
        while (bytes.size() < count && readOnce(bytes, int(deadline.remainingTime())) > 0) {
        }
        return bytes;
    }

    // At least `count` bytes as the line handed them over, one piece a read.
    QList<QByteArray> readPieces(int count) const
    {
        QList<QByteArray> pieces;
        QDeadlineTimer deadline(WaitMs);
        // A count of 0 or less returns an empty list at once; lineModel relies on this when its
        // first piece already held everything.
        for (int got = 0; got < count;) {
            QByteArray piece;
            if (readOnce(piece, int(deadline.remainingTime())) <= 0)
                break;
            got += int(piece.size());
            pieces << piece;
        }
        return pieces;
    }

    // Whatever has arrived already, without waiting.
    QByteArray pending() const
    {
        QByteArray bytes;
        // A timeout of 0 makes poll a mere check. Callers first wait for the simulator to finish
        // its exchanges, otherwise a reply still on its way would be missed.
        while (readOnce(bytes, 0) > 0) {
        }
        return bytes;
    }

    // True when the far end went away: a read that gives end of file or EIO.
    bool seesHangUp() const
    {
        QByteArray ignored;
        QDeadlineTimer deadline(WaitMs);
        for (;;) {
            const ssize_t result = readOnce(ignored, int(deadline.remainingTime()));
            if (result == 0 || (result < 0 && errno == EIO))
                return true;
            // Bytes that arrive before the hang-up are read and dropped. The deadline is checked
            // here as well, because a far end that keeps sending would otherwise keep the loop
            // alive after the time is up.
            if (result < 0 || deadline.hasExpired())
                return false;
        }
    }

private:
    // >0 bytes appended, 0 end of file, -1 error (errno kept), -2 nothing within the time.
    ssize_t readOnce(QByteArray &bytes, int timeoutMs) const
    {
        pollfd line{fd, POLLIN, 0};
        // Poll takes a negative timeout as waiting for ever, so the value is held at 0 or above. A
        // hang-up wakes poll though only POLLIN is asked for, and the read below then tells what
        // happened.
        if (poll(&line, 1, qMax(0, timeoutMs)) <= 0)
            return -2;
        // Larger than the longest answer in these tests, 22 bytes, so the piece counts in
        // lineModel reflect the line and not this buffer.
        char buffer[64];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            bytes.append(buffer, n);
        return n;
    }

    int fd;
};

// Takes ints so that values such as 0xEE can stand in a braced list without a cast to char; each
// one is cut to its low eight bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values)
        result.append(char(value));
    return result;
}

// Six bytes: address, two command bytes and three data bytes. keepsSettings shows that the data
// bytes are mode, delay and font, in that order; here they are all 0.
QByteArray settingsFrame(quint8 address)
{
    return bytes({address, 0x05, 0x20, 0x00, 0x00, 0x00});
}

// Five head bytes and then the piece. With the 16 bytes of pieceOf that makes 21, the figure
// behind the timing bounds further down.
QByteArray logoFrame(quint8 address, quint8 block, quint8 offset, const QByteArray &piece)
{
    return bytes({address, 0x1C, 0x55, block, offset}) + piece;
}

// Sixteen consecutive values, 'a' to 'p' for 'a', so that a shifted or shortened piece differs
// from the right one.
QByteArray pieceOf(char start)
{
    QByteArray piece;
    for (int i = 0; i < 16; ++i)
        piece.append(char(start + i));
    return piece;
}

// Starts from the default Behaviour, so a row names just what it changes. The change runs before
// this returns, which is why rows may capture their locals by reference.
Behaviour with(const std::function<void(Behaviour &)> &change)
{
    Behaviour behaviour;
    change(behaviour);
    return behaviour;
}

} // namespace

// Qt Test calls the private slots, and a slot with a _data partner runs once for each row. Every
// test makes its own simulator, so no machine number, logo or setting carries over from one to the
// next.
class TestTerminalSimulator : public QObject
{
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void bus_data();
    void bus();
    void faults_data();
    void faults();
    void lineModel_data();
    void lineModel();
    void atOnceBeatsTheLine();
    void lineOptions_data();
    void lineOptions();
    void keepsSettings();
    void logoPieceLandsAtBlockAndOffset_data();
    void logoPieceLandsAtBlockAndOffset();
    void lineIsRawFromTheStart();
    void answersAfterThePortIsReopened();
    void hangUpAfterFrame();
    void stopInterruptsAReplyDelay();
    void linkPointsToTheDeviceUntilStop();
    void linkNeverReplacesAFile();

private:
    // Must come before devicePath is used. QVERIFY2 returns from this helper, not from its caller:
    // a failed start is recorded, but the test body still runs on.
    void startOrFail(TerminalSimulator &simulator)
    {
        QString error;
        QVERIFY2(simulator.start(&error), qPrintable(error));
    }
};

void TestTerminalSimulator::commands_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("expectedReplies");
    // One entry per frame expected in the record, so its length also tells commands how many
    // exchanges to wait for. Ignored and unanswered frames have an entry too.
    QTest::addColumn<QList<bool>>("addressedToUs");
    QTest::addColumn<int>("machineNumberAfter");

    // The acknowledgement comes back under 99, not under the new number. Both rows that use this
    // send a second frame in the same write, so the change has to be in force before that frame is
    // judged.
    const QByteArray renumberTo20 = bytes({99, 0x05, 0x07, 20, 0x00, 0x00});
    QTest::newRow("settings acknowledged with the address byte")
        << settingsFrame(OurNumber) << bytes({OurNumber}) << QList<bool>{true} << 18;
    QTest::newRow("number change under 99, then the new number answers")
        << renumberTo20 + settingsFrame(20) << bytes({99, 20}) << QList<bool>{true, true} << 20;
    QTest::newRow("old number ignored after a change")
        << renumberTo20 + settingsFrame(OurNumber) << bytes({99}) << QList<bool>{true, false} << 20;
    // Two frames in one write: six bytes that store the serial number, then three that ask for it.
    // The replies are a bare 18 and then 18 with the three stored bytes, five bytes in all.
    QTest::newRow("serial number written, then read back")
        << bytes({OurNumber, 0x05, 0x0F, 0xAB, 0xCD, 0xEF, OurNumber, 0x02, 0x1F})
        << bytes({OurNumber, OurNumber, 0xAB, 0xCD, 0xEF}) << QList<bool>{true, true} << 18;
    QTest::newRow("logo piece acknowledged") << logoFrame(OurNumber, 1, 0xF0, pieceOf('a'))
                                             << bytes({OurNumber}) << QList<bool>{true} << 18;
    QTest::newRow("frame for another address ignored")
        << settingsFrame(19) << QByteArray() << QList<bool>{false} << 18;
    QTest::newRow("99 without a number change ignored")
        << settingsFrame(99) << QByteArray() << QList<bool>{false} << 18;
    // Addressed to us and yet silent: the exchange is recorded as ours, with no reply on the line.
    QTest::newRow("unknown command not answered")
        << bytes({OurNumber, 0x05, 0x33, 0x00, 0x00, 0x00}) << QByteArray() << QList<bool>{true}
        << 18;
    // Block 2 begins at 2 * 256 = 512, where the last valid piece, at 256 + 240 with 16 bytes, has
    // just ended.
    QTest::newRow("logo piece beyond the image not answered")
        << logoFrame(OurNumber, 2, 0x00, pieceOf('a')) << QByteArray() << QList<bool>{true} << 18;
    QTest::newRow("stray byte ahead of the address skipped")
        << bytes({0x7F}) + settingsFrame(OurNumber) << bytes({OurNumber}) << QList<bool>{true}
        << 18;
    // The first 18 looks like an address until 0xFF follows it. Both bytes must be given up and
    // the next 18 taken as a fresh start, which leaves one exchange.
    QTest::newRow("byte that is no head byte skipped")
        << bytes({OurNumber, 0xFF}) + settingsFrame(OurNumber) << bytes({OurNumber})
        << QList<bool>{true} << 18;
}

void TestTerminalSimulator::commands()
{
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, expectedReplies);
    QFETCH(QList<bool>, addressedToUs);
    QFETCH(int, machineNumberAfter);

    TerminalSimulator simulator;
    startOrFail(simulator);
    SlaveLine line(simulator.devicePath());
    QVERIFY(line.isOpen());
    QVERIFY(line.write(sent));

    // Waiting for the exchanges lets a row that expects silence be checked without a fixed sleep,
    // and puts the replies on the line before pending collects them.
    QVERIFY(simulator.waitForExchanges(int(addressedToUs.size()), WaitMs));
    QCOMPARE(line.pending(), expectedReplies);
    QList<bool> ours;
    for (const termsim::Exchange &exchange : simulator.exchanges())
        ours.append(exchange.addressedToUs);
    QCOMPARE(ours, addressedToUs);
    // The raw record keeps skipped bytes as well, so it must equal everything written.
    QCOMPARE(simulator.receivedBytes(), sent);
    QCOMPARE(int(simulator.machineNumber()), machineNumberAfter);
}

void TestTerminalSimulator::bus_data()
{
    QTest::addColumn<QByteArray>("sent");
    // Frames sent, not replies: the number change below is one frame that draws three
    // acknowledgements.
    QTest::addColumn<int>("frames");
    QTest::addColumn<QByteArray>("expectedReplies");
    QTest::addColumn<QList<int>>("machineNumbersAfter");

    const QByteArray serialRead = bytes({0x02, 0x1F});
    QTest::newRow("each answers its own number with its own serial")
        << bytes({1}) + serialRead + bytes({3}) + serialRead << 2
        << bytes({1, 0x00, 0x00, 0x01, 3, 0x00, 0x00, 0x03}) << QList<int>{18, 1, 3};
    QTest::newRow("first terminal still answers 18")
        << settingsFrame(OurNumber) << 1 << bytes({OurNumber}) << QList<int>{18, 1, 3};
    QTest::newRow("a number no terminal has stays silent")
        << settingsFrame(2) << 1 << QByteArray() << QList<int>{18, 1, 3};
    QTest::newRow("a number change reaches every terminal, each acknowledges")
        << bytes({99, 0x05, 0x07, 40, 0x00, 0x00}) << 1 << bytes({99, 99, 99})
        << QList<int>{40, 40, 40};
}

void TestTerminalSimulator::bus()
{
    QFETCH(QByteArray, sent);
    QFETCH(int, frames);
    QFETCH(QByteArray, expectedReplies);
    QFETCH(QList<int>, machineNumbersAfter);

    TerminalSimulator simulator(with([](Behaviour &b) {
        // These two join the default terminal, which terminals() lists first; the expected numbers
        // therefore begin 18, 1, 3.
        b.otherTerminals = {{1, bytes({0x00, 0x00, 0x01})}, {3, bytes({0x00, 0x00, 0x03})}};
    }));
    startOrFail(simulator);
    SlaveLine line(simulator.devicePath());
    QVERIFY(line.isOpen());
    QVERIFY(line.write(sent));

    QVERIFY(simulator.waitForExchanges(frames, WaitMs));
    QCOMPARE(line.pending(), expectedReplies);
    QList<int> numbers;
    for (const Behaviour::BusTerminal &terminal : simulator.terminals())
        numbers.append(terminal.machineNumber);
    QCOMPARE(numbers, machineNumbersAfter);
}

void TestTerminalSimulator::faults_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QByteArray>("expectedReplies");
    // The earliest the first reply may be seen, counted from just before the write; 0 sets no
    // bound.
    QTest::addColumn<int>("notBeforeMs");

    using Reply = Behaviour::Reply;
    const QByteArray settings = settingsFrame(OurNumber);
    const QByteArray serialRead = bytes({OurNumber, 0x02, 0x1F});
    const QByteArray serial = bytes({0x12, 0x34, 0x56});

    QTest::newRow("silent") << with([](Behaviour &b) { b.reply = Reply::Silent; }) << settings << 1
                            << QByteArray() << 0;
    QTest::newRow("wrong byte") << with([](Behaviour &b) {
        b.reply = Reply::WrongByte;
        b.wrongByte = 0xEE;
    }) << settings << 1 << bytes({0xEE})
                                << 0;
    // The wrong byte takes the place of the leading address byte alone; the serial number after it
    // stays intact.
    QTest::newRow("wrong byte ahead of the serial number") << with([&](Behaviour &b) {
        b.reply = Reply::WrongByte;
        b.wrongByte = 0xEE;
        b.serialNumber = serial;
    }) << serialRead << 1 << bytes({0xEE, 0x12, 0x34, 0x56})
                                                           << 0;
    QTest::newRow("delayed reply") << with([](Behaviour &b) { b.replyDelayMs = 30; }) << settings
                                   << 1 << bytes({OurNumber}) << 30;
    // The extra bytes repeat the address byte after the regular reply: 1 + 2 gives three times 18.
    QTest::newRow("extra bytes") << with([](Behaviour &b) { b.extraReplyBytes = 2; }) << settings
                                 << 1 << bytes({OurNumber, OurNumber, OurNumber}) << 0;
    QTest::newRow("extra byte after the serial number") << with([&](Behaviour &b) {
        b.extraReplyBytes = 1;
        b.serialNumber = serial;
    }) << serialRead << 1 << bytes({OurNumber, 0x12, 0x34, 0x56, OurNumber})
                                                        << 0;
    QTest::newRow("reply held back from its first byte") << with([](Behaviour &b) {
        b.replyPauseAfter = 0;
        b.replyPauseMs = 30;
    }) << settings << 1 << bytes({OurNumber}) << 30;
    // The first byte leaves before the pause, so the time of the first reply says nothing about it
    // and the bound is 0. What is checked is that the reply still arrives whole and in order.
    QTest::newRow("reply held back after its first byte, paced") << with([&](Behaviour &b) {
        b.pace9600 = true;
        b.serialNumber = serial;
        b.replyPauseAfter = 1;
        b.replyPauseMs = 30;
    }) << serialRead << 1 << bytes({OurNumber, 0x12, 0x34, 0x56}) << 0;
    // Frames count from 1, and the fault touches that frame alone: the third is answered normally
    // again.
    QTest::newRow("wrong byte at frame 2") << with([](Behaviour &b) {
        b.faultAtFrame = 2;
        b.faultReply = Reply::WrongByte;
        b.wrongByte = 0xEE;
    }) << settings.repeated(3) << 3 << bytes({OurNumber, 0xEE, OurNumber})
                                           << 0;
    QTest::newRow("silent at frame 2") << with([](Behaviour &b) {
        b.faultAtFrame = 2;
        b.faultReply = Reply::Silent;
    }) << settings.repeated(3) << 3 << bytes({OurNumber, OurNumber})
                                       << 0;
    // Address byte and logo frame are 21 bytes: 21 byte times of 1.04 ms on a 9600-baud line.
    QTest::newRow("paced logo frame")
        << with([](Behaviour &b) { b.pace9600 = true; }) << logoFrame(OurNumber, 0, 0, pieceOf('a'))
        << 1 << bytes({OurNumber}) << 21;
    // Unpaced, the frame is taken at once, but the reply still cannot beat the line.
    QTest::newRow("unpaced logo frame")
        << Behaviour() << logoFrame(OurNumber, 0, 0, pieceOf('a')) << 1 << bytes({OurNumber}) << 21;
}

void TestTerminalSimulator::faults()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(QByteArray, sent);
    QFETCH(int, frames);
    QFETCH(QByteArray, expectedReplies);
    QFETCH(int, notBeforeMs);

    TerminalSimulator simulator(behaviour);
    startOrFail(simulator);
    SlaveLine line(simulator.devicePath());
    QVERIFY(line.isOpen());

    QElapsedTimer sinceWrite;
    // Started ahead of the write, so the measured time cannot come out shorter than the real
    // delay.
    sinceWrite.start();
    QVERIFY(line.write(sent));
    // Reading a single byte marks the moment of the first reply. A row that expects none skips the
    // read, which would otherwise sit out the full WaitMs.
    QByteArray replies = expectedReplies.isEmpty() ? QByteArray() : line.read(1);
    const qint64 firstReplyMs = sinceWrite.elapsed();
    QVERIFY(simulator.waitForExchanges(frames, WaitMs));
    replies += line.pending();

    QCOMPARE(replies, expectedReplies);
    QCOMPARE(simulator.exchanges().size(), frames);
    QVERIFY2(firstReplyMs >= notBeforeMs, qPrintable(QString::number(firstReplyMs)));
}

void TestTerminalSimulator::lineModel_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("expected"); // everything the program gets back, in order
    QTest::addColumn<int>("notBeforeMs");     // for the first byte back
    QTest::addColumn<int>("mostPieces");      // the most hand-overs it may come in (0: any)

    const QByteArray settings = settingsFrame(OurNumber);
    const QByteArray logo = logoFrame(OurNumber, 0, 0, pieceOf('a'));
    const QByteArray ack = bytes({OurNumber});
    QTest::newRow("echo at once") << with([](Behaviour &b) { b.echoMs = 0; }) << settings
                                  << settings + ack << 0 << 0;
    QTest::newRow("echo 16 ms late")
        << with([](Behaviour &b) { b.echoMs = 16; }) << settings << settings + ack << 16 << 0;
    // Paced, each byte comes back as it is taken, and the reply after the whole frame.
    QTest::newRow("paced echo") << with([](Behaviour &b) {
        b.pace9600 = true;
        b.echoMs = 0;
    }) << logo << logo + ack << 1
                                << 0;
    // A 16 ms beat gathers the 22 bytes that a paced line spreads over 23 ms into at most three
    // hand-overs, each on the beat, and the reply never comes ahead of the echo.
    QTest::newRow("paced echo on a 16 ms beat") << with([](Behaviour &b) {
        b.pace9600 = true;
        b.echoMs = 0;
        b.beatMs = 16;
    }) << logo << logo + ack << 1 << 3;
    // The acknowledgement alone, while the frame is still arriving; nothing once it is in.
    QTest::newRow("early acknowledgement") << with([](Behaviour &b) {
        b.pace9600 = true;
        b.faultAtFrame = 1;
        b.faultReply = Behaviour::Reply::Early;
    }) << logo << ack << 3 << 1;
}

void TestTerminalSimulator::lineModel()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, expected);
    QFETCH(int, notBeforeMs);
    QFETCH(int, mostPieces);

    TerminalSimulator simulator(behaviour);
    startOrFail(simulator);
    SlaveLine line(simulator.devicePath());
    QVERIFY(line.isOpen());

    QElapsedTimer sinceWrite;
    sinceWrite.start();
    QVERIFY(line.write(sent));
    QList<QByteArray> pieces = line.readPieces(1);
    const qint64 firstMs = sinceWrite.elapsed();
    // Asks just for what the first piece left over: if 1 of 22 bytes came first, 21 more are
    // wanted. Keeping the pieces apart lets their number be checked below.
    pieces += line.readPieces(int(expected.size() - pieces.constFirst().size()));
    QVERIFY(simulator.waitForExchanges(1, WaitMs));
    QTest::qWait(30); // nothing more comes
    const QByteArray rest = line.pending();

    // Compared as hex so that a failure shows readable bytes.
    QCOMPARE((pieces.join() + rest).toHex(' '), expected.toHex(' '));
    QVERIFY2(firstMs >= notBeforeMs, qPrintable(QString::number(firstMs)));
    if (mostPieces > 0)
        QVERIFY2(pieces.size() <= mostPieces, qPrintable(QString::number(pieces.size())));
}

// Ten logo frames in one go take 220 ms on a 9600-baud line; a terminal that answers at once
// has answered them all long before.
void TestTerminalSimulator::atOnceBeatsTheLine()
{
    TerminalSimulator simulator(with([](Behaviour &b) { b.atOnce = true; }));
    startOrFail(simulator);
    SlaveLine line(simulator.devicePath());
    QVERIFY(line.isOpen());
    QElapsedTimer sinceWrite;
    sinceWrite.start();
    QVERIFY(line.write(logoFrame(OurNumber, 0, 0, pieceOf('a')).repeated(10)));
    QCOMPARE(line.read(10), bytes({OurNumber}).repeated(10));
    // The limit lies well under the 220 ms of a paced line, yet leaves a slow machine some room.
    QVERIFY2(sinceWrite.elapsed() < 150, qPrintable(QString::number(sinceWrite.elapsed())));
}

void TestTerminalSimulator::lineOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("back"); // for a settings frame; empty: the options are refused

    const QByteArray settings = settingsFrame(OurNumber);
    // A delay of 0 is valid for the echo, while the same value for the beat is refused further
    // down.
    QTest::newRow("echo at once") << QStringList{"--echo", "0"} << settings + bytes({OurNumber});
    QTest::newRow("echo paced, on a beat, wrong reply")
        << QStringList{"--pace", "--echo", "2", "--beat", "16", "--wrong-byte", "0x13"}
        << settings + bytes({0x13});
    QTest::newRow("at once") << QStringList{"--at-once"} << bytes({OurNumber});
    QTest::newRow("early acknowledgement")
        << QStringList{"--pace", "--fault-at", "1", "--fault", "early"} << bytes({OurNumber});
    QTest::newRow("at once and paced") << QStringList{"--at-once", "--pace"} << QByteArray();
    QTest::newRow("echo not a number") << QStringList{"--echo", "soon"} << QByteArray();
    QTest::newRow("beat of 0 ms") << QStringList{"--beat", "0"} << QByteArray();
    QTest::newRow("unknown fault")
        << QStringList{"--fault-at", "1", "--fault", "late"} << QByteArray();
}

void TestTerminalSimulator::lineOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, back);
#ifdef RUN_UNDER_USER_MODE_EMULATION
    // qemu's user mode cannot start a program of its own ("fork failure: Invalid argument"); the
    // line model behind these options is checked in-process by lineModel.
    QSKIP("a program cannot be started under user-mode emulation");
#endif

    QProcess program;
    program.start(QStringLiteral(TERMINAL_SIM), options);
    QVERIFY(program.waitForStarted());
    // Refused options must make the program end by itself with exit code 2, without offering a
    // port.
    if (back.isEmpty()) {
        QVERIFY(program.waitForFinished(WaitMs));
        QCOMPARE(program.exitCode(), 2);
        return;
    }
    QVERIFY(program.waitForReadyRead(WaitMs));
    const QByteArray first = program.readLine().trimmed();
    QVERIFY2(first.startsWith("PORT "), first.constData());
    // The first output line is "PORT " and the device path; mid(5) drops that five-character
    // prefix.
    SlaveLine line(QString::fromLocal8Bit(first.mid(5)));
    QVERIFY(line.isOpen());
    QVERIFY(line.write(settingsFrame(OurNumber)));
    const QByteArray got = line.read(int(back.size()));
    QTest::qWait(30); // nothing more comes
    QCOMPARE((got + line.pending()).toHex(' '), back.toHex(' '));
    program.terminate();
    QVERIFY(program.waitForFinished(WaitMs));
}

void TestTerminalSimulator::keepsSettings()
{
    TerminalSimulator simulator;
    startOrFail(simulator);
    SlaveLine line(simulator.devicePath());
    // Three different non-zero values, so that swapped or unset fields cannot pass for correct
    // ones.
    QVERIFY(line.write(bytes({OurNumber, 0x05, 0x20, 0x03, 0x1E, 0x01})));
    QVERIFY(simulator.waitForExchanges(1, WaitMs));

    const termsim::TerminalSettings settings = simulator.settings();
    QVERIFY(settings.received);
    QCOMPARE(settings.mode, 0x03);
    QCOMPARE(settings.delay, 0x1E);
    QCOMPARE(settings.font, 0x01);
}

void TestTerminalSimulator::logoPieceLandsAtBlockAndOffset_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("offset");

    QTest::newRow("first piece") << 0 << 0x00;
    QTest::newRow("last piece of block 0") << 0 << 0xF0;
    QTest::newRow("second piece of block 1") << 1 << 0x10;
    QTest::newRow("last piece") << 1 << 0xF0;
}

void TestTerminalSimulator::logoPieceLandsAtBlockAndOffset()
{
    QFETCH(int, block);
    QFETCH(int, offset);

    TerminalSimulator simulator;
    startOrFail(simulator);
    SlaveLine line(simulator.devicePath());
    const QByteArray piece = pieceOf('A');
    QVERIFY(line.write(logoFrame(OurNumber, quint8(block), quint8(offset), piece)));
    QVERIFY(simulator.waitForExchanges(1, WaitMs));

    const int position = block * 256 + offset;
    // The whole image is compared, not just the piece, so a write that strays elsewhere fails too.
    // For block 1, offset 0x10, the piece starts at 256 + 16 = 272.
    QByteArray expected(TerminalSimulator::LogoImageSize, '\0');
    expected.replace(position, piece.size(), piece);
    QCOMPARE(simulator.logoImage(), expected);
    QCOMPARE(simulator.logoPiecesReceived(), 1);
}

// A cooked slave would echo the replies back and turn CR into LF before the program sets its port.
void TestTerminalSimulator::lineIsRawFromTheStart()
{
    TerminalSimulator simulator;
    startOrFail(simulator);
    // Opened directly because SlaveLine would set raw mode itself and hide the state the simulator
    // left.
    const int fd = ::open(QFile::encodeName(simulator.devicePath()).constData(),
                          O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    termios attributes{};
    // The result is kept and the descriptor closed before the check, since a failing QVERIFY
    // returns at once and would leave it open.
    const bool read = tcgetattr(fd, &attributes) == 0;
    ::close(fd);
    QVERIFY(read);
    QCOMPARE(attributes.c_lflag & (ECHO | ICANON | ISIG), 0u);
    QCOMPARE(attributes.c_iflag & (ICRNL | INLCR | IGNCR), 0u);
    QCOMPARE(attributes.c_oflag & OPOST, 0u);
}

// Every operation opens and closes the port; a close must not hang the line up.
void TestTerminalSimulator::answersAfterThePortIsReopened()
{
    TerminalSimulator simulator;
    startOrFail(simulator);
    for (int opening = 1; opening <= 2; ++opening) {
        {
            // The inner block closes the port before the wait below, so each round is a full open,
            // exchange and close.
            SlaveLine line(simulator.devicePath());
            QVERIFY(line.isOpen());
            QVERIFY(line.write(settingsFrame(OurNumber)));
            QCOMPARE(line.read(1), bytes({OurNumber}));
        }
        // A reopen clears a hang-up; leave the master time to see one, as between two operations.
        QTest::qWait(50);
    }
}

void TestTerminalSimulator::hangUpAfterFrame()
{
    TerminalSimulator simulator(with([](Behaviour &b) { b.hangUpAfterFrame = 2; }));
    startOrFail(simulator);
    SlaveLine line(simulator.devicePath());
    QVERIFY(line.write(settingsFrame(OurNumber)));
    QCOMPARE(line.read(1), bytes({OurNumber}));
    QVERIFY(line.write(settingsFrame(OurNumber)));
    QCOMPARE(line.read(1), bytes({OurNumber})); // frame 2 is still answered

    // The hang-up has to be seen before the checks below, which look at the state it leaves: two
    // recorded exchanges and no device file.
    QVERIFY(line.seesHangUp());
    QCOMPARE(simulator.exchanges().size(), 2);
    QVERIFY(!QFile::exists(simulator.devicePath()));
}

void TestTerminalSimulator::stopInterruptsAReplyDelay()
{
    // Ten minutes, far beyond the test's patience, so the reply can't slip out before stop is
    // called.
    TerminalSimulator simulator(with([](Behaviour &b) { b.replyDelayMs = 600'000; }));
    startOrFail(simulator);
    SlaveLine line(simulator.devicePath());
    QVERIFY(line.write(settingsFrame(OurNumber)));
    // Waits for the bytes, not for an exchange, because the exchange is not recorded while its
    // reply is still held back. Once the frame is in, stop falls within the delay, and the
    // unfinished exchange must stay out of the record.
    QTRY_COMPARE(simulator.receivedBytes(), settingsFrame(OurNumber));

    simulator.stop();
    QVERIFY(simulator.exchanges().isEmpty());
}

void TestTerminalSimulator::linkPointsToTheDeviceUntilStop()
{
    QTemporaryDir folder;
    const QString link = folder.filePath(QStringLiteral("terminal"));
    TerminalSimulator simulator;
    startOrFail(simulator);
    QString error;
    QVERIFY2(simulator.linkTo(link, &error), qPrintable(error));
    QCOMPARE(QFile::symLinkTarget(link), simulator.devicePath());

    simulator.stop();
    // Asks about the link itself. QFile::exists follows links, so one left dangling after the
    // device is gone would look as if it had been removed.
    QVERIFY(!QFileInfo(link).isSymLink());
}

void TestTerminalSimulator::linkNeverReplacesAFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();

    TerminalSimulator simulator;
    startOrFail(simulator);
    QString error;
    QVERIFY(!simulator.linkTo(path, &error));
    QVERIFY(!error.isEmpty());
    // Stopping comes before the file is read again, so the check also covers the clean-up, which
    // must not remove a path that never became the simulator's link.
    simulator.stop();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));
}

// Provides a main with a QCoreApplication and no GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestTerminalSimulator)
#include "tst_terminalsimulator.moc"
