#include <run/failure.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

using quorvel::Failure;
using quorvel::FailureKind;
using quorvel::Wording;

Q_DECLARE_METATYPE(FailureKind)

namespace {

// Distinct values, so that each shows in the words only where its field was used.
const QString File = QStringLiteral("/tmp/FILE.csv");
const QString Reason = QStringLiteral("REASON from the system");
const QString Text = QStringLiteral("TEXT7");
constexpr qint64 Line = 19;
constexpr qint64 Count = 23;
constexpr qint64 Limit = 41;
constexpr int FirstKind = int(FailureKind::StaffCannotRead);
constexpr int LastKind = int(FailureKind::PeriodDumpsNotRead);

// Each kind of the staff list, the workbook and the period with the fields its words must show
// in both wordings (file, reason, line, count, limit, text), and whether the window names the
// file too (quorvel-cli always does where there is one).
struct Row
{
    const char *name;
    FailureKind kind;
    QStringList shows;
    bool windowNamesFile;
};

QList<Row> rows()
{
    using K = FailureKind;
    return {
        {"staff list unreadable", K::StaffCannotRead, {"file", "reason"}, true},
        {"staff list not a regular file", K::StaffNotRegular, {"file"}, true},
        {"staff list too large", K::StaffTooLarge, {"file", "count", "limit"}, true},
        {"staff list not text", K::StaffNotText, {"file"}, true},
        {"staff list not in the encoding named", K::StaffNotInEncoding, {"file", "text"}, true},
        {"quote not closed", K::StaffUnclosedQuote, {"file", "line"}, true},
        {"no heading", K::StaffNoHeading, {"file"}, true},
        {"heading is data", K::StaffHeadingIsData, {"file"}, true},
        {"too many fields", K::StaffTooManyFields, {"file", "line", "count", "limit"}, true},
        {"id not digits", K::StaffIdNotDigits, {"file", "line", "text"}, true},
        {"duplicate id", K::StaffDuplicateId, {"file", "line", "count", "text"}, true},
        {"day start not a time", K::StaffBadDayStart, {"file", "line", "text"}, true},
        {"no name", K::StaffNoName, {"line", "text"}, false},
        {"names look wrong", K::StaffNamesLookWrong, {"line", "count", "text"}, false},
        {"too many rows", K::WorkbookTooManyRows, {"count", "limit"}, false},
        {"cell too long", K::WorkbookCellTooLong, {"text", "count", "limit"}, false},
        {"archive too large", K::WorkbookTooLarge, {}, false},
        {"not compressed", K::WorkbookNotCompressed, {"reason"}, false},
        {"bad sheet name", K::WorkbookBadSheetName, {"text"}, false},
        {"characters replaced", K::WorkbookReplacedCharacters, {"file", "count", "text"}, true},
        {"output not a file", K::OutputNotAFile, {"file"}, true},
        {"output not created", K::PeriodOutputCannotCreate, {"file", "reason"}, true},
        {"output not written", K::PeriodOutputCannotWrite, {"file", "reason"}, true},
        {"output replaced meanwhile", K::OutputNoLongerReplaced, {"file"}, true},
        {"dumps not read", K::PeriodDumpsNotRead, {"count", "limit"}, false},
    };
}

bool hasChinese(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

} // namespace

// Every payroll kind in words, in both wordings and both languages: every field the kind fills in
// shown and no placeholder left, the window in Chinese, quorvel-cli in English where the English
// catalogue is loaded and as the sources say where the Chinese one is.
class TestDescribePayrollFailure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyKindSaid_data();
    void everyKindSaid();
    void everyKindListed();

private:
    QTranslator m_english;
    QTranslator m_chinese;
};

void TestDescribePayrollFailure::initTestCase()
{
    QVERIFY(m_english.load(QStringLiteral("attendance_en"), QStringLiteral(TRANSLATIONS)));
    QVERIFY(m_chinese.load(QStringLiteral("attendance_zh_CN"), QStringLiteral(TRANSLATIONS)));
}

void TestDescribePayrollFailure::everyKindSaid_data()
{
    QTest::addColumn<FailureKind>("kind");
    QTest::addColumn<QStringList>("shows");
    QTest::addColumn<bool>("windowNamesFile");
    for (const Row &row : rows())
        QTest::newRow(row.name) << row.kind << row.shows << row.windowNamesFile;
}

void TestDescribePayrollFailure::everyKindSaid()
{
    QFETCH(FailureKind, kind);
    QFETCH(QStringList, shows);
    QFETCH(bool, windowNamesFile);

    const Failure failure{kind, File, Reason, Line, Count, Limit, Text};
    const QList<std::pair<QString, QString>> fields{
        {"file", File},
        {"reason", Reason},
        {"line", QString::number(Line)},
        {"count", QString::number(Count)},
        {"limit", QString::number(Limit)},
        {"text", Text},
    };
    const auto check = [&](Wording wording, bool english) {
        const QString words = describe(failure, wording);
        QVERIFY(!words.isEmpty());
        static const QRegularExpression placeholder(QStringLiteral("%\\d"));
        QVERIFY2(!words.contains(placeholder), qPrintable(words));
        // The window puts an unreadable list's path and the system's reason in its own sentence.
        const bool ownWords = kind != FailureKind::StaffCannotRead || wording != Wording::Window;
        QVERIFY2(english ? !hasChinese(words) : hasChinese(words) || !ownWords, qPrintable(words));
        // Chinese puts a full-width colon after the file it names.
        QVERIFY2(english || !words.contains(File + u':'), qPrintable(words));
        for (const auto &[field, value] : fields) {
            const bool shown =
                shows.contains(field) &&
                (field != "file" || wording == Wording::CommandLine || windowNamesFile);
            if (shown)
                QVERIFY2(words.contains(value), qPrintable(field + " missing from " + words));
        }
    };
    check(Wording::Window, false);
    check(Wording::CommandLine, false);
    QVERIFY(QCoreApplication::installTranslator(&m_english));
    check(Wording::CommandLine, true);
    QCoreApplication::removeTranslator(&m_english);
    for (const Wording wording : {Wording::Window, Wording::CommandLine}) {
        const QString source = describe(failure, wording);
        QVERIFY(QCoreApplication::installTranslator(&m_chinese));
        const QString chinese = describe(failure, wording);
        QCoreApplication::removeTranslator(&m_chinese);
        QCOMPARE(chinese, source);
    }
}

void TestDescribePayrollFailure::everyKindListed()
{
    QList<FailureKind> listed;
    for (const Row &row : rows())
        listed << row.kind;
    for (int kind = FirstKind; kind <= LastKind; ++kind)
        QVERIFY2(listed.contains(FailureKind(kind)), qPrintable(QString::number(kind)));
}

QTEST_GUILESS_MAIN(TestDescribePayrollFailure)
#include "tst_describefailure_payroll.moc"
