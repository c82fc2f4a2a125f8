/*
 * Checks the sentences that quorvel::describe makes of a Failure. A table names the fields that
 * the words of each dump kind must show, and a walk over the kind numbers turns it into test rows.
 * One Failure with its fields filled in is described for each row, first with no catalogue and
 * then with the Chinese and the English one. Further tests compare whole texts and try fields that
 * hold percent signs. The catalogues are loaded once and shared; an installed one changes what
 * later calls say, so tests install it just around the calls that need it. The last test covers
 * formedWithinMemory.
 */
#include <run/failure.h>
#include <run/outofmemory.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

#include <optional>

using quorvel::Failure;
using quorvel::FailureKind;
using quorvel::Wording;

// Test columns carry these types through Qt's meta-type system. The macro specialises a template
// of Qt's and so has to stand outside any namespace, before the unnamed one opens.
Q_DECLARE_METATYPE(FailureKind)
Q_DECLARE_METATYPE(Failure)

namespace {

// Distinct values, so that each shows in the words only where its field was used.
const QString File = QStringLiteral("/data/FILE.hex");
const QString Reason = QStringLiteral("REASON from the system");
const QString Text = QStringLiteral("TEXT:0A");
// The words are searched with contains(), so no number may sit inside another: 7 is a digit of
// none of 19, 23, 41, 101, 102 and 201. With a count of 1, say, the check would pass on the 1 of
// 19 although the count itself was left out.
constexpr qint64 Line = 19;
constexpr qint64 Count = 23;
constexpr qint64 Limit = 41;
const QList<qint64> Lines{101, 102};
constexpr qint64 PartCount = 7;
const QList<qint64> PartLines{201};
// Four names, because four is the largest number a row asks for. everyKindSaid takes the first of
// them with QList::first, which needs a number no larger than the list.
const QStringList Names{"NAME-A", "NAME-B", "NAME-C", "NAME-D"};

// Each kind with the fields its words must show, of file, reason, line, count, limit, text,
// lines, part (its count and first line) and names (how many of them).
struct Row
{
    const char *name;
    // These strings are looked up by their spelling among the fields that everyKindSaid lists. A
    // key that is not there matches nothing and so demands nothing.
    QStringList shows;
    // Kinds that show no names leave this at 0; the list of names to look for is then empty.
    int names = 0;
};

// One case for every kind and no default, so that a kind without its row is a warning of the
// compiler; past the last kind, none, which ends the walk over the kinds.
std::optional<Row> rowOf(FailureKind kind)
{
    using K = FailureKind;
    // Damage that can be either accepted or refused has a pair of kinds, Taken and Refused. Both
    // kinds of a pair use one list, so that they cannot come to ask for different fields.
    const QStringList damaged{"file", "count", "lines", "part", "text"};
    const QStringList afterEnd{"file", "line", "limit"};
    switch (kind) {
    case K::SourceCannotOpen:
        return Row{"source cannot open", {"file", "reason"}};
    case K::SourceNotAFile:
        return Row{"source not a file", {"file"}};
    case K::SourceIsOutput:
        return Row{"source is an output", {"file"}};
    case K::SourceReadFailed:
        return Row{"source read fails", {"file", "reason"}};
    case K::SourceChanged:
        return Row{"source changed", {"file"}};
    case K::SourceHasNoData:
        return Row{"source has no data", {"file"}};
    case K::BadByteCount:
        return Row{"bad byte count", {"line", "text"}};
    case K::DamagedLinesTaken:
        return Row{"damaged lines taken", damaged};
    case K::DamagedLinesRefused:
        return Row{"damaged lines refused", damaged};
    case K::NoEndRecordTaken:
        return Row{"no end record taken", {"file"}};
    case K::NoEndRecordRefused:
        return Row{"no end record refused", {"file"}};
    case K::LinesAfterEndRecordTaken:
        return Row{"lines after the end record taken", afterEnd};
    case K::LinesAfterEndRecordRefused:
        return Row{"lines after the end record refused", afterEnd};
    case K::NoRecordsFoundTaken:
        return Row{"no records found taken", {"file", "text"}};
    case K::NoRecordsFoundRefused:
        return Row{"no records found refused", {"file", "text"}};
    case K::OutputCannotCreate:
        return Row{"output cannot be made", {"file", "reason"}};
    case K::OutputCannotWrite:
        return Row{"output cannot be written", {"file", "reason"}};
    case K::OutputDiskFull:
        return Row{"output's disk full", {"file", "reason"}};
    case K::OutputNotReplaceable:
        return Row{"output not replaceable", {"file"}};
    case K::IntermediateCannotDelete:
        return Row{"intermediate cannot be deleted", {"file", "reason"}};
    case K::IntermediateNotAFile:
        return Row{"intermediate not a file", {"file"}};
    case K::RunStopped:
        // An empty list still makes a test: the words must exist, hold no placeholder and be in
        // the right language.
        return Row{"run stopped", {}};
    case K::NoOutputFolder:
        return Row{"no output folder", {}};
    case K::ListingTooLong:
        return Row{"listing too long", {"limit"}};
    case K::KernelSetRefused:
        return Row{"kernel set refused", {"text"}, 4};
    case K::OutOfMemory:
        return Row{"out of memory", {}};
    case K::OutputFolderMissing:
        return Row{"output folder missing", {"file"}};
    case K::DumpWouldBeReplaced:
        return Row{"dump would be replaced", {"file", "text"}};
    case K::OutputsClash:
        return Row{"outputs clash", {"file"}, 2};
    case K::OutputsClashAcrossFolders:
        return Row{"outputs clash across folders", {"file"}, 4};
    case K::FolderLocked:
        return Row{"folder locked", {"file", "count"}, 2};
    case K::FolderLockedByUnknown:
        return Row{"folder locked by an unknown process", {"file"}};
    // Payroll's kinds come after the dump's and are walked by tst_describefailure_payroll.
    case K::StaffCannotRead:
    case K::StaffNotRegular:
    case K::StaffTooLarge:
    case K::StaffNotText:
    case K::StaffNotInEncoding:
    case K::StaffUnclosedQuote:
    case K::StaffNoHeading:
    case K::StaffHeadingIsData:
    case K::StaffTooManyFields:
    case K::StaffIdNotDigits:
    case K::StaffDuplicateId:
    case K::StaffBadDayStart:
    case K::StaffNoName:
    case K::StaffNamesLookWrong:
    case K::WorkbookTooManyRows:
    case K::WorkbookCellTooLong:
    case K::WorkbookTooLarge:
    case K::WorkbookNotCompressed:
    case K::WorkbookBadSheetName:
    case K::WorkbookReplacedCharacters:
    case K::OutputNotAFile:
    case K::PeriodOutputCannotCreate:
    case K::PeriodOutputCannotWrite:
    case K::OutputNoLongerReplaced:
    case K::PeriodDumpsNotRead:
        return std::nullopt;
    }
    // Reached for a number that belongs to no enumerator, which a cast from int can produce.
    return std::nullopt;
}

// The kinds in their order: they are numbered from 0 on without a gap.
QList<std::pair<FailureKind, Row>> everyKind()
{
    QList<std::pair<FailureKind, Row>> kinds;
    // The loop has no bound of its own. It ends at the first number for which rowOf gives nothing,
    // which is the first of payroll's kinds, so the dump's kinds have to stand together from 0 on;
    // one placed after payroll's would get no test row.
    for (int value = 0;; ++value) {
        const auto row = rowOf(FailureKind(value));
        if (!row)
            return kinds;
        kinds.append({FailureKind(value), *row});
    }
}

bool hasChinese(const QString &text)
{
    // The first range runs from the ideographic punctuation through the common ideographs, the
    // second holds the full-width forms, so a forgotten "，" or "：" in an English text counts as
    // Chinese too. The ellipsis "…" lies outside both.
    static const QRegularExpression han(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(han);
}

} // namespace

// Every kind of failure in words, in both wordings and both languages: every field the kind
// fills in (failure.h) shown, no placeholder left; English with no Chinese left over, Chinese
// the window's own text, which no catalogue changes.
class TestFailureWords : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase before the test functions and takes a slot whose name ends in
    // _data as the source of rows for the slot named like it without that ending. The two names of
    // a pair must change together.
    void initTestCase();
    void everyKindSaid_data();
    void everyKindSaid();
    void windowTextsAsWritten_data();
    void windowTextsAsWritten();
    void severalAreParagraphs();
    void englishCountsAgree_data();
    void englishCountsAgree();
    void percentSignsShownAsGiven();
    void outOfMemoryIsAFailure();

private:
    // The application keeps just a pointer to an installed translator and does not own it, so the
    // catalogues live as long as the test object.
    QTranslator chinese;
    QTranslator english;
};

void TestFailureWords::initTestCase()
{
    // Loading does not install: until a test installs a catalogue, describe gives its source text.
    // If a load fails here, Qt Test runs none of the test functions.
    QVERIFY(chinese.load(QStringLiteral("attendance_zh_CN"), QStringLiteral(TRANSLATIONS)));
    QVERIFY(english.load(QStringLiteral("attendance_en"), QStringLiteral(TRANSLATIONS)));
}

void TestFailureWords::everyKindSaid_data()
{
    QTest::addColumn<FailureKind>("kind");
    QTest::addColumn<QStringList>("shows");
    QTest::addColumn<int>("names");
    for (const auto &[kind, row] : everyKind())
        QTest::newRow(row.name) << kind << row.shows << row.names;
}

void TestFailureWords::everyKindSaid()
{
    QFETCH(FailureKind, kind);
    QFETCH(QStringList, shows);
    QFETCH(int, names);

    // The same full Failure serves every kind, whether or not its words use all the fields. What
    // must appear is decided by the row alone.
    const Failure failure{.kind = kind,
                          .file = File,
                          .reason = Reason,
                          .line = Line,
                          .count = Count,
                          .limit = Limit,
                          .text = Text,
                          .lines = Lines,
                          .partCount = PartCount,
                          .partLines = PartLines,
                          .names = Names};
    // Ties the keys of the table to the values expected in the words. "part" stands for two values
    // at once, its count and its first line, and "lines" for both line numbers, so all the values
    // under a key have to be found.
    const QList<std::pair<QString, QStringList>> fields{
        {"file", {File}},
        {"reason", {Reason}},
        {"line", {QString::number(Line)}},
        {"count", {QString::number(Count)}},
        {"limit", {QString::number(Limit)}},
        {"text", {Text}},
        {"lines", {QString::number(Lines[0]), QString::number(Lines[1])}},
        {"part", {QString::number(PartCount), QString::number(PartLines[0])}},
    };
    // A place that no argument filled stays in the text as a percent sign and a digit. None of the
    // values above holds such a pair, so a match can come just from the words themselves.
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    for (const Wording wording : {Wording::Window, Wording::CommandLine}) {
        // No catalogue is installed at this point, so this is the text as the source has it, and
        // the measure for the Chinese catalogue below.
        const QString source = quorvel::describe(failure, wording);
        QVERIFY2(hasChinese(source), qPrintable(source));
        for (QTranslator *catalogue : {&chinese, &english}) {
            QVERIFY(QCoreApplication::installTranslator(catalogue));
            const QString said = quorvel::describe(failure, wording);
            // Taken out again before anything about the text is checked. A failing check returns
            // from the function at once, and a catalogue left behind would change the words of the
            // tests that follow.
            QVERIFY(QCoreApplication::removeTranslator(catalogue));
            QVERIFY(!said.isEmpty());
            QVERIFY2(!said.contains(placeholder), qPrintable(said));
            for (const auto &[field, values] : fields) {
                for (const QString &value : values) {
                    if (shows.contains(field))
                        QVERIFY2(said.contains(value), qPrintable(field + " missing from " + said));
                }
            }
            for (const QString &name : Names.first(names))
                QVERIFY2(said.contains(name), qPrintable(name + " missing from " + said));
            // The Chinese catalogue may not alter a single character, while the English one must
            // have a translation for each kind: a missing one falls back to the Chinese source
            // text and is caught here.
            if (catalogue == &chinese)
                QCOMPARE(said, source);
            else
                QVERIFY2(!hasChinese(said), qPrintable(said));
        }
    }
}

// The window's texts put together from their pieces, with the lines quoted as they are read.
void TestFailureWords::windowTextsAsWritten_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("said");

    const QString dump = QStringLiteral("/d/x.hex");
    // Three lines are damaged but two are given by number, so the list ends in "…". The length 7
    // is passed because the text holds a NUL, at which a plain literal would end. In the quote the
    // NUL becomes \x00 and the backslash is doubled.
    QTest::newRow("damaged lines, some not hexadecimal")
        << Failure{.kind = FailureKind::DamagedLinesTaken,
                   .file = dump,
                   .count = 3,
                   .text = QString::fromLatin1(":02\0AB\\", 7),
                   .lines = {4, 9},
                   .partCount = 1,
                   .partLines = {9}}
        << QStringLiteral("源文件 /d/x.hex 中有 3 行的校验和或字节数不对（第 4、9、… 行），"
                          "这些行的数据可能已损坏。其中 1 行的数据含有不是十六进制数字的字符，"
                          "已损坏（第 9 行；第 9 行为：:02\\x00AB\\\\）。结果已照常保存。");
    // One line damaged and one number given, so no "…" follows it. Without a partCount the
    // sentence about characters that are no digits is left out.
    QTest::newRow("damaged lines refused")
        << Failure{.kind = FailureKind::DamagedLinesRefused, .file = dump, .count = 1, .lines = {2}}
        << QStringLiteral("源文件 /d/x.hex 中有 1 行的校验和或字节数不对（第 2 行），"
                          "这些行的数据可能已损坏。读取已停止，原有的输出文件保持不变。");
    // For this kind the text is the path of the record file that stays; the next row, without a
    // text, says instead that no record file was written.
    QTest::newRow("no records, the earlier record file kept")
        << Failure{.kind = FailureKind::NoRecordsFoundRefused,
                   .file = dump,
                   .text = QStringLiteral("/d/K340Hex_End.txt")}
        << QStringLiteral("源文件 /d/x.hex 中没有找到记录：类别选对了吗？读取已停止。"
                          "原有的记录文件 /d/K340Hex_End.txt 保持不变。");
    QTest::newRow("no records, none written")
        << Failure{.kind = FailureKind::NoRecordsFoundTaken, .file = dump}
        << QStringLiteral("源文件 /d/x.hex 中没有找到记录：类别选对了吗？没有写出记录文件。");
    // The mark and 69 digits make 70 characters. The quote keeps the first 60 and puts "…" for the
    // other ten.
    const QString longLine = QStringLiteral(":") + QString(69, u'7');
    QTest::newRow("a long line shortened")
        << Failure{.kind = FailureKind::BadByteCount, .file = dump, .line = 5, .text = longLine}
        << QStringLiteral("第 5 行的第 2、3 个字符不是两位十六进制数字，读取已停止：") +
               longLine.first(60) + u'…';
    // The tab in the value is shown as \x09, so that it can be seen, and the two names are joined
    // by a full-width comma.
    QTest::newRow("kernel set refused")
        << Failure{.kind = FailureKind::KernelSetRefused,
                   .text = QStringLiteral("avx\t"),
                   .names = {"scalar", "sse2"}}
        << QStringLiteral("环境变量 QUORVEL_KERNELS 的值“avx\\x09”不可用：本处理器可用的有 "
                          "scalar，sse2（不设则自动选用最快的）。");
}

void TestFailureWords::windowTextsAsWritten()
{
    QFETCH(Failure, failure);
    QFETCH(QString, said);
    QCOMPARE(quorvel::describe(failure, Wording::Window), said);
}

// A run's failures are a paragraph each, in their order.
void TestFailureWords::severalAreParagraphs()
{
    const Failure damaged{
        .kind = FailureKind::DamagedLinesRefused, .file = File, .count = 1, .lines = {3}};
    const Failure cut{.kind = FailureKind::NoEndRecordRefused, .file = File};
    // A blank line stands between two paragraphs and nothing follows the last; an empty list gives
    // an empty string.
    QCOMPARE(quorvel::describe(QList<Failure>{damaged, cut}, Wording::Window),
             quorvel::describe(damaged, Wording::Window) + "\n\n" +
                 quorvel::describe(cut, Wording::Window));
    QCOMPARE(quorvel::describe(QList<Failure>{}, Wording::CommandLine), QString());
}

// The damaged lines' English says one line or many as their count has it.
void TestFailureWords::englishCountsAgree_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("said");

    const QString dump = QStringLiteral("/d/x.hex");
    QTest::newRow("one damaged line, its data not hexadecimal")
        << Failure{.kind = FailureKind::DamagedLinesRefused,
                   .file = dump,
                   .count = 1,
                   .text = QStringLiteral(":0Z"),
                   .lines = {3},
                   .partCount = 1,
                   .partLines = {3}}
        << QStringLiteral("The source file /d/x.hex has a wrong checksum or byte count on 1 of its "
                          "lines (line 3); its data may be damaged. The data of 1 of them holds "
                          "characters that are no hexadecimal digits and is damaged (line 3; line "
                          "3 reads: :0Z). Reading stopped; the earlier output files are kept as "
                          "they were.");
    QTest::newRow("two damaged lines")
        << Failure{.kind = FailureKind::DamagedLinesTaken,
                   .file = dump,
                   .count = 2,
                   .lines = {3, 5}}
        << QStringLiteral("The source file /d/x.hex has a wrong checksum or byte count on 2 of its "
                          "lines (lines: 3, 5); their data may be damaged. The results were saved "
                          "all the same.");
}

void TestFailureWords::englishCountsAgree()
{
    QFETCH(Failure, failure);
    QFETCH(QString, said);
    QVERIFY(QCoreApplication::installTranslator(&english));
    // This local name hides the member, which is why the catalogue is reached through this-> on
    // the next line. The comparison waits until the catalogue is out again.
    const QString english = quorvel::describe(failure, Wording::CommandLine);
    QVERIFY(QCoreApplication::removeTranslator(&this->english));
    QCOMPARE(english, said);
}

// A path, a reason, a quoted text or a name that holds a percent sign and a digit is shown as it
// is, never taken for a place of the words that a later field fills in. Every kind is said with
// plain fields and with such fields, and each that shows a plain one shows its twin as given.
void TestFailureWords::percentSignsShownAsGiven()
{
    // Builds the same Failure for any mark, so that the plain and the percent one differ in the
    // mark alone and can be compared field by field.
    const auto withFields = [](FailureKind kind, const QString &mark) {
        return Failure{.kind = kind,
                       .file = QStringLiteral("/d/") + mark + QStringLiteral("f.hex"),
                       .reason = mark + QStringLiteral("reason"),
                       .line = Line,
                       .count = Count,
                       .limit = Limit,
                       .text = mark + QStringLiteral("text"),
                       .lines = Lines,
                       .partCount = PartCount,
                       .partLines = PartLines,
                       .names = {mark + QStringLiteral("n0"), mark + QStringLiteral("n1"),
                                 mark + QStringLiteral("n2"), mark + QStringLiteral("n3")}};
    };
    const QString plain = QStringLiteral("PLAIN");
    // Filling "%1: %2" with chained arg() calls would show the trouble: after the path is in, the
    // text is "/d/%2%3%1f.hex: %2", and the next arg() replaces the lowest number, the %1 inside
    // the path, with the reason.
    const QString percent = QStringLiteral("%2%3%1");
    // Goes on through payroll's kinds, unlike everyKind, as no row is needed here. The bound is
    // the enumerator with the highest number to be tested, so a kind added after it needs the
    // bound moved.
    for (int value = 0; value <= int(FailureKind::PeriodDumpsNotRead); ++value) {
        const auto kind = FailureKind(value);
        const Failure plainFailure = withFields(kind, plain);
        const Failure percentFailure = withFields(kind, percent);
        const QStringList plainFields{plainFailure.file,     plainFailure.reason,
                                      plainFailure.text,     plainFailure.names[0],
                                      plainFailure.names[1], plainFailure.names[2],
                                      plainFailure.names[3]};
        const QStringList percentFields{percentFailure.file,     percentFailure.reason,
                                        percentFailure.text,     percentFailure.names[0],
                                        percentFailure.names[1], percentFailure.names[2],
                                        percentFailure.names[3]};
        // The null pointer stands for the source text with no catalogue. It is cast because the
        // element type of a braced list cannot be deduced from nullptr beside pointers.
        for (QTranslator *catalogue : {static_cast<QTranslator *>(nullptr), &chinese, &english}) {
            if (catalogue)
                QVERIFY(QCoreApplication::installTranslator(catalogue));
            for (const Wording wording : {Wording::Window, Wording::CommandLine}) {
                const QString plainSaid = quorvel::describe(plainFailure, wording);
                const QString percentSaid = quorvel::describe(percentFailure, wording);
                for (qsizetype field = 0; field < plainFields.size(); ++field) {
                    // The plain text tells whether this kind, wording and language show the field
                    // at all. Where they do not, nothing is asked of its twin.
                    if (plainSaid.contains(plainFields[field]))
                        QVERIFY2(percentSaid.contains(percentFields[field]),
                                 qPrintable(QString::number(value) + ": " + percentSaid));
                }
            }
            if (catalogue)
                QVERIFY(QCoreApplication::removeTranslator(catalogue));
        }
    }
}

// An allocation that fails while results are formed is a failure of its own, not the end of the
// program; what form() gives otherwise passes through.
void TestFailureWords::outOfMemoryIsAFailure()
{
    // The return type is written out because a body that does nothing but throw would be deduced
    // as void, not as an optional Failure.
    const auto outOfMemory =
        quorvel::formedWithinMemory([]() -> std::optional<Failure> { throw std::bad_alloc(); });
    QCOMPARE(outOfMemory, Failure{.kind = FailureKind::OutOfMemory});
    const Failure stopped{.kind = FailureKind::RunStopped};
    QCOMPARE(quorvel::formedWithinMemory([&] { return std::optional<Failure>(stopped); }), stopped);
    QCOMPARE(quorvel::formedWithinMemory([] { return std::optional<Failure>(); }), std::nullopt);
}

// Installing translators needs an application object; this main makes a QCoreApplication, without
// a window system.
QTEST_GUILESS_MAIN(TestFailureWords)
#include "tst_failurewords.moc"
