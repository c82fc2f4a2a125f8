#include "dailysheetdialog.h"
#include "form1window.h"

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

#include <memory>

namespace {

constexpr int kRunTimeoutMs = 20000;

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
    for (const QByteArray &piece : pieces + QByteArrayList{QByteArray()}) {
        const QByteArray data = QByteArray::fromHex("AA" + piece);
        QByteArray line = char(data.size()) + QByteArray(3, '\0') + data;
        quint8 sum = 0;
        for (const char byte : line)
            sum += quint8(byte);
        line += char(quint8(-sum));
        dump += ':' + line.toHex().toUpper() + "\r\n";
    }
    return dump + ":00000001FF\r\n";
}

template<typename T> T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

} // namespace

class DailySheetExportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void dialogAsksForAFileItCanWrite();
    void dialogFillsItsPaths();
    void exportAfterARun();
    void notOfferedWithoutRecords();
    void refusedStaffListKeepsTheEarlierFile();
    void rightClickShowsTheMenu();

private:
    void run(const QByteArray &dump, const char *option = "Option4");
    QString path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Form1Window> m_window;
    QList<QString> m_messages;
    QList<std::pair<QDate, QDate>> m_asked;
    std::optional<quorvel::DailySheetExport> m_answer;
};

void DailySheetExportTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_window = std::make_unique<Form1Window>();
    m_window->setProgramFolder(m_dir->path());
    m_messages.clear();
    m_asked.clear();
    m_answer.reset();
    m_window->setMessageBoxShower(
        [this](QMessageBox::Icon, const QString &text) { m_messages << text; });
    m_window->setDailySheetAsker([this](QDate first, QDate last) {
        m_asked << std::pair{first, last};
        return m_answer;
    });
}

void DailySheetExportTest::run(const QByteArray &dump, const char *option)
{
    QFile file(path("dump.hex"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(dump);
    file.close();
    const QString source = path("dump.hex");
    m_window->setSourceFileDialog([source] { return source; });
    QTest::mouseClick(child<QPushButton>(m_window.get(), "Command1"), Qt::LeftButton);
    QTest::mouseClick(child<QRadioButton>(m_window.get(), option), Qt::LeftButton);
    auto *start = child<QPushButton>(m_window.get(), "cmd_Quorvel");
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), kRunTimeoutMs);
}

void DailySheetExportTest::dialogAsksForAFileItCanWrite()
{
    DailySheetDialog dialog(QDate(2026, 3, 1), QDate(2026, 3, 31));
    QPushButton *ok = child<QDialogButtonBox>(&dialog, "buttons")->button(QDialogButtonBox::Ok);
    auto *output = child<QLineEdit>(&dialog, "outputPath");
    QVERIFY(!ok->isEnabled());
    QCOMPARE(child<QSpinBox>(&dialog, "repeatMinutes")->value(), 2);
    QVERIFY(!child<QDateEdit>(&dialog, "fromDate")->isEnabled());

    output->setText("march.ods");
    QVERIFY(!ok->isEnabled());
    output->setText("march.XLSX");
    QVERIFY(ok->isEnabled());
    output->setText("march.csv");
    QVERIFY(ok->isEnabled());

    // Days out of order are no period.
    child<QCheckBox>(&dialog, "fromSet")->setChecked(true);
    child<QCheckBox>(&dialog, "toSet")->setChecked(true);
    child<QDateEdit>(&dialog, "toDate")->setDate(QDate(2026, 2, 28));
    QVERIFY(!ok->isEnabled());
    child<QDateEdit>(&dialog, "toDate")->setDate(QDate(2026, 3, 1));
    QVERIFY(ok->isEnabled());

    child<QSpinBox>(&dialog, "repeatMinutes")->setValue(5);
    child<QLineEdit>(&dialog, "staffPath")->setText(" staff.csv ");
    const quorvel::DailySheetExport request = dialog.request();
    QCOMPARE(request.outputPath, "march.csv");
    QCOMPARE(request.staffPath, "staff.csv");
    QCOMPARE(request.range.from, std::optional(QDate(2026, 3, 1)));
    QCOMPARE(request.range.to, std::optional(QDate(2026, 3, 1)));
    QCOMPARE(request.repeatMinutes, 5);

    child<QCheckBox>(&dialog, "fromSet")->setChecked(false);
    QVERIFY(!dialog.request().range.from);
}

void DailySheetExportTest::dialogFillsItsPaths()
{
    DailySheetDialog dialog{QDate(), QDate()};
    QStringList captions;
    dialog.setOpenChooser([&](QWidget *, const QString &caption, const QString &) {
        captions << caption;
        return QStringLiteral("/data/staff.csv");
    });
    dialog.setSaveChooser([&](QWidget *, const QString &caption, const QString &filter) {
        captions << caption;
        return filter.contains("*.xlsx") ? QStringLiteral("/data/march.xlsx") : QString();
    });
    QTest::mouseClick(child<QToolButton>(&dialog, "chooseStaff"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(&dialog, "chooseOutput"), Qt::LeftButton);
    QCOMPARE(captions, (QStringList{"选择员工名单", "保存考勤表"}));
    QCOMPARE(dialog.request().staffPath, "/data/staff.csv");
    QCOMPARE(dialog.request().outputPath, "/data/march.xlsx");
    // A cancelled choice leaves the path as it was.
    dialog.setSaveChooser([](QWidget *, const QString &, const QString &) { return QString(); });
    QTest::mouseClick(child<QToolButton>(&dialog, "chooseOutput"), Qt::LeftButton);
    QCOMPARE(dialog.request().outputPath, "/data/march.xlsx");
}

void DailySheetExportTest::exportAfterARun()
{
    QFile staff(path("staff.csv"));
    QVERIFY(staff.open(QIODevice::WriteOnly));
    staff.write("id,name\n1234,张三\n");
    staff.close();
    run(dumpOf({"0012342603020800", "0012342603021731", "0000092603030700", "0012342602310800",
                "0012342604010800"}));
    QVERIFY(m_window->exportDailySheetAction().isEnabled());

    m_answer = quorvel::DailySheetExport{
        path("daily.csv"), path("staff.csv"), {QDate(2026, 3, 1), QDate(2026, 3, 31)}, 2};
    m_window->exportDailySheetAction().trigger();
    QCOMPARE(m_asked, (QList<std::pair<QDate, QDate>>{{QDate(2026, 3, 2), QDate(2026, 4, 1)}}));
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
    m_answer.reset();
    QFile::remove(path("daily.csv"));
    m_window->exportDailySheetAction().trigger();
    QVERIFY(!QFile::exists(path("daily.csv")));
    QCOMPARE(m_messages.size(), 1);
}

void DailySheetExportTest::notOfferedWithoutRecords()
{
    QVERIFY(m_window->listMenu().actions().contains(&m_window->exportDailySheetAction()));
    QCOMPARE(m_window->exportDailySheetAction().text(), "导出考勤表…");
    QVERIFY(!m_window->exportDailySheetAction().isEnabled());
    run(dumpOf({"0012342603020800"}), "Option1");
    QVERIFY(!m_window->exportDailySheetAction().isEnabled());
    run(dumpOf({"0012342603020800"}));
    QVERIFY(m_window->exportDailySheetAction().isEnabled());
    run(dumpOf({"0012342613020800"})); // its only record is bad
    QVERIFY(!m_window->exportDailySheetAction().isEnabled());
}

void DailySheetExportTest::refusedStaffListKeepsTheEarlierFile()
{
    QFile file(path("twice.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("id,name\n1,A\n001,B\n");
    file.close();
    QFile earlier(path("daily.xlsx"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    run(dumpOf({"0000012603020800"}));
    m_answer = quorvel::DailySheetExport{path("daily.xlsx"), path("twice.csv"), {}, 2};
    m_window->exportDailySheetAction().trigger();
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].startsWith("无法导出考勤表：") &&
                 m_messages[0].contains("第 3 行：工号 001 在第 2 行已经有了"),
             qPrintable(m_messages[0]));
    QCOMPARE(contentsOf(path("daily.xlsx")), QByteArray("earlier"));
}

void DailySheetExportTest::rightClickShowsTheMenu()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *list = child<QListView>(m_window.get(), "List1");
    QCOMPARE(list->contextMenuPolicy(), Qt::CustomContextMenu);
    emit list->customContextMenuRequested(QPoint(10, 10));
    QTRY_VERIFY(m_window->listMenu().isVisible());
    m_window->listMenu().hide();
}

QTEST_MAIN(DailySheetExportTest)
#include "tst_dailysheetexport.moc"
