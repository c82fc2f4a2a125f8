/*
 * Builds a failure of each kind, has it described in the window's and the command line's wording,
 * and searches the text for the facts that kind carries. The table from rows() drives both tests:
 * everyKindSaid turns each row into a failure and reads its message, while everyKindListed holds
 * the table against the enum, so that a kind without a row is noticed. A row lists only the fields
 * it expects, and their values are the constants at the top.
 */
#include <failure.h>
#include <statusmessages.h>

#include <QTest>

using vardeck::Failure;
using vardeck::FailureKind;
using vardeck::messages::Wording;
namespace messages = vardeck::messages;

// Lets a table column hold a FailureKind and QFETCH take it out again.
Q_DECLARE_METATYPE(FailureKind)

namespace {

// Distinct values, so that each shows in the words only where its field was used.
const QString Subject = QStringLiteral("/dev/ttySUBJECT");
const QString Reason = QStringLiteral("REASON from the system");
const QString MachinePort = QStringLiteral("/dev/ttyLISTED9");
// These numbers are searched for as text, so none may be contained in another or in the names
// above: 27, 19 and 41 are not, whereas a plain 1 would be found inside 19.
constexpr int Frame = 27;
constexpr int Line = 19;
constexpr int Limit = 41;
// Counts from zero to the last enumerator. The enum must run without gaps, and a kind added after
// LogoAllRead must take its place here, or everyKindListed stops short of it.
constexpr int KindCount = int(FailureKind::LogoAllRead) + 1;

// Each kind with the fields its words must show, of subject, reason, ports, frame, line, limit;
// a row with "frame" is the failure during a logo download.
struct Row
{
    const char *name;
    FailureKind kind;
    // Spelled as in the field list of everyKindSaid; a name that is not in that list is never
    // looked for.
    QStringList shows;
};

// NoReply, WrongReply, SerialLineLost and ConnectionDropped each stand here twice, without and
// with "frame", since the same kind must also name the frame when a logo was being sent. A row
// with an empty list still has its brief text checked.
QList<Row> rows()
{
    using K = FailureKind;
    return {
        {"no port given", K::NoPortGiven, {}},
        {"port number zero", K::PortNumberZero, {}},
        {"scheme unknown", K::NetworkSchemeUnknown, {"subject"}},
        {"address malformed", K::NetworkAddressMalformed, {"subject"}},
        {"port missing", K::NetworkPortMissing, {"subject"}},
        {"IPv6 without brackets", K::NetworkIpv6NeedsBrackets, {"subject"}},
        {"port number invalid", K::NetworkPortNumberInvalid, {"subject"}},
        {"port not found", K::PortNotFound, {"subject", "ports"}},
        {"port without permission", K::PortNoPermission, {"subject"}},
        {"port busy", K::PortBusy, {"subject"}},
        {"port fails otherwise", K::PortOpenFailed, {"subject", "reason"}},
        {"host not found", K::HostNotFound, {"subject"}},
        {"connection refused", K::ConnectionRefused, {"subject"}},
        {"host no answer", K::HostNoAnswer, {"subject", "limit"}},
        {"connection fails otherwise", K::ConnectionFailed, {"subject", "reason"}},
        {"dropped at start", K::ConnectionDroppedAtStart, {"subject"}},
        {"line settings refused", K::LineSettingsRefused, {"subject"}},
        {"line settings unconfirmed", K::LineSettingsUnconfirmed, {"subject", "limit"}},
        {"binary refused", K::BinaryRefused, {"subject"}},
        {"server notice", K::ServerNotice, {"subject", "reason"}},
        {"line never quiet", K::LineNeverQuiet, {"subject"}},
        {"cancelled", K::Cancelled, {}},
        {"no reply", K::NoReply, {}},
        {"no reply to logo frame", K::NoReply, {"frame"}},
        {"no reply to renumbering", K::NoReplyToRenumbering, {}},
        {"wrong reply", K::WrongReply, {}},
        {"wrong reply to logo frame", K::WrongReply, {"frame"}},
        {"serial line lost", K::SerialLineLost, {}},
        {"serial line lost at logo frame", K::SerialLineLost, {"frame"}},
        {"connection dropped", K::ConnectionDropped, {"subject"}},
        {"connection dropped at logo frame", K::ConnectionDropped, {"subject", "frame"}},
        {"aborted", K::Aborted, {}},
        {"interrupted", K::Interrupted, {"frame"}},
        {"address not a byte", K::AddressNotAByte, {"frame"}},
        {"logo not chosen", K::LogoNotChosen, {}},
        {"logo missing", K::LogoMissing, {"subject"}},
        {"logo is a folder", K::LogoIsFolder, {"subject"}},
        {"logo not readable", K::LogoNotReadable, {"subject"}},
        {"logo is a named pipe", K::LogoIsNamedPipe, {"subject"}},
        {"logo is a device", K::LogoIsDevice, {"subject"}},
        {"logo is a special file", K::LogoIsSpecialFile, {"subject"}},
        {"logo open fails otherwise", K::LogoOpenFailed, {"subject", "reason"}},
        {"logo too short", K::LogoTooShort, {"subject", "line"}},
        {"logo line too long", K::LogoLineTooLong, {"subject", "line", "limit"}},
        {"logo read fails", K::LogoReadFailed, {"subject", "line", "reason"}},
        {"logo not open", K::LogoNotOpen, {"subject"}},
        {"logo all read", K::LogoAllRead, {"subject"}},
    };
}

} // namespace

// Every kind of failure in words, in both wordings: a text for the line, and every field the
// kind fills in (failure.h) shown in the whole message, so that none is dropped on the way.
class TestDescribeFailure : public QObject
{
    Q_OBJECT

private slots:
    void everyKindSaid_data();
    void everyKindSaid();
    void everyKindListed();
};

void TestDescribeFailure::everyKindSaid_data()
{
    QTest::addColumn<FailureKind>("kind");
    QTest::addColumn<bool>("inLogo");
    QTest::addColumn<QStringList>("shows");
    for (const Row &row : rows())
        QTest::newRow(row.name) << row.kind << row.shows.contains(QStringLiteral("frame"))
                                << row.shows;
}

void TestDescribeFailure::everyKindSaid()
{
    QFETCH(FailureKind, kind);
    QFETCH(bool, inLogo);
    QFETCH(QStringList, shows);

    // Every field but the frame is filled in whatever the kind, so a row fails only when the words
    // leave out something it lists; a value shown beyond the list is not an error. Frame 0 stands
    // for a failure outside a logo download.
    Failure failure(kind, Subject, Reason);
    failure.machinePorts = QStringList{MachinePort};
    failure.frame = inLogo ? Frame : 0;
    failure.line = Line;
    failure.limit = Limit;
    const QList<std::pair<QString, QString>> fields{
        {"subject", Subject},
        {"reason", Reason},
        {"ports", MachinePort},
        {"frame", QString::number(Frame)},
        {"line", QString::number(Line)},
        {"limit", QString::number(Limit)},
    };
    for (const Wording wording : {Wording::Window, Wording::CommandLine}) {
        const vardeck::StatusMessage message = messages::describe(failure, wording);
        QVERIFY(!message.brief.isEmpty());
        // The fields may be spread over the message, so the search runs over the full text and not
        // the brief one.
        const QString whole = message.fullText();
        for (const auto &[field, value] : fields) {
            if (shows.contains(field))
                QVERIFY2(whole.contains(value), qPrintable(field + " missing from " + whole));
        }
        // The command line has options and arguments, not the window's boxes and buttons.
        if (wording == Wording::CommandLine)
            QVERIFY2(!whole.contains(u'框') && !whole.contains(QStringLiteral("打开文件")),
                     qPrintable(whole));
    }
}

void TestDescribeFailure::everyKindListed()
{
    // Kinds listed twice do no harm here, as only their presence is asked for.
    QList<FailureKind> listed;
    for (const Row &row : rows())
        listed << row.kind;
    // A missing kind is reported by its number in the enum, counted from 0.
    for (int kind = 0; kind < KindCount; ++kind)
        QVERIFY2(listed.contains(FailureKind(kind)), qPrintable(QString::number(kind)));
}

QTEST_GUILESS_MAIN(TestDescribeFailure)
#include "tst_describefailure.moc"
