/*
 * Plays scripted byte arrivals to a ReplyWatch on an invented clock and checks which byte it takes
 * for the reply, what it reports having heard when there is none, and what it learnt of the line.
 * A data row gives the line's earlier traits, the arrivals in time order and the moment to stop.
 * Time passes through calls to advance alone, so the test neither waits nor needs a serial line.
 * The traits object is shared with the watch: it goes in as prior knowledge and is read back at
 * the end.
 */
#include "replywatch.h"

#include <QTest>

using vardeck::LineHeard;
using vardeck::LineTraits;
using vardeck::ReplyWatch;
using Echo = LineTraits::Echo;
using Pace = LineTraits::Pace;

namespace {

using namespace std::chrono_literals;

// Settings frame under machine number 18: six bytes, 6.25 ms on a 9600-baud line.
const QByteArray Sent = QByteArray::fromHex("12 0520000000");
constexpr std::chrono::nanoseconds LineTime = 6250us;
// Equals the first byte of Sent, so a lone 12 can be the reply or the start of an echo; what
// follows it, and when, has to decide.
const QByteArray Ack = QByteArray::fromHex("12");

// Bytes as they arrive: "HEX@MS", e.g. "12@8" or "0520@1.5".
struct Arrival
{
    QByteArray bytes;
    std::chrono::nanoseconds at;
};

QList<Arrival> arrivals(const QStringList &items)
{
    QList<Arrival> list;
    for (const QString &item : items) {
        const QStringList parts = item.split(u'@');
        list.append({QByteArray::fromHex(parts[0].toLatin1()),
                     std::chrono::nanoseconds(qint64(parts[1].toDouble() * 1e6))});
    }
    return list;
}

} // namespace

Q_DECLARE_METATYPE(LineTraits)

class TestReplyWatch : public QObject
{
    Q_OBJECT

private slots:
    void judged_data();
    void judged();
};

void TestReplyWatch::judged_data()
{
    QTest::addColumn<LineTraits>("known");     // what the opening knew of the line before
    QTest::addColumn<QStringList>("arriving"); // the bytes and when, since the send began
    QTest::addColumn<int>("untilMs");          // the time let pass at the end
    QTest::addColumn<QByteArray>("reply");     // empty: none complete
    QTest::addColumn<LineHeard>("heard");      // when no reply came whole
    QTest::addColumn<LineTraits>("learnt");

    const LineTraits unknown;
    const LineTraits paced{Echo::None, Pace::Paced};
    const LineTraits fast{Echo::None, Pace::Fast};
    const LineTraits echoes{Echo::Echoes, Pace::Unknown};
    QTest::newRow("paced reply, no echo: taken once no echo follows")
        << unknown << QStringList{"12@8"} << 40 << Ack << LineHeard::Nothing << paced;
    // Long after the line time (a busy machine, a program's first frame under emulation): the
    // reply, but no sign of the line's pace, so that a line answering at once is not judged
    // paced by it and its next answers dropped.
    QTest::newRow("a reply long after the line time leaves the pace unknown")
        << unknown << QStringList{"12@171"} << 400 << Ack << LineHeard::Nothing
        << LineTraits{Echo::None, Pace::Unknown};
    QTest::newRow("the start of an echo is not yet a reply")
        << unknown << QStringList{"12@8"} << 20 << QByteArray() << LineHeard::Echo << unknown;
    QTest::newRow("answer at once: taken once nothing follows the line time")
        << unknown << QStringList{"12@0.2"} << 40 << Ack << LineHeard::Nothing << fast;
    QTest::newRow("echo, then the reply")
        << unknown << QStringList{"120520@1", "000000@5", "12@8"} << 40 << Ack << LineHeard::Nothing
        << LineTraits{Echo::Echoes, Pace::Paced};
    QTest::newRow("echo in pieces on a 16 ms beat, then the reply")
        << unknown << QStringList{"12@16", "0520000000@32", "12@48"} << 100 << Ack
        << LineHeard::Nothing << LineTraits{Echo::Echoes, Pace::Paced};
    QTest::newRow("echo only") << unknown << QStringList{"1205200000@1", "00@6"} << 1000
                               << QByteArray() << LineHeard::Echo << echoes;
    QTest::newRow("a line known to echo: a lone address byte stays the start of an echo")
        << echoes << QStringList{"12@17"} << 1000 << QByteArray() << LineHeard::Echo << echoes;
    // 12 05 match the start of Sent, but 99 stands where 20 is due, so the bytes cannot be an
    // echo.
    QTest::newRow("an echo broken off is the line's own bytes")
        << unknown << QStringList{"1205@1", "99@2"} << 40 << QByteArray::fromHex("120599")
        << LineHeard::Nothing << fast;
    QTest::newRow("paced line: a lone byte sooner than the line is dropped")
        << paced << QStringList{"12@3"} << 1000 << QByteArray() << LineHeard::TooSoon << paced;
    // The second 12 comes after the 6.25 ms line time but only 7 ms behind the stale one; in the
    // next row the distance is 11 ms and the byte counts.
    QTest::newRow("paced line: bytes right after a stale one are stale too")
        << paced << QStringList{"12@3", "12@10"} << 1000 << QByteArray() << LineHeard::TooSoon
        << paced;
    QTest::newRow("paced line: the reply after a stale byte and a pause")
        << paced << QStringList{"12@3", "12@14"} << 1000 << Ack << LineHeard::Nothing << paced;
    QTest::newRow("unknown pace: early bytes followed by more were stale")
        << LineTraits{Echo::None, Pace::Unknown} << QStringList{"12@1", "12@12"} << 100 << Ack
        << LineHeard::Nothing << paced;
    // The row stops at 1 ms, well inside the line time, so the known fast pace must settle it
    // without the wait an unknown line gets.
    QTest::newRow("fast line: an answer at once is the reply")
        << fast << QStringList{"12@0.3"} << 1 << Ack << LineHeard::Nothing << fast;
}

void TestReplyWatch::judged()
{
    QFETCH(LineTraits, known);
    QFETCH(QStringList, arriving);
    QFETCH(int, untilMs);
    QFETCH(QByteArray, reply);
    QFETCH(LineHeard, heard);
    QFETCH(LineTraits, learnt);

    LineTraits traits = known;
    ReplyWatch watch(Sent, 1, LineTime, vardeck::LocalEchoGap, traits);
    for (const Arrival &arrival : arrivals(arriving)) {
        // Judgements due by now are made before the new bytes go in, so that the silence ahead of
        // them is taken into account.
        watch.advance(arrival.at);
        for (const char byte : arrival.bytes) {
            // Bytes go in singly because the reply may be complete partway through an arrival;
            // those behind it are not handed over.
            if (!watch.complete())
                watch.take(QByteArrayView(&byte, 1), arrival.at);
        }
    }
    const std::chrono::nanoseconds end = std::chrono::milliseconds(untilMs);
    // Jumps from one due moment to the next. The loop relies on advance either completing the
    // reply or moving nextJudgement later.
    while (!watch.complete() && watch.nextJudgement() <= end)
        watch.advance(watch.nextJudgement());

    // The expected reply is cut to its first byte: "120599" is compared as 12, so the watch must
    // hold exactly one byte.
    QCOMPARE(watch.complete() ? watch.replyBytes().toHex() : QByteArray(), reply.left(1).toHex());
    if (!watch.complete())
        QCOMPARE(int(watch.heard()), int(heard));
    QCOMPARE(int(traits.echo), int(learnt.echo));
    QCOMPARE(int(traits.pace), int(learnt.pace));
}

QTEST_GUILESS_MAIN(TestReplyWatch)
#include "tst_replywatch.moc"
