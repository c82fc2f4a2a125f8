#include <logofile.h>
#include <protocol.h>
#include <statusmessages.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

#include <functional>

using vardeck::StatusMessage;
using vardeck::messages::Wording;
namespace messages = vardeck::messages;

using MessageMaker = std::function<StatusMessage()>;
Q_DECLARE_METATYPE(MessageMaker)

namespace {

const QString Path = QStringLiteral("/dev/ttyUSB7");
const QString Server = QStringLiteral("tcp://10.0.0.5:4001");
const QString Reason = QStringLiteral("Input/output error");

bool hasChinese(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(han);
}

} // namespace

// The configurator's messages as vardeck-cli speaks them: the window's Chinese, unchanged, with
// no translation or the Chinese one loaded, and English with the English one, every message
// finished, with its subject still in place and its lines as many as in Chinese. Outcome texts
// keep the window's words in the brief, which the operation log records.
class TestStatusMessageLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { messages::useWording(Wording::Window); }
    void bothLanguages_data();
    void bothLanguages();

private:
    QTranslator chinese;
    QTranslator english;
};

void TestStatusMessageLanguage::initTestCase()
{
    QVERIFY(chinese.load(QStringLiteral("attendance_zh_CN"), QStringLiteral(TRANSLATIONS)));
    QVERIFY(english.load(QStringLiteral("attendance_en"), QStringLiteral(TRANSLATIONS)));
}

void TestStatusMessageLanguage::bothLanguages_data()
{
    QTest::addColumn<MessageMaker>("make");
    QTest::addColumn<Wording>("wording");

    const QList<std::pair<const char *, MessageMaker>> makers{
        {"no port", [] { return messages::noPortGiven(); }},
        {"port zero", [] { return messages::portNumberZero(); }},
        {"port not found, none here", [] { return messages::portNotFound(Path, {}); }},
        {"port not found, others here",
         [] { return messages::portNotFound(Path, {QStringLiteral("/dev/ttyS0")}); }},
        {"port permission", [] { return messages::portNoPermission(Path); }},
        {"port busy", [] { return messages::portBusy(Path); }},
        {"port open failed", [] { return messages::portOpenFailed(Path, Reason); }},
        {"scheme unknown", [] { return messages::networkSchemeUnknown("udp://h:1"); }},
        {"address malformed", [] { return messages::networkAddressMalformed("tcp://a b:1"); }},
        {"port number missing", [] { return messages::networkPortMissing("tcp://h"); }},
        {"IPv6 brackets", [] { return messages::networkIpv6NeedsBrackets("tcp://::1:2"); }},
        {"port number invalid", [] { return messages::networkPortNumberInvalid("tcp://h:0"); }},
        {"host not found", [] { return messages::hostNotFound(Server); }},
        {"connection refused", [] { return messages::connectionRefused(Server); }},
        {"host no answer", [] { return messages::hostNoAnswer(Server, 5); }},
        {"connection failed", [] { return messages::connectionFailed(Server, Reason); }},
        {"dropped at start", [] { return messages::connectionDroppedAtStart(Server); }},
        {"line settings refused", [] { return messages::lineSettingsRefused(Server); }},
        {"line settings unconfirmed", [] { return messages::lineSettingsUnconfirmed(Server, 5); }},
        {"binary refused", [] { return messages::binaryRefused(Server); }},
        {"line never quiet", [] { return messages::lineNeverQuiet(Path); }},
        {"cancelled", [] { return messages::cancelled(); }},
        {"not a byte", [] { return messages::notAByte(QStringLiteral("ADDRESS")); }},
        {"logo address not a byte", [] { return messages::logoAddressNotAByte(3); }},
        {"no reply", [] { return messages::noReply(); }},
        {"no reply to renumbering", [] { return messages::noReply(false); }},
        {"wrong reply", [] { return messages::wrongReply(); }},
        {"link lost", [] { return messages::linkLost(); }},
        {"connection dropped", [] { return messages::connectionDropped(Server); }},
        {"logo no reply", [] { return messages::logoNoReply(3); }},
        {"logo wrong reply", [] { return messages::logoWrongReply(3); }},
        {"logo link lost", [] { return messages::logoLinkLost(3); }},
        {"logo connection dropped", [] { return messages::logoConnectionDropped(3, Server); }},
        {"logo not chosen", [] { return messages::logoNotChosen(); }},
        {"logo missing", [] { return messages::logoMissing("/tmp/bmp.txt"); }},
        {"logo is a folder", [] { return messages::logoIsFolder("/tmp"); }},
        {"logo not readable", [] { return messages::logoNotReadable("/tmp/bmp.txt"); }},
        {"logo is a device",
         [] {
             vardeck::LogoFileReader reader;
             (void)reader.open(QStringLiteral("/dev/null"));
             return reader.error();
         }},
        {"logo open failed", [] { return messages::logoOpenFailed("/tmp/bmp.txt", Reason); }},
        {"logo too short", [] { return messages::logoTooShort("/tmp/bmp.txt", 10); }},
        {"logo line too long", [] { return messages::logoLineTooLong("/tmp/bmp.txt", 3, 64); }},
        {"logo read failed", [] { return messages::logoReadFailed("/tmp/bmp.txt", 3, Reason); }},
        {"log not written",
         [] { return StatusMessage(messages::operationLogNotWritten("/tmp/log", Reason)); }},
        {"settings taken", [] { return StatusMessage(messages::SetOk); }},
        {"serial number read", [] { return StatusMessage(messages::CommOk); }},
        {"logo downloaded", [] { return StatusMessage(messages::DownloadDone); }},
    };
    for (const auto &[name, make] : makers) {
        QTest::addRow("%s, window", name) << make << Wording::Window;
        QTest::addRow("%s, command line", name) << make << Wording::CommandLine;
    }
}

void TestStatusMessageLanguage::bothLanguages()
{
    QFETCH(MessageMaker, make);
    QFETCH(Wording, wording);
    messages::useWording(wording);

    const StatusMessage window = make();
    QVERIFY(hasChinese(window.fullText()));
    QVERIFY(QCoreApplication::installTranslator(&chinese));
    const StatusMessage inChinese = make();
    const QString chineseLine = messages::spokenOutcome(inChinese.line());
    QVERIFY(QCoreApplication::removeTranslator(&chinese));
    QCOMPARE(inChinese, window);
    QCOMPARE(chineseLine, window.line());

    QVERIFY(QCoreApplication::installTranslator(&english));
    const StatusMessage inEnglish = make();
    const QString englishLine = messages::spokenOutcome(inEnglish.line());
    QVERIFY(QCoreApplication::removeTranslator(&english));
    QCOMPARE(inEnglish.brief.contains(QStringLiteral("%1")),
             window.brief.contains(QStringLiteral("%1")));
    QCOMPARE(inEnglish.subject, window.subject);
    QCOMPARE(inEnglish.fullText().count(u'\n'), window.fullText().count(u'\n'));
    const QStringList outcomes{messages::SetOk, messages::CommOk, messages::CommFailed,
                               messages::CommInterrupted, messages::DownloadDone};
    if (outcomes.contains(window.brief)) {
        QCOMPARE(inEnglish.brief, window.brief); // the log's words
        QVERIFY2(!hasChinese(englishLine), qPrintable(englishLine));
    }
    // The window's control names stay as its labels read; the command line names none.
    if (wording == Wording::CommandLine) {
        QVERIFY2(!hasChinese(englishLine), qPrintable(englishLine));
        QVERIFY2(!hasChinese(inEnglish.detail), qPrintable(inEnglish.detail));
    }
}

QTEST_GUILESS_MAIN(TestStatusMessageLanguage)
#include "tst_statusmessagelanguage.moc"
