/*
 * Builds status messages with no translator, with the Chinese one and with the English one, and
 * compares the three. The data table holds functions that make a message instead of finished
 * messages, because the text is chosen when the message is made and the translator has to be
 * installed by then. Each maker runs in both wordings, the window's and the command line's. The
 * two translators are loaded once, installed only while a message is made and spoken, and removed
 * before the results are compared.
 */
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

using MessageMaker = std::function<StatusMessage(Wording)>;
Q_DECLARE_METATYPE(MessageMaker)

namespace {

// These sample subjects and the reason hold no Chinese, so what hasChinese finds in a message
// comes from the message's own words.
const QString Path = QStringLiteral("/dev/ttyUSB7");
const QString Server = QStringLiteral("tcp://10.0.0.5:4001");
const QString Reason = QStringLiteral("Input/output error");

// The first range takes in CJK punctuation, kana and the common ideographs, the second the
// full-width forms. An English text that merely kept a full-width "：" or "！" therefore still
// counts as Chinese.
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
    void bothLanguages_data();
    void bothLanguages();

private:
    // Installing a translator hands the application a pointer, not a copy, so both live as long as
    // the test object.
    QTranslator chinese;
    QTranslator english;
};

void TestStatusMessageLanguage::initTestCase()
{
    // TRANSLATIONS is the folder of the compiled translations, set by the build. If a load fails
    // here, Qt Test skips the remaining test functions, which could not tell a missing file from a
    // missing translation.
    QVERIFY(chinese.load(QStringLiteral("attendance_zh_CN"), QStringLiteral(TRANSLATIONS)));
    QVERIFY(english.load(QStringLiteral("attendance_en"), QStringLiteral(TRANSLATIONS)));
}

void TestStatusMessageLanguage::bothLanguages_data()
{
    QTest::addColumn<MessageMaker>("make");
    QTest::addColumn<Wording>("wording");

    using vardeck::Failure;
    using vardeck::FailureKind;
    using vardeck::Outcome;
    // The failure is captured by value because the maker runs long after this function has
    // returned. Calling describe inside the lambda leaves the choice of language to that later
    // moment.
    const auto said = [](const Failure &failure) -> MessageMaker {
        return [failure](Wording wording) { return messages::describe(failure, wording); };
    };
    // Takes the failure by value and returns the changed copy, so the same kind can be listed with
    // and without a logo frame, as NoReply is below.
    const auto inLogoFrame = [](Failure failure) {
        failure.frame = 3;
        return failure;
    };
    const auto within = [](Failure failure, int limit) {
        failure.limit = limit;
        return failure;
    };
    const auto atLine = [](Failure failure, int line) {
        failure.line = line;
        return failure;
    };
    const auto done = [](Outcome::Done done) -> MessageMaker {
        return [done](Wording wording) { return messages::describe(Outcome{done, {}}, wording); };
    };
    using LogKind = vardeck::LogFailure::Kind;
    // These texts do not depend on the wording, so the window row and the command line row check
    // the same message.
    const auto logNotWritten = [](const vardeck::LogFailure &failure) -> MessageMaker {
        return
            [failure](Wording) { return StatusMessage(messages::operationLogNotWritten(failure)); };
    };
    // The same failure as "port not found, none here", but with machinePorts filled, so that both
    // forms of the message are covered.
    Failure othersHere(FailureKind::PortNotFound, Path);
    othersHere.machinePorts = QStringList{QStringLiteral("/dev/ttyS0")};

    const QList<std::pair<const char *, MessageMaker>> makers{
        {"no port", said({FailureKind::NoPortGiven})},
        {"port zero", said({FailureKind::PortNumberZero, "0"})},
        {"port not found, none here", said({FailureKind::PortNotFound, Path})},
        {"port not found, others here", said(othersHere)},
        {"port permission", said({FailureKind::PortNoPermission, Path})},
        {"port busy", said({FailureKind::PortBusy, Path})},
        {"port open failed", said({FailureKind::PortOpenFailed, Path, Reason})},
        {"scheme unknown", said({FailureKind::NetworkSchemeUnknown, "udp://h:1"})},
        {"address malformed", said({FailureKind::NetworkAddressMalformed, "tcp://a b:1"})},
        {"port number missing", said({FailureKind::NetworkPortMissing, "tcp://h"})},
        {"IPv6 brackets", said({FailureKind::NetworkIpv6NeedsBrackets, "tcp://::1:2"})},
        {"port number invalid", said({FailureKind::NetworkPortNumberInvalid, "tcp://h:0"})},
        {"host not found", said({FailureKind::HostNotFound, Server})},
        {"connection refused", said({FailureKind::ConnectionRefused, Server})},
        {"host no answer", said(within({FailureKind::HostNoAnswer, Server}, 5))},
        {"connection failed", said({FailureKind::ConnectionFailed, Server, Reason})},
        {"dropped at start", said({FailureKind::ConnectionDroppedAtStart, Server})},
        {"line settings refused", said({FailureKind::LineSettingsRefused, Server})},
        {"line settings unconfirmed",
         said(within({FailureKind::LineSettingsUnconfirmed, Server}, 5))},
        {"binary refused", said({FailureKind::BinaryRefused, Server})},
        {"server notice",
         said({FailureKind::ServerNotice, Server, "Device open failure: no such file"})},
        {"line never quiet", said({FailureKind::LineNeverQuiet, Path})},
        {"cancelled", said({FailureKind::Cancelled})},
        {"not a byte", [](Wording) { return messages::notAByte(QStringLiteral("ADDRESS")); }},
        {"logo address not a byte", said(inLogoFrame({FailureKind::AddressNotAByte}))},
        {"no reply", said({FailureKind::NoReply})},
        {"no reply to renumbering", said({FailureKind::NoReplyToRenumbering})},
        {"wrong reply", said({FailureKind::WrongReply})},
        {"link lost", said({FailureKind::SerialLineLost})},
        {"connection dropped", said({FailureKind::ConnectionDropped, Server})},
        {"logo no reply", said(inLogoFrame({FailureKind::NoReply}))},
        {"logo wrong reply", said(inLogoFrame({FailureKind::WrongReply}))},
        {"logo link lost", said(inLogoFrame({FailureKind::SerialLineLost}))},
        {"logo connection dropped", said(inLogoFrame({FailureKind::ConnectionDropped, Server}))},
        {"logo not chosen", said({FailureKind::LogoNotChosen})},
        {"logo missing", said({FailureKind::LogoMissing, "/tmp/bmp.txt"})},
        {"logo is a folder", said({FailureKind::LogoIsFolder, "/tmp"})},
        {"logo not readable", said({FailureKind::LogoNotReadable, "/tmp/bmp.txt"})},
        {"logo is a device",
         [](Wording wording) {
             // Uses the failure the reader itself reports for a character device. The dereference
             // below relies on open having refused /dev/null.
             vardeck::LogoFileReader reader;
             (void)reader.open(QStringLiteral("/dev/null"));
             return messages::describe(*reader.failure(), wording);
         }},
        {"logo open failed", said({FailureKind::LogoOpenFailed, "/tmp/bmp.txt", Reason})},
        {"logo too short", said(atLine({FailureKind::LogoTooShort, "/tmp/bmp.txt"}, 11))},
        {"logo line too long",
         said(within(atLine({FailureKind::LogoLineTooLong, "/tmp/bmp.txt"}, 3), 64))},
        {"logo read failed",
         said(atLine({FailureKind::LogoReadFailed, "/tmp/bmp.txt", Reason}, 3))},
        {"log not written", logNotWritten({LogKind::OpenFailed, "/tmp/log", Reason})},
        {"log folder not made", logNotWritten({LogKind::FolderNotMade, "/tmp/state", {}})},
        {"log is a folder", logNotWritten({LogKind::IsFolder, "/tmp/log", {}})},
        {"log is a named pipe", logNotWritten({LogKind::IsNamedPipe, "/tmp/log", {}})},
        {"log is a device", logNotWritten({LogKind::IsDevice, "/tmp/log", {}})},
        {"log is a special file", logNotWritten({LogKind::IsSpecialFile, "/tmp/log", {}})},
        {"log is a link", logNotWritten({LogKind::IsLink, "/tmp/log", "/root/real"})},
        {"log write failed", logNotWritten({LogKind::WriteFailed, "/tmp/log", Reason})},
        {"log write cut short", logNotWritten({LogKind::WriteCutShort, "/tmp/log", {}, 10, 200})},
        {"logo interrupted", said(inLogoFrame({FailureKind::Interrupted}))},
        {"settings taken", done(Outcome::Done::Set)},
        {"serial number read", done(Outcome::Done::Read)},
        {"logo downloaded", done(Outcome::Done::Downloaded)},
    };
    // Each maker gives two rows, for example "port busy, window" and "port busy, command line".
    for (const auto &[name, make] : makers) {
        QTest::addRow("%s, window", name) << make << Wording::Window;
        QTest::addRow("%s, command line", name) << make << Wording::CommandLine;
    }
}

void TestStatusMessageLanguage::bothLanguages()
{
    QFETCH(MessageMaker, make);
    QFETCH(Wording, wording);

    // No translator is installed at this point, so this is the source text, which is Chinese; the
    // later messages are measured against it.
    const StatusMessage window = make(wording);
    QVERIFY(hasChinese(window.fullText()));
    QVERIFY(QCoreApplication::installTranslator(&chinese));
    const StatusMessage inChinese = make(wording);
    // spokenOutcome has to run while the translator is installed, as it looks up the words for a
    // brief that is itself left untranslated. With the Chinese translation the line must come out
    // unchanged.
    const QString chineseLine = messages::spokenOutcome(inChinese.line());
    // The translator is removed before the comparisons: a failed QCOMPARE leaves the function at
    // once, and a translator still installed would change the next row's source text.
    QVERIFY(QCoreApplication::removeTranslator(&chinese));
    QCOMPARE(inChinese, window);
    QCOMPARE(chineseLine, window.line());

    QVERIFY(QCoreApplication::installTranslator(&english));
    const StatusMessage inEnglish = make(wording);
    const QString englishLine = messages::spokenOutcome(inEnglish.line());
    QVERIFY(QCoreApplication::removeTranslator(&english));
    // A translation that loses the %1 of the Chinese brief, or adds one, fails here.
    QCOMPARE(inEnglish.brief.contains(QStringLiteral("%1")),
             window.brief.contains(QStringLiteral("%1")));
    QCOMPARE(inEnglish.subject, window.subject);
    QCOMPARE(inEnglish.fullText().count(u'\n'), window.fullText().count(u'\n'));
    const QStringList outcomes{messages::SetOk, messages::CommOk, messages::CommFailed,
                               messages::CommInterrupted, messages::DownloadDone};
    // For these five outcomes the brief stays Chinese even under the English translator, and only
    // the spoken line is English; this holds in both wordings.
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

// The macro creates the QCoreApplication that the translators are installed in; no display is
// needed.
QTEST_GUILESS_MAIN(TestStatusMessageLanguage)
#include "tst_statusmessagelanguage.moc"
