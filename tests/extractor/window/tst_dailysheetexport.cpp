/*
 * Tests the attendance sheet made from punch records, in two groups. The first builds the dialog
 * alone from a question, works its controls and compares what request() gives back. The second
 * drives the window: a dump is written, chosen and extracted, and then the export action is
 * triggered. There a callback stands in for the dialog, storing the question and handing out
 * prepared answers, and another collects the message texts. Answers must be queued before the
 * trigger, because an empty queue counts as a cancelled dialog. One window test keeps the real
 * dialog and fills it in from a timer.
 */
#include "accessibletree.h"
#include "dailysheetdialog.h"
#include "form1window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

#include <memory>

namespace {

constexpr int kRunTimeoutMs = 20000;

// A file that cannot be opened gives a marker text, so a missing export does not pass for an empty
// one in a comparison.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A K340 dump of one line per record piece, each behind its delimiter, with true checksums and
// the end record.
QByteArray dumpOf(const QByteArrayList &pieces)
{
    QByteArray dump;
    // The empty piece added at the end becomes a line with nothing but AA in it, :01000000AA55,
    // which closes the last record.
    for (const QByteArray &piece : pieces + QByteArrayList{QByteArray()}) {
        const QByteArray data = QByteArray::fromHex("AA" + piece);
        // Byte count, two address bytes and a type byte, the last three zero, then the data. The
        // piece 0012342603020800 makes nine data bytes and the line :09000000AA0012342603020800D4.
        QByteArray line = char(data.size()) + QByteArray(3, '\0') + data;
        quint8 sum = 0;
        for (const char byte : line)
            sum += quint8(byte);
        // Two's complement of the byte sum modulo 256, so that the whole line adds up to zero. In
        // the example the sum ends in hex 2C, and 100 - 2C gives D4.
        line += char(quint8(-sum));
        dump += ':' + line.toHex().toUpper() + "\r\n";
    }
    return dump + ":00000001FF\r\n";
}

// Looks for name and type together, so a control of another class counts as absent too. qFatal
// ends the program, which lets callers use the result without a null check.
template<typename T> T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

QPushButton *okOf(DailySheetDialog &dialog)
{
    return child<QDialogButtonBox>(&dialog, "buttons")->button(QDialogButtonBox::Ok);
}

// WriteOnly empties an existing file first, so a second run within a test replaces dump.hex. The
// file is closed on return, before the window reads it.
void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Both texts are compared whole with what the dialog passes to its chooser and are handed back as
// the chosen filter, so they have to match the dialog's wording character for character.
const QString ExcelFilter = QStringLiteral("Excel 工作簿(*.xlsx)");
const QString CsvFilter = QStringLiteral("CSV(*.csv)");

} // namespace

// Qt Test calls init() before each data row, so a row starts with its own folder, window and empty
// lists. A _data function runs ahead of that and cannot use the row's folder.
class DailySheetExportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    // The dialog by itself.
    void okSaysWhyItIsGreyed_data();
    void okSaysWhyItIsGreyed();
    void openTooltipFollowsTheReason();
    void namesAreTakenBesideTheRecordFile_data();
    void namesAreTakenBesideTheRecordFile();
    void fileDialogsOpenBesideTheRecordFile();
    void savedNameGetsTheFilterSuffix_data();
    void savedNameGetsTheFilterSuffix();
    void existingFileIsReplacedOnlyAfterAQuestion_data();
    void existingFileIsReplacedOnlyAfterAQuestion();
    void keptFieldsComeBack_data();
    void keptFieldsComeBack();
    void everyControlIsSpoken_data();
    void everyControlIsSpoken();
    void shiftF10OpensABoxMenu();

    // The dialog as the window asks it.
    void exportAfterARun();
    void exportTellsWhatIsOdd_data();
    void exportTellsWhatIsOdd();
    void failedExportAsksAgainWithTheFields();
    void typedNameIsWrittenBesideTheRecordFile();
    void notOfferedWithoutRecords();
    void rightClickShowsTheMenu();
    void keyboardOpensTheMenuAtTheCurrentRecord_data();
    void keyboardOpensTheMenuAtTheCurrentRecord();

private:
    void run(const QByteArray &dump, const char *option = "Option4");
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Records from 1 to 31 March 2026 in the temporary folder, with nothing kept from an earlier
    // try. A test that needs kept fields sets them on the returned copy.
    DailySheetQuestion question() const
    {
        return {QDate(2026, 3, 1), QDate(2026, 3, 31), m_dir->path(), {}};
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Form1Window> m_window;
    QList<QString> m_messages;
    QList<DailySheetQuestion> m_asked;
    QList<std::optional<quorvel::DailySheetExport>> m_answers; // one per question, then cancel
};

void DailySheetExportTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_window = std::make_unique<Form1Window>();
    m_window->setProgramFolder(m_dir->path());
    m_messages.clear();
    m_asked.clear();
    m_answers.clear();
    m_window->setMessageBoxShower(
        [this](QMessageBox::Icon, const QString &text) { m_messages << text; });
    // takeFirst() uses an answer up. Once the list is empty the callback returns nullopt, the same
    // as cancelling, and this is what ends the asking after a refused export.
    m_window->setDailySheetAsker([this](const DailySheetQuestion &question) {
        m_asked << question;
        return m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
    });
}

// Picks the dump, the data kind and the start button as a user does. The default, Option4, is the
// K340 kind that dumpOf() writes.
void DailySheetExportTest::run(const QByteArray &dump, const char *option)
{
    writeFile(path("dump.hex"), dump);
    const QString source = path("dump.hex");
    // Captured by value, because the window keeps the callback after this function has returned.
    m_window->setSourceFileDialog([source] { return source; });
    QTest::mouseClick(child<QPushButton>(m_window.get(), "Command1"), Qt::LeftButton);
    QTest::mouseClick(child<QRadioButton>(m_window.get(), option), Qt::LeftButton);
    auto *start = child<QPushButton>(m_window.get(), "cmd_Quorvel");
    QTest::mouseClick(start, Qt::LeftButton);
    // The start button is greyed during an extraction, so its being enabled again marks the end.
    // Events are served while waiting.
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), kRunTimeoutMs);
}

void DailySheetExportTest::okSaysWhyItIsGreyed_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QDate>("from"); // invalid: not set
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("reason"); // empty: 确定 can be pressed

    const QString noFile = QStringLiteral("请在“保存到”中填写要保存的文件。");
    const QString noSheet = QStringLiteral("要保存的文件名须以 .xlsx 或 .csv 结尾。");
    const QString outOfOrder = QStringLiteral("起始日期在截止日期之后。");
    QTest::newRow("no file") << QString() << QDate() << QDate() << noFile;
    QTest::newRow("only blanks") << QStringLiteral("  ") << QDate() << QDate() << noFile;
    QTest::newRow("another spreadsheet kind") << "march.ods" << QDate() << QDate() << noSheet;
    QTest::newRow("no suffix") << "march" << QDate() << QDate() << noSheet;
    QTest::newRow("xlsx in capitals") << "march.XLSX" << QDate() << QDate() << QString();
    QTest::newRow("csv") << "march.csv" << QDate() << QDate() << QString();
    QTest::newRow("days out of order")
        << "march.csv" << QDate(2026, 3, 2) << QDate(2026, 3, 1) << outOfOrder;
    QTest::newRow("one day") << "march.csv" << QDate(2026, 3, 1) << QDate(2026, 3, 1) << QString();
    // The end lies before 1 March, where the records of question() start. With the start unticked
    // there is no pair of days to compare, so the order raises no objection.
    QTest::newRow("only an end") << "march.csv" << QDate() << QDate(2026, 2, 1) << QString();
}

void DailySheetExportTest::okSaysWhyItIsGreyed()
{
    QFETCH(QString, output);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, reason);

    DailySheetDialog dialog(question());
    child<QLineEdit>(&dialog, "outputPath")->setText(output);
    // A row's invalid QDate unticks the box; the date field then keeps the day the dialog gave it.
    child<QCheckBox>(&dialog, "fromSet")->setChecked(from.isValid());
    child<QCheckBox>(&dialog, "toSet")->setChecked(to.isValid());
    if (from.isValid())
        child<QDateEdit>(&dialog, "fromDate")->setDate(from);
    if (to.isValid())
        child<QDateEdit>(&dialog, "toDate")->setDate(to);
    QPushButton *ok = okOf(dialog);
    // One reason has to reach three places: empty means an enabled button without a tooltip, and
    // the accessible description repeats the text for a screen reader.
    QCOMPARE(ok->isEnabled(), reason.isEmpty());
    QCOMPARE(ok->toolTip(), reason);
    QCOMPARE(QAccessible::queryAccessibleInterface(ok)->text(QAccessible::Description), reason);
}

// The reason over the greyed button, read while typing the name that it asks for.
void DailySheetExportTest::openTooltipFollowsTheReason()
{
    DailySheetDialog dialog(question());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QPushButton *ok = okOf(dialog);
    // The help event is sent by hand, which avoids waiting for Qt's hover delay. The pointer is
    // moved first and the move awaited, so that the tip opens over a button that is really under
    // the mouse.
    QTest::mouseMove(ok);
    QTRY_VERIFY(ok->underMouse());
    QHelpEvent hover(QEvent::ToolTip, ok->rect().center(), ok->mapToGlobal(ok->rect().center()));
    QApplication::sendEvent(ok, &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), ok->toolTip());
    auto *output = child<QLineEdit>(&dialog, "outputPath");
    QTest::keyClicks(output, "march");
    // Checked without waiting, as the open tip has to change along with the typing. Its
    // disappearance further down is polled, since Qt may take a tip down a little later.
    QCOMPARE(QToolTip::text(), QStringLiteral("要保存的文件名须以 .xlsx 或 .csv 结尾。"));
    QTest::keyClicks(output, ".csv");
    QTRY_VERIFY(!QToolTip::isVisible());
}

// RECORDS and PARENT stand for folders that do not exist yet when the rows are made; the test puts
// the real paths in.
void DailySheetExportTest::namesAreTakenBesideTheRecordFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("taken"); // under the record folder when relative

    QTest::newRow("a bare name") << "march.xlsx"
                                 << "RECORDS/march.xlsx";
    QTest::newRow("blanks around") << "  march.csv "
                                   << "RECORDS/march.csv";
    QTest::newRow("a subfolder") << "out/march.csv"
                                 << "RECORDS/out/march.csv";
    // The expected path is a cleaned one: ../march.csv seen from /tmp/t/records is
    // /tmp/t/march.csv, with no dots left in it.
    QTest::newRow("the folder above") << "../march.csv"
                                      << "PARENT/march.csv";
    QTest::newRow("a whole path") << "/srv/sheets/march.xlsx"
                                  << "/srv/sheets/march.xlsx";
    QTest::newRow("nothing") << QString() << QString();
}

// The folder named records is not created, so names have to be resolved as text, without a look at
// the disk. The staff box gets the same name ending in .csv, which checks that both boxes follow
// one rule.
void DailySheetExportTest::namesAreTakenBesideTheRecordFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, taken);

    const QString records = path("records");
    taken.replace("RECORDS", records).replace("PARENT", m_dir->path());
    DailySheetDialog dialog({{}, {}, records, {}});
    child<QLineEdit>(&dialog, "outputPath")->setText(typed);
    child<QLineEdit>(&dialog, "staffPath")->setText(QString(typed).replace(".xlsx", ".csv"));
    QCOMPARE(dialog.request().outputPath, taken);
    QCOMPARE(dialog.request().staffPath, QString(taken).replace(".xlsx", ".csv"));
}

// Each dialog opens beside the record file, then at the file its box names.
void DailySheetExportTest::fileDialogsOpenBesideTheRecordFile()
{
    DailySheetDialog dialog(question());
    QStringList asked;
    QString answer;
    const auto chooser = [&](QWidget *, const QString &caption, const QString &startAt,
                             const QString &filters, QString *chosenFilter) {
        // *chosenFilter is recorded as it comes in, which is the filter the dialog has
        // preselected. The caption tells which button led here, since one lambda serves both.
        asked << caption + " | " + startAt + " | " + filters + " | " + *chosenFilter;
        return answer;
    };
    dialog.setOpenChooser(chooser);
    dialog.setSaveChooser(chooser);
    const QString folder = m_dir->path();
    answer = path("staff.csv");
    QTest::mouseClick(child<QToolButton>(&dialog, "chooseStaff"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(&dialog, "chooseStaff"), Qt::LeftButton);
    answer = path("march.csv");
    QTest::mouseClick(child<QToolButton>(&dialog, "chooseOutput"), Qt::LeftButton);
    answer.clear(); // cancelled: the name stays
    QTest::mouseClick(child<QToolButton>(&dialog, "chooseOutput"), Qt::LeftButton);
    const QString sheets = ExcelFilter + ";;" + CsvFilter;
    // An empty box starts the chooser in the folder, a filled one at its file. For the sheet the
    // workbook filter is preselected at first, and the CSV filter once the box names march.csv.
    QCOMPARE(asked, (QStringList{
                        "选择员工名单 | " + folder + " | CSV(*.csv) | CSV(*.csv)",
                        "选择员工名单 | " + path("staff.csv") + " | CSV(*.csv) | CSV(*.csv)",
                        "保存考勤表 | " + folder + " | " + sheets + " | " + ExcelFilter,
                        "保存考勤表 | " + path("march.csv") + " | " + sheets + " | " + CsvFilter,
                    }));
    QCOMPARE(dialog.request().staffPath, path("staff.csv"));
    QCOMPARE(dialog.request().outputPath, path("march.csv"));
}

void DailySheetExportTest::savedNameGetsTheFilterSuffix_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("taken");

    QTest::newRow("workbook") << "march" << ExcelFilter << "march.xlsx";
    QTest::newRow("csv") << "march" << CsvFilter << "march.csv";
    QTest::newRow("a dot in the name") << "march.2026" << ExcelFilter << "march.2026.xlsx";
    // A sheet suffix that is already there wins over the chosen filter, so this does not become
    // march.csv.xlsx. In the row above, 2026 is no sheet suffix and .xlsx is added behind it.
    QTest::newRow("the other kind's suffix") << "march.csv" << ExcelFilter << "march.csv";
    QTest::newRow("suffix in capitals") << "march.XLSX" << CsvFilter << "march.XLSX";
    QTest::newRow("no filter said") << "march" << QString() << "march.xlsx";
}

void DailySheetExportTest::savedNameGetsTheFilterSuffix()
{
    QFETCH(QString, given);
    QFETCH(QString, filter);
    QFETCH(QString, taken);

    DailySheetDialog dialog(question());
    dialog.setSaveChooser(
        [&](QWidget *, const QString &, const QString &, const QString &, QString *chosenFilter) {
            *chosenFilter = filter;
            return path(given);
        });
    QTest::mouseClick(child<QToolButton>(&dialog, "chooseOutput"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(&dialog, "outputPath")->text(), path(taken));
    QVERIFY(okOf(dialog)->isEnabled());
}

void DailySheetExportTest::existingFileIsReplacedOnlyAfterAQuestion_data()
{
    QTest::addColumn<QString>("existing"); // what lies at the name already; empty: nothing
    QTest::addColumn<bool>("replace");     // the user's answer
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("a new file") << QString() << false << false << true;
    QTest::newRow("a file, replaced") << "file" << true << true << true;
    QTest::newRow("a file, kept") << "file" << false << true << false;
    // Nothing to replace: the export says why it cannot write there.
    QTest::newRow("a folder") << "folder" << false << false << true;
}

void DailySheetExportTest::existingFileIsReplacedOnlyAfterAQuestion()
{
    QFETCH(QString, existing);
    QFETCH(bool, replace);
    QFETCH(bool, asked);
    QFETCH(bool, accepted);

    if (existing == "file")
        writeFile(path("march.xlsx"), "earlier");
    if (existing == "folder")
        QVERIFY(QDir(m_dir->path()).mkdir("march.xlsx"));
    DailySheetDialog dialog(question());
    QStringList questions;
    dialog.setReplaceQuestion([&](QWidget *, const QString &name) {
        questions << name;
        return replace;
    });
    // Shown first, so that isVisible() afterwards tells a dialog left open from a closed one.
    // result() could not: it is Rejected both before a dialog has finished and after a cancel.
    dialog.show();
    child<QLineEdit>(&dialog, "outputPath")->setText("march.xlsx");
    child<QSpinBox>(&dialog, "repeatMinutes")->setValue(7);
    QTest::mouseClick(okOf(dialog), Qt::LeftButton);
    // The box holds a bare name, yet the question gets the full path of the file that would be
    // overwritten.
    QCOMPARE(questions, asked ? QStringList{path("march.xlsx")} : QStringList());
    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(dialog.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // Declined: the dialog stays as the user left it, for another name.
    QCOMPARE(child<QLineEdit>(&dialog, "outputPath")->text(), "march.xlsx");
    QCOMPARE(child<QSpinBox>(&dialog, "repeatMinutes")->value(), 7);
}

void DailySheetExportTest::keptFieldsComeBack_data()
{
    QTest::addColumn<quorvel::DailySheetExport>("kept");

    // Both days lie outside the March span of question(), so they can come back from the kept
    // fields but not from the record days.
    QTest::newRow("every field") << quorvel::DailySheetExport{
        "/srv/march.csv", "/srv/staff.csv", {QDate(2025, 12, 30), QDate(2026, 1, 2)}, 15};
    QTest::newRow("no staff list, open days")
        << quorvel::DailySheetExport{"/srv/out/march.xlsx", QString(), {}, 0};
    QTest::newRow("only a start") << quorvel::DailySheetExport{
        "/srv/march.xlsx", QString(), {QDate(2026, 3, 5), {}}, 2};
}

void DailySheetExportTest::keptFieldsComeBack()
{
    QFETCH(quorvel::DailySheetExport, kept);

    DailySheetQuestion again = question();
    again.kept = kept;
    DailySheetDialog dialog(again);
    // The request is compared whole, so a day that was left open must come back open even though
    // its date field shows a day.
    QCOMPARE(dialog.request(), kept);
    QVERIFY(okOf(dialog)->isEnabled());
    // Days left open still start where the records do.
    if (!kept.range.to)
        QCOMPARE(child<QDateEdit>(&dialog, "toDate")->date(), QDate(2026, 3, 31));
}

void DailySheetExportTest::everyControlIsSpoken_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("spoken");

    const auto row = [](const char *name, QAccessible::Role role, const char *spoken) {
        QTest::newRow(name) << QString::fromLatin1(name) << int(role) << QString::fromUtf8(spoken);
    };
    row("staffPath", QAccessible::EditableText, "员工名单");
    row("chooseStaff", QAccessible::Button, "选择员工名单");
    row("fromSet", QAccessible::CheckBox, "起始日期：");
    row("fromDate", QAccessible::SpinBox, "起始日期");
    row("toDate", QAccessible::SpinBox, "截止日期");
    row("repeatMinutes", QAccessible::SpinBox, "重复打卡间隔（分钟）");
    row("outputPath", QAccessible::EditableText, "保存到");
    row("chooseOutput", QAccessible::Button, "保存考勤表");
}

void DailySheetExportTest::everyControlIsSpoken()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, spoken);

    DailySheetDialog dialog(question());
    dialog.show();
    QCOMPARE(unnamedControls(&dialog), QStringList());
    verifyAccessibleName(&dialog, name, QAccessible::Role(role), spoken);
}

void DailySheetExportTest::shiftF10OpensABoxMenu()
{
    DailySheetDialog dialog(question());
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *output = child<QLineEdit>(&dialog, "outputPath");
    output->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), output);
    const OpenedMenu menu =
        menuOpenedBy([output] { QTest::keyClick(output, Qt::Key_F10, Qt::ShiftModifier); });
    QVERIFY(!menu.actions.isEmpty()); // the box's own: undo, cut, copy, paste…
}

void DailySheetExportTest::exportAfterARun()
{
    // A piece reads as six digits of staff number, then year, month, day, hour and minute in
    // pairs: 0012342603021731 is 001234 on 2026-03-02 at 17:31. The list has the number as 1234
    // and still matches, so leading zeros do not count.
    writeFile(path("staff.csv"), "id,name\n1234,张三\n");
    // The latest record first and the earliest last, a date the calendar lacks between them.
    run(dumpOf({"0012342604010800", "0012342603021731", "0000092603030700", "0012342602310800",
                "0012342603020800"}));
    QVERIFY(m_window->exportDailySheetAction().isEnabled());

    m_answers << quorvel::DailySheetExport{
        path("daily.csv"), path("staff.csv"), {QDate(2026, 3, 1), QDate(2026, 3, 31)}, 2};
    m_window->exportDailySheetAction().trigger();
    // The span offered runs from the earliest to the latest real day, 2 March to 1 April, whatever
    // the order in the file; 31 February takes no part.
    QCOMPARE(m_asked, (QList<DailySheetQuestion>{
                          {QDate(2026, 3, 2), QDate(2026, 4, 1), m_dir->path(), std::nullopt}}));
    // 1 April falls outside the answered range and 31 February is left out, so three punches
    // remain. 001234 came at 08:00 and 17:31, which makes 9:31 and a count of 2. 000009 has one
    // punch and is not on the list, so its last column carries both remarks.
    QCOMPARE(contentsOf(path("daily.csv")),
             QByteArray("\xEF\xBB\xBF"
                        "日期,工号,姓名,首次,末次,时长,次数,打卡时间,标记\r\n"
                        "2026-03-02,001234,张三,08:00,17:31,9:31,2,08:00 17:31,\r\n"
                        "2026-03-03,000009,,07:00,07:00,0:00,1,07:00,单次 未知工号\r\n"));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].contains("2 行") && m_messages[0].contains("1 条记录的日期不存在"),
             qPrintable(m_messages[0]));
    // The window's own outputs are as they were.
    QCOMPARE(child<QListView>(m_window.get(), "List1")->model()->rowCount(), 5);

    // Cancelled: nothing is written, nothing is said.
    QFile::remove(path("daily.csv"));
    // The one answer has been used up, so this trigger meets an empty list.
    m_window->exportDailySheetAction().trigger();
    QVERIFY(!QFile::exists(path("daily.csv")));
    QCOMPARE(m_messages.size(), 1);
}

// The first row's oddity lies in what a workbook can hold, the second's in the staff list itself.
// C2 is the name column in the line under the headings.
void DailySheetExportTest::exportTellsWhatIsOdd_data()
{
    QTest::addColumn<QByteArray>("staff");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("warning");

    // UTF-8 by its mark: U+FFFE is a character of the text, not bytes of another encoding.
    QTest::newRow("a name a workbook cannot hold")
        << QByteArray("\xEF\xBB\xBFid,name\n1234,\xE7\x8E\x8B\xEF\xBF\xBE\n") << "daily.xlsx"
        << "1 个单元格（C2）中有工作簿容纳不了的字符，已换成 U+FFFD";
    QTest::newRow("a person without a name") << QByteArray("id,name\n1234,\n") << "daily.csv"
                                             << "第 2 行：工号 1234 没有姓名";
}

// What is odd in the staff list or in the sheet written is told with the rows.
void DailySheetExportTest::exportTellsWhatIsOdd()
{
    QFETCH(QByteArray, staff);
    QFETCH(QString, output);
    QFETCH(QString, warning);
    writeFile(path("staff.csv"), staff);
    run(dumpOf({"0012342603020800"}));
    m_answers << quorvel::DailySheetExport{path(output), path("staff.csv"), {}, 2};
    m_window->exportDailySheetAction().trigger();
    QVERIFY(QFile::exists(path(output)));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].contains("1 行") && m_messages[0].contains(warning),
             qPrintable(m_messages[0]));
}

// A refused export leaves the earlier file and brings the dialog back as the user left it.
void DailySheetExportTest::failedExportAsksAgainWithTheFields()
{
    writeFile(path("twice.csv"), "id,name\n1,A\n001,B\n");
    writeFile(path("daily.xlsx"), "earlier");
    run(dumpOf({"0000012603020800"}));
    const quorvel::DailySheetExport refused{
        path("daily.xlsx"), path("twice.csv"), {QDate(2026, 3, 2), {}}, 9};
    // One answer is queued: it is refused, the window asks again, and the empty list then cancels.
    // Hence two questions but one message.
    m_answers << refused;
    m_window->exportDailySheetAction().trigger();
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].startsWith("无法导出考勤表：") &&
                 m_messages[0].contains("第 3 行：工号 001 在第 2 行已经有了"),
             qPrintable(m_messages[0]));
    QCOMPARE(contentsOf(path("daily.xlsx")), QByteArray("earlier"));
    QCOMPARE(m_asked.size(), 2);
    QCOMPARE(m_asked[1].kept, std::optional(refused));
    QCOMPARE(m_asked[1].recordFolder, m_asked[0].recordFolder);
}

// The window's own dialog, filled in as a user does: a bare name lands beside the record file,
// and the message names the whole path.
void DailySheetExportTest::typedNameIsWrittenBesideTheRecordFile()
{
    Form1Window window; // with its own dialog
    // records lies one level below dump.hex, so a sheet found there was placed beside the record
    // file and not beside the dump. The folder has to exist by the time of the run, or the records
    // would be written next to the dump.
    window.setProgramFolder(path("records"));
    QVERIFY(QDir(m_dir->path()).mkdir("records"));
    window.setMessageBoxShower(
        [this](QMessageBox::Icon, const QString &text) { m_messages << text; });
    writeFile(path("dump.hex"), dumpOf({"0012342603020800"}));
    window.setSourceFileDialog([this] { return path("dump.hex"); });
    QTest::mouseClick(child<QPushButton>(&window, "Command1"), Qt::LeftButton);
    auto *start = child<QPushButton>(&window, "cmd_Quorvel");
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), kRunTimeoutMs);

    bool filled = false;
    QTimer fill;
    fill.setInterval(10);
    // trigger() below does not return while the dialog is open, so the typing has to come from a
    // timer that fires inside the dialog's own event loop.
    connect(&fill, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<DailySheetDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before typing, so that it cannot fire again while the keys are being handled.
        fill.stop();
        auto *output = child<QLineEdit>(dialog, "outputPath");
        QTest::keyClicks(output, "daily.csv");
        QTest::keyClick(output, Qt::Key_Return);
        filled = true;
    });
    fill.start();
    window.exportDailySheetAction().trigger();
    QVERIFY(filled);
    const QString written = path("records/daily.csv");
    QVERIFY(QFile::exists(written));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].endsWith(u'\n' + QDir::toNativeSeparators(written)),
             qPrintable(m_messages[0]));
}

void DailySheetExportTest::notOfferedWithoutRecords()
{
    QVERIFY(m_window->listMenu().actions().contains(&m_window->exportDailySheetAction()));
    QCOMPARE(m_window->exportDailySheetAction().text(), "导出考勤表…");
    QVERIFY(!m_window->exportDailySheetAction().isEnabled());
    // Option1 gives the lines of the dump and no punch records, so there is nothing to make a
    // sheet of. The runs after it show that the action is judged anew: a good record enables it,
    // month 13 greys it again.
    run(dumpOf({"0012342603020800"}), "Option1");
    QVERIFY(!m_window->exportDailySheetAction().isEnabled());
    run(dumpOf({"0012342603020800"}));
    QVERIFY(m_window->exportDailySheetAction().isEnabled());
    run(dumpOf({"0012342613020800"})); // its only record is bad
    QVERIFY(!m_window->exportDailySheetAction().isEnabled());
}

void DailySheetExportTest::rightClickShowsTheMenu()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *list = child<QListView>(m_window.get(), "List1");
    QCOMPARE(list->contextMenuPolicy(), Qt::CustomContextMenu);
    // Emitting the signal is enough, because the policy checked above makes the view emit it on a
    // right click. The emit has to return for the test to go on, so the menu must open without
    // waiting to be closed.
    emit list->customContextMenuRequested(QPoint(10, 10));
    QTRY_VERIFY(m_window->listMenu().isVisible());
    m_window->listMenu().hide();
}

void DailySheetExportTest::keyboardOpensTheMenuAtTheCurrentRecord_data()
{
    QTest::addColumn<bool>("shiftF10"); // otherwise the Menu key, as the platform hands it on

    QTest::newRow("Shift+F10") << true;
    QTest::newRow("Menu key") << false;
}

void DailySheetExportTest::keyboardOpensTheMenuAtTheCurrentRecord()
{
    QFETCH(bool, shiftF10);

    run(dumpOf({"0012342603020800", "0012342603021731", "0012342603030700"}));
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto *list = child<QListView>(m_window.get(), "List1");
    list->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    // The second of three rows, so a menu placed at the first row would be noticed.
    const QModelIndex current = list->model()->index(1, 0);
    list->setCurrentIndex(current);
    const OpenedMenu menu = menuOpenedBy([&] {
        if (shiftF10) {
            QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        } else {
            // Sent to the QWindow, the level at which the platform delivers the Menu key. The
            // event carries the mouse position, while the menu is expected at the current record.
            QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
            QCoreApplication::sendEvent(m_window->windowHandle(), &key);
        }
    });
    QCOMPARE(menu.actions, QStringList{"导出考勤表…"});
    // visualRect() is in viewport coordinates, so the point is mapped through viewport(); the
    // list's own frame would shift it.
    QCOMPARE(menu.at, list->viewport()->mapToGlobal(list->visualRect(current).center()));
}

QTEST_MAIN(DailySheetExportTest)
#include "tst_dailysheetexport.moc"
