/*
 * Tests two judgements on received bytes. judgeReply() sorts an answer into acknowledged, mismatch
 * or timeout by its length and first byte; serverTextIn() finds a readable notice that a device
 * server sent where a machine's reply was expected. Each has its own table of rows.
 */
#include "replycheck.h"

#include <QTest>

using vardeck::FrameOutcome;
using vardeck::FrameResult;

class TestReplyCheck : public QObject
{
    Q_OBJECT

private slots:
    void judge_data();
    void judge();
    void serverNotice_data();
    void serverNotice();
};

void TestReplyCheck::judge_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<int>("replyLength");
    QTest::addColumn<FrameOutcome>("outcome");
    QTest::addColumn<QByteArray>("reply");

    const QByteArray none;
    QTest::newRow("nothing") << none << 1 << FrameOutcome::Timeout << none;
    // The first byte is right, but an answer short of its length is a timeout, and the bytes that
    // did come are not handed on.
    QTest::newRow("three of four")
        << QByteArray::fromHex("12AABB") << 4 << FrameOutcome::Timeout << none;
    QTest::newRow("acknowledged") << QByteArray::fromHex("12") << 1 << FrameOutcome::Acknowledged
                                  << QByteArray::fromHex("12");
    QTest::newRow("serial read") << QByteArray::fromHex("12A1B2C3") << 4
                                 << FrameOutcome::Acknowledged << QByteArray::fromHex("12A1B2C3");
    // Only the first byte is held against the address; the 12 behind it does not help, and the
    // reply is cut to one byte.
    QTest::newRow("wrong first byte")
        << QByteArray::fromHex("1312") << 1 << FrameOutcome::Mismatch << QByteArray::fromHex("13");
    QTest::newRow("bytes beyond the length not judged")
        << QByteArray::fromHex("12FFFF") << 1 << FrameOutcome::Acknowledged
        << QByteArray::fromHex("12");
    QTest::newRow("length 0 counts as 1")
        << QByteArray::fromHex("12") << 0 << FrameOutcome::Acknowledged
        << QByteArray::fromHex("12");
    // Because 0 counts as 1, silence is not taken for a complete answer.
    QTest::newRow("length 0, nothing") << none << 0 << FrameOutcome::Timeout << none;
}

void TestReplyCheck::judge()
{
    QFETCH(QByteArray, received);
    QFETCH(int, replyLength);
    QFETCH(FrameOutcome, outcome);
    QFETCH(QByteArray, reply);

    // Matches the rows whose bytes begin with 12.
    constexpr quint8 Address = 0x12;
    QCOMPARE(vardeck::judgeReply(Address, received, replyLength),
             (FrameResult{outcome, reply, {}}));
}

void TestReplyCheck::serverNotice_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QString>("notice"); // empty: no notice

    QTest::newRow("ser2net without its device")
        << QByteArray("Device open failure: Value or file not found\r\n")
        << "Device open failure: Value or file not found";
    // The notice ends before the first line end.
    QTest::newRow("two lines: the first")
        << QByteArray("Port in use\r\nTry later\r\n") << "Port in use";
    // Machine 65 answering a few frames twice: letters, but no words.
    QTest::newRow("acknowledgements that are letters") << QByteArray(12, 'A') << QString();
    QTest::newRow("serial number reply") << QByteArray::fromHex("12123456") << QString();
    // The escape stops at the "o", which is no hex digit, so the byte is 01. One such byte rules
    // out the notice.
    QTest::newRow("a word with a control byte")
        << QByteArray("Device \x01open failure") << QString();
    // Two words, but only six characters.
    QTest::newRow("too short") << QByteArray("no dev") << QString();
}

void TestReplyCheck::serverNotice()
{
    QFETCH(QByteArray, received);
    QFETCH(QString, notice);
    QCOMPARE(vardeck::serverTextIn(received), notice);
}

QTEST_GUILESS_MAIN(TestReplyCheck)
#include "tst_replycheck.moc"
