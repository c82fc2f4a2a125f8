/*
 * Tests the main window from choosing a dump to the files, lists, counts and messages that a run
 * leaves. Real buttons are clicked, while callbacks replace the file dialog, the message box and
 * the system folder check. Each data row gets a new window over an empty temporary program folder.
 * A test chooses a dump and a data kind, clicks start, waits for the button to be enabled again
 * and compares the outcome with fixture files. A large dump serves the tests that act during a
 * run, and the last group quits from inside an event loop.
 */
#include "countlabel.h"
#include "form1window.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QThreadPool>
#include <QTimer>

#include <memory>

namespace {

// The build passes the folder in as a macro. Its files are input for many tests, so a test whose
// result lands beside the source copies the dump elsewhere first.
const QString kFixtures = QStringLiteral(WINDOW_FIXTURES);
const QString kTargetPrefix = QStringLiteral("目标文件：");
constexpr int kRunTimeoutMs = 20000;
// Enough lines that a run is still going when the test acts right after the click.
constexpr int kLargeDumpLines = 400000;
// A single record, so a file replaced by a run on the large dump would not compare equal.
const QByteArray kEarlierRecords = "120012340608311200AA\r\n";

// close() leaves the window object alive but hidden, while destroying it runs its destructor; a
// run has to be stopped on both ways out.
enum class Ending { CloseBox, WindowDestroyed };

QString fixture(const QString &name)
{
    return kFixtures + QLatin1Char('/') + name;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot read>");
}

// Reads the display text of column 0 through the model, so the view need not be shown or scrolled.
QStringList rowsOf(const QAbstractItemModel *model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows;
}

struct Message
{
    QMessageBox::Icon icon;
    QString text;
};

} // namespace

class Form1WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowFrame();
    void controls_data();
    void controls();
    void fontsAndColours_data();
    void fontsAndColours();
    void initialState();
    void optionsAreExclusive_data();
    void optionsAreExclusive();

    void chooseSourceFile_data();
    void chooseSourceFile();
    void defaultDialogRemembersLastChoice();

    void runWithoutSource();
    void noSourceMessageBox();
    void wholeRun_data();
    void wholeRun();
    void badRecordsAccumulateOverRuns();
    void badRecordsSayWhy();
    void countsFitTheirLabels_data();
    void countsFitTheirLabels();
    void badLineKeepsEarlierResult();
    void dumpWithoutRecordsKeepsEarlierResult_data();
    void dumpWithoutRecordsKeepsEarlierResult();
    void longTargetPathFits();
    void outputFallsBackToSourceFolder_data();
    void outputFallsBackToSourceFolder();
    void systemFolderDumpGoesToDocuments_data();
    void systemFolderDumpGoesToDocuments();
    void noWritableFolder_data();
    void noWritableFolder();
    void damagedDumpWarnsAfterTheRun();
    void runLeavesTheWindowResponsive();
    void endingDuringRunLeavesNothing_data();
    void endingDuringRunLeavesNothing();

    void quit_data();
    void quit();
    void closeBoxQuits();

private:
    // The type can be left out where a test needs no more than a plain widget. An unknown name or
    // a wrong type ends the program, so callers use the result unchecked.
    template<typename T = QWidget> T *control(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void choose(const QString &path);
    // 18 is the number the form itself starts with, so tests that do not care about the machine
    // leave it unchanged.
    void selectKind(const char *option, const QString &machine = QStringLiteral("18"));
    // Clicks the start button and waits until the run it started, if any, has ended.
    void runExtraction()
    {
        // With no source chosen the click starts nothing and the button stays enabled, so the wait
        // below ends at once. During a run the button is greyed.
        auto *start = control<QPushButton>("cmd_Quorvel");
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), kRunTimeoutMs);
    }
    QString writeLargeDump();
    QString label(const char *name) const { return control<QLabel>(name)->text(); }
    // Lists the files that are not hidden, sorted by name. Dumps that a test writes into the
    // program folder turn up here too, so such a test has to reckon with them beside the result.
    QStringList outputFiles() const { return QDir(programFolder->path()).entryList(QDir::Files); }
    bool quitsOnEventLoop(const std::function<void()> &action);

    std::unique_ptr<QTemporaryDir> programFolder;
    std::unique_ptr<Form1Window> window;
    QList<Message> messages;
};

void Form1WindowTest::init()
{
    programFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(programFolder->isValid());
    window = std::make_unique<Form1Window>();
    window->setProgramFolder(programFolder->path());
    // An empty path means that the user cancelled. It stays in place until choose() sets another
    // answer.
    window->setSourceFileDialog([] { return QString(); });
    // Whether a folder belongs to the system is decided here, not by this machine's packages.
    window->setSystemFolderTest([](const QString &) { return false; });
    messages.clear();
    window->setMessageBoxShower([this](QMessageBox::Icon icon, const QString &text) {
        messages.append({icon, text});
    });
}

void Form1WindowTest::cleanup()
{
    // The window goes first: its destructor stops a run that is still writing, and the folder is
    // then removed with nothing working in it. If the test has already destroyed the window, this
    // reset does nothing.
    window.reset();
    programFolder.reset();
}

void Form1WindowTest::choose(const QString &path)
{
    // The path is copied into the callback, which the window keeps. A later call replaces the
    // callback, so the latest answer holds.
    window->setSourceFileDialog([path] { return path; });
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
}

void Form1WindowTest::selectKind(const char *option, const QString &machine)
{
    QTest::mouseClick(control<QRadioButton>(option), Qt::LeftButton);
    control<QLineEdit>("txt_Mach")->setText(machine);
}

void Form1WindowTest::windowFrame()
{
    QCOMPARE(window->objectName(), QStringLiteral("Form1"));
    QCOMPARE(window->windowTitle(), QStringLiteral("读取Hex文件并保存其中的数据_2006-08-30"));
    QCOMPARE(window->size(), QSize(726, 410));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    QCOMPARE(window->windowType(), Qt::Dialog);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->testAttribute(Qt::WA_QuitOnClose));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Halving odd sizes in whole pixels can put the centre slightly off, so a deviation of one
    // pixel in total is allowed.
    QVERIFY((window->frameGeometry().center() - screenCentre).manhattanLength() <= 1);
}

void Form1WindowTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");

    // Places and sizes are the form's twips at 15 twips a pixel.
    const auto row = [](const char *name, const char *container, const QString &caption,
                        QRect place) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(container)
                            << caption << place;
    };
    // Positions are relative to the container named in the row, not to the window. Frame3 at 9,
    // 198 inside Frame1, itself at 8, 8, therefore stands at 17, 206 in the window. The width of
    // 345 here is 5175 twips.
    row("Frame1", "Form1", "数据来源", {8, 8, 345, 376});
    row("Label3", "Frame1", "选择要读取的文件：", {18, 42, 133, 31});
    row("Txt_SourceFile", "Frame1", "", {9, 84, 292, 28});
    row("Command1", "Frame1", "…", {300, 84, 31, 28});
    row("Frame3", "Frame1", "目的文件的数据类别", {9, 198, 327, 110});
    row("Option1", "Frame3", "标准数据", {15, 36, 73, 13});
    row("Option4", "Frame3", "K340文本文件", {15, 66, 95, 17});
    row("Option5", "Frame3", "K560文本文件", {111, 66, 100, 17});
    row("Label4", "Frame3", "机号：", {219, 67, 43, 15});
    row("txt_Mach", "Frame3", "18", {265, 63, 41, 19});
    row("cmd_Quorvel", "Frame1", "读取Hex", {87, 345, 69, 25});
    row("Frame2", "Form1", "", {360, 12, 361, 346});
    row("Label2", "Frame2", "总数：", {8, 24, 65, 17});
    row("Label_total", "Frame2", "0", {56, 16, 73, 17});
    row("Label", "Frame2", "错误数：", {136, 24, 65, 17});
    row("Label_errcount", "Frame2", "0", {192, 16, 65, 25});
    row("Label1", "Frame2", "行号        数据", {16, 40, 129, 17});
    row("List1", "Frame2", "", {9, 57, 347, 184});
    row("Label5", "Frame2", "错误数据：", {18, 249, 67, 16});
    row("List2", "Frame2", "", {12, 270, 340, 64});
    // The ampersand makes Q the access key, which quit() uses as Alt+Q.
    row("Command2", "Form1", "退出(&Q)", {534, 360, 73, 25});
    row("Lbl_State", "Form1", "目标文件：", {15, 387, 628, 22});
}

void Form1WindowTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QString, caption);
    QFETCH(QRect, place);

    const QWidget *widget = control(name.toLatin1().constData());
    QCOMPARE(widget->parentWidget()->objectName(), container);
    QCOMPARE(widget->geometry(), place);
    // Asks whether the control would show if the window did, since the window is not shown in this
    // test.
    QVERIFY(widget->isVisibleTo(window.get()));
    // Labels, buttons and line edits offer their caption through the text property, while a group
    // box has it as its title. A list has neither, so its rows in the table leave the caption
    // empty and are not compared.
    if (const auto *frame = qobject_cast<const QGroupBox *>(widget))
        QCOMPARE(frame->title(), caption);
    else if (!qobject_cast<const QListView *>(widget))
        QCOMPARE(widget->property("text").toString(), caption);
}

void Form1WindowTest::fontsAndColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("colourRole");
    QTest::addColumn<QColor>("colour");

    const int text = QPalette::WindowText;
    QTest::newRow("Label_total") << "Label_total" << 14.25 << true << text << QColor(Qt::red);
    QTest::newRow("Label_errcount") << "Label_errcount" << 14.25 << true << text << QColor(Qt::red);
    QTest::newRow("Label1") << "Label1" << 9.0 << false << text << QColor(Qt::blue);
    QTest::newRow("Lbl_State") << "Lbl_State" << 9.0 << false << text << QColor(Qt::blue);
    QTest::newRow("Txt_SourceFile")
        << "Txt_SourceFile" << 9.0 << false << int(QPalette::Base) << QColor(255, 255, 192);
}

void Form1WindowTest::fontsAndColours()
{
    QFETCH(QString, name);
    QFETCH(qreal, pointSize);
    QFETCH(bool, bold);
    QFETCH(int, colourRole);
    QFETCH(QColor, colour);

    const QWidget *widget = control(name.toLatin1().constData());
    // family() gives the name that was asked for and not the font that was found, so this holds on
    // a machine without that font.
    QCOMPARE(widget->font().family(), QStringLiteral("宋体"));
    QCOMPARE(widget->font().pointSizeF(), pointSize);
    QCOMPARE(widget->font().bold(), bold);
    // The colour group is named, so the result does not depend on whether the window is active.
    // Labels are checked for their text colour, the path box for its background.
    QCOMPARE(widget->palette().color(QPalette::Active, QPalette::ColorRole(colourRole)), colour);
}

void Form1WindowTest::initialState()
{
    QVERIFY(control<QLineEdit>("Txt_SourceFile")->isReadOnly());
    QVERIFY(!control<QRadioButton>("Option1")->isChecked());
    QVERIFY(control<QRadioButton>("Option4")->isChecked());
    QVERIFY(!control<QRadioButton>("Option5")->isChecked());
    const auto *list1 = control<QListView>("List1");
    // With uniform sizes the view measures one row for all of them, which matters with lists as
    // long as the 400000 rows of the large dump.
    QVERIFY(list1->uniformItemSizes());
    QCOMPARE(list1->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(list1->model()->rowCount(), 0);
    QCOMPARE(control<QListView>("List2")->model()->rowCount(), 0);
    // Showing lays the labels out, and the target line is refitted then: it keeps its caption.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(label("Lbl_State"), QStringLiteral("目标文件："));
}

void Form1WindowTest::optionsAreExclusive_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::newRow("standard data") << "Option1";
    QTest::newRow("K560") << "Option5";
    QTest::newRow("K340 again") << "Option4";
}

void Form1WindowTest::optionsAreExclusive()
{
    QFETCH(QString, clicked);
    const QStringList options = {"Option1", "Option4", "Option5"};
    // From every starting choice, a click leaves only the clicked option selected.
    for (const QString &start : options) {
        QTest::mouseClick(control<QRadioButton>(start.toLatin1().constData()), Qt::LeftButton);
        // When start and clicked are the same, this is a second click on a selected button, which
        // must not clear it.
        QTest::mouseClick(control<QRadioButton>(clicked.toLatin1().constData()), Qt::LeftButton);
        for (const QString &option : options)
            QCOMPARE(control<QRadioButton>(option.toLatin1().constData())->isChecked(),
                     option == clicked);
    }
}

void Form1WindowTest::chooseSourceFile_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("expected");

    const QString k340 = fixture("records-k340.hex");
    const QString k560 = fixture("records-k560.hex");
    const QString missing = fixture("missing.hex");
    QTest::newRow("existing file") << QStringList{k340} << k340;
    QTest::newRow("cancel before any choice") << QStringList{QString()} << QString();
    // A path that is no existing file is turned down without touching the box: it stays empty here
    // and keeps the earlier path in the row that chooses twice.
    QTest::newRow("missing file") << QStringList{missing} << QString();
    QTest::newRow("a folder") << QStringList{kFixtures} << QString();
    QTest::newRow("cancel after a choice") << QStringList{k340, QString()} << k340;
    QTest::newRow("missing file after a choice") << QStringList{k340, missing} << k340;
    QTest::newRow("second choice") << QStringList{k340, k560} << k560;
}

void Form1WindowTest::chooseSourceFile()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, expected);

    for (const QString &answer : answers)
        choose(answer);
    QCOMPARE(control<QLineEdit>("Txt_SourceFile")->text(), expected);
}

void Form1WindowTest::defaultDialogRemembersLastChoice()
{
    QStringList replies = {fixture("records-k340.hex"), QString()};
    QStringList startNames;
    const SourceFileDialog dialog =
        hexFileDialog(window.get(), [&](QWidget *parent, const QString &title,
                                        const QString &startName, const QString &filter) {
            // The comparisons sit in a lambda of their own, called on the spot. QCOMPARE returns
            // without a value when it fails, which would not compile directly in a function that
            // returns a QString.
            [&] {
                QCOMPARE(parent, window.get());
                QCOMPARE(title, QStringLiteral("选择十六进制文件"));
                QCOMPARE(filter, QStringLiteral("Hex(*.hex) (*.hex)"));
            }();
            startNames << startName;
            return replies.takeFirst();
        });
    QCOMPARE(dialog(), fixture("records-k340.hex"));
    // The second reply is empty, a cancel, and the function still gives the earlier path. The
    // start names show that the first call opens without one and the second at the last choice.
    QCOMPARE(dialog(), fixture("records-k340.hex"));
    QCOMPARE(startNames, QStringList({QString(), fixture("records-k340.hex")}));
}

void Form1WindowTest::runWithoutSource()
{
    // No file was chosen, so the click ends in a message: counts, list, target line and folder
    // stay as they were at the start.
    runExtraction();

    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QStringLiteral("请先选择源hex文件"));
    QCOMPARE(label("Label_total"), QStringLiteral("0"));
    QCOMPARE(label("Label_errcount"), QStringLiteral("0"));
    QCOMPARE(label("Lbl_State"), QStringLiteral("目标文件："));
    QCOMPARE(control<QListView>("List1")->model()->rowCount(), 0);
    QCOMPARE(outputFiles(), QStringList());
}

void Form1WindowTest::noSourceMessageBox()
{
    // The real message box of a window left with its own: OK only, the program's title as its
    // caption. A timer closes it as soon as it is up, so the test never waits for a person.
    Form1Window plain;
    plain.setProgramFolder(programFolder->path());
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QTimer closer;
    // The click below does not return while the box is open, so the box is read and accepted from
    // its own event loop. A tick that finds no box yet does nothing and the next one looks again.
    connect(&closer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        box->accept();
    });
    closer.start(10);
    // The button is taken from form(), because control() would search the window that init() made
    // and not this one.
    QTest::mouseClick(plain.form().cmd_Quorvel, Qt::LeftButton);
    closer.stop();

    QCOMPARE(title, QStringLiteral("Quorvel"));
    QCOMPARE(text, QStringLiteral("请先选择源hex文件"));
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void Form1WindowTest::wholeRun_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expectedFile");
    QTest::addColumn<QString>("targetPattern");
    QTest::addColumn<QStringList>("list1");
    QTest::addColumn<QStringList>("list2");
    QTest::addColumn<QString>("total");

    // The result's name is known just as a pattern of six digits. The rows are the lines of the
    // dump with their AA bytes left in, the empty eighth included, so the total is a line count
    // here.
    QTest::newRow("standard data") << "Option1"
                                   << "18"
                                   << "records-k340.hex"
                                   << "records-k340-standard.txt"
                                   << R"(^\d{6}\.txt$)"
                                   << QStringList{"00001  AA0012340608311200AA001235060831",
                                                  "00002  1201AA0012360613311202AA00123706",
                                                  "00003  08311203AA123456AA00123806083112",
                                                  "00004  05AA",
                                                  "00005  0012390608311206aa",
                                                  "00006  AA0012400608311207",
                                                  "00007  AA0012410608311208AA",
                                                  "00008  "}
                                   << QStringList() << "8";
    QTest::newRow("K340") << "Option4"
                          << "18"
                          << "records-k340.hex"
                          << "records-k340-End.txt"
                          << "^K340Hex_End\\.txt$" << QStringList{"00001  120012340608311200AA",
                                                                  "00002  120012350608311201AA",
                                                                  "00003  120012370608311203AA",
                                                                  "00004  120012380608311205AA",
                                                                  "00005  120012390608311206AA",
                                                                  "00006  120012400608311207AA",
                                                                  "00007  120012410608311208AA"}
                          << QStringList{"120012360613311202AA", "12123456AA"} << "7";
    QTest::newRow("K560, machine 1234")
        << "Option5"
        << "1234"
        << "records-k560.hex"
        << "records-k560-machine1234-End.txt"
        << "^K560Hex_End\\.txt$"
        << QStringList{"00001  23412345678060831120059", "00002  23412345679060831120100",
                       "00002  234ABCD5678060831120102", "00002  23412345681060800120103"}
        << QStringList{"23412345682060831120160", "23412345683060831240104"} << "4";
}

void Form1WindowTest::wholeRun()
{
    QFETCH(QString, option);
    QFETCH(QString, machine);
    QFETCH(QString, source);
    QFETCH(QString, expectedFile);
    QFETCH(QString, targetPattern);
    QFETCH(QStringList, list1);
    QFETCH(QStringList, list2);
    QFETCH(QString, total);

    choose(fixture(source));
    selectKind(option.toLatin1().constData(), machine);
    runExtraction();

    QCOMPARE(messages.size(), 0);
    // Only the result is left: a terminal kind deletes its intermediate file.
    const QStringList files = outputFiles();
    QCOMPARE(files.size(), 1);
    // The folder was listed to learn the name, so the pattern is checked before the contents are
    // compared.
    QVERIFY2(QRegularExpression(targetPattern).match(files[0]).hasMatch(), qPrintable(files[0]));
    const QString target = QDir(programFolder->path()).filePath(files[0]);
    QCOMPARE(contentsOf(target), contentsOf(fixture(expectedFile)));
    QCOMPARE(label("Lbl_State"), QStringLiteral("目标文件：") + QDir::toNativeSeparators(target));
    QCOMPARE(rowsOf(control<QListView>("List1")->model()), list1);
    QCOMPARE(rowsOf(control<QListView>("List2")->model()), list2);
    QCOMPARE(label("Label_total"), total);
    QCOMPARE(label("Label_errcount"), QString::number(list2.size()));
    QCOMPARE(control<QLineEdit>("Txt_SourceFile")->text(), fixture(source));
}

void Form1WindowTest::badRecordsAccumulateOverRuns()
{
    choose(fixture("records-k340.hex"));
    runExtraction();
    runExtraction();
    const QStringList twice = {"120012360613311202AA", "12123456AA", "120012360613311202AA",
                               "12123456AA"};
    // Two runs double the error list, 2 + 2 = 4, but the total stays at 7, as it belongs to the
    // last run alone.
    QCOMPARE(rowsOf(control<QListView>("List2")->model()), twice);
    QCOMPARE(label("Label_errcount"), QStringLiteral("4"));
    QCOMPARE(label("Label_total"), QStringLiteral("7"));

    // A run without bad records keeps the list and its count, while List1 shows the new run.
    selectKind("Option1");
    runExtraction();
    QCOMPARE(rowsOf(control<QListView>("List2")->model()), twice);
    QCOMPARE(label("Label_errcount"), QStringLiteral("4"));
    QCOMPARE(control<QListView>("List1")->model()->rowCount(), 8);
    QCOMPARE(label("Label_total"), QStringLiteral("8"));
}

// Each row of the error list names, in its tooltip, its dump, its line and why it failed, the
// rows of earlier runs by their own dump and kind. A record split over two lines is on the line
// that completes it.
void Form1WindowTest::badRecordsSayWhy()
{
    choose(fixture("records-k340.hex"));
    runExtraction();
    choose(fixture("records-k560.hex"));
    selectKind("Option5", QStringLiteral("1234"));
    runExtraction();

    const QString k340 = QDir::toNativeSeparators(fixture("records-k340.hex"));
    const QString k560 = QDir::toNativeSeparators(fixture("records-k560.hex"));
    // The first bad record, 120012360613311202AA, has 13 where the month stands. The second,
    // 12123456AA, is 10 characters long against the 20 of a whole record such as
    // 120012340608311200AA.
    const QStringList expected = {
        k340 + "\n第 2 行：月份 13 不在 01–12 之间",
        k340 + "\n第 3 行：去掉首尾空格后长 10 个字符，应为 20 个",
        k560 + "\n第 3 行：秒 60 不在 00–59 之间",
        k560 + "\n第 4 行：小时 24 不在 00–23 之间",
    };
    const QAbstractItemModel *list2 = control<QListView>("List2")->model();
    QStringList toolTips;
    for (int row = 0; row < list2->rowCount(); ++row)
        toolTips << list2->index(row, 0).data(Qt::ToolTipRole).toString();
    QCOMPARE(toolTips, expected);
}

// A gigabyte dump gives counts of eight digits and more, which must show whole.
void Form1WindowTest::countsFitTheirLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("usualSize");

    for (const char *name : {"Label_total", "Label_errcount"}) {
        const auto row = [name](const char *what, qint64 count, bool usualSize) {
            QTest::addRow("%s, %s", name, what) << QString::fromLatin1(name) << count << usualSize;
        };
        row("one digit", 7, true);
        row("six digits", 123456, true);
        // At the usual 14.25 points eight digits are too wide for either label, so a smaller font
        // is expected from here on. The next row is the largest unsigned 32-bit number, ten digits
        // long.
        row("eight digits", 39104292, false);
        row("largest line count", 4294967295, false);
    }
}

void Form1WindowTest::countsFitTheirLabels()
{
    QFETCH(QString, name);
    QFETCH(qint64, count);
    QFETCH(bool, usualSize);

    auto *counter = control<QLabel>(name.toLatin1().constData());
    // A nine-digit count comes first and shrinks the font. The count after it then also shows that
    // the font grows back: 7 must end up at 14.25 points again and not keep the smaller size.
    showCount(counter, 888888888, 14.25);
    showCount(counter, count, 14.25);
    QCOMPARE(counter->text(), QString::number(count));
    QCOMPARE(counter->toolTip(), QString::number(count));
    // The drawn width is measured against the room inside the label, so a count that would be cut
    // off fails even if its text is right.
    QVERIFY2(counter->fontMetrics().horizontalAdvance(counter->text()) <=
                 counter->contentsRect().width(),
             qPrintable(QString::number(counter->font().pointSizeF())));
    QCOMPARE(counter->font().pointSizeF() == 14.25, usualSize);
    QVERIFY(counter->font().bold());
}

void Form1WindowTest::badLineKeepsEarlierResult()
{
    choose(fixture("records-k340.hex"));
    runExtraction();
    const QString state = label("Lbl_State");

    choose(fixture("bad-line.hex"));
    runExtraction();

    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].icon, QMessageBox::Warning);
    QVERIFY2(messages[0].text.contains(QStringLiteral(":ZZ0020000405AA01")),
             qPrintable(messages[0].text));
    QVERIFY2(messages[0].text.contains(QLatin1Char('3')), qPrintable(messages[0].text));
    // The failed run leaves the earlier result file and its target line alone. It does clear List1
    // and the total, while the error list and its count keep the two bad records of the first run.
    QCOMPARE(outputFiles(), QStringList{"K340Hex_End.txt"});
    QCOMPARE(contentsOf(QDir(programFolder->path()).filePath("K340Hex_End.txt")),
             contentsOf(fixture("records-k340-End.txt")));
    QCOMPARE(label("Lbl_State"), state);
    QCOMPARE(control<QListView>("List1")->model()->rowCount(), 0);
    QCOMPARE(label("Label_total"), QStringLiteral("0"));
    QCOMPARE(label("Label_errcount"), QStringLiteral("2"));
    QCOMPARE(control<QListView>("List2")->model()->rowCount(), 2);
}

void Form1WindowTest::dumpWithoutRecordsKeepsEarlierResult_data()
{
    QTest::addColumn<QByteArray>("dump");
    QTest::addColumn<QString>("message");
    const QString noData = QStringLiteral("没有数据");
    // A dump with no data at all is told apart from one with data but no record in it; the second
    // message asks whether the right kind was chosen.
    QTest::newRow("empty file") << QByteArray() << noData;
    QTest::newRow("end record alone") << QByteArray(":00000001FF\r\n") << noData;
    // Data in which no record is found is named, and the earlier records stay.
    const QString noRecords =
        QStringLiteral("中没有找到记录：类别选对了吗？原有的记录文件 K340Hex_End.txt 保持不变。");
    QFile k560(fixture("records-k560.hex"));
    QVERIFY(k560.open(QIODevice::ReadOnly));
    QTest::newRow("a K560 dump read as K340") << k560.readAll() << noRecords;
    // The garbage has no AA byte, the delimiter that K340 records stand between, so no record can
    // be found in it.
    QTest::newRow("lines of garbage")
        << QByteArray(":1000000001234567890123456789012345678901\r\n:00000001FF\r\n") << noRecords;
}

void Form1WindowTest::dumpWithoutRecordsKeepsEarlierResult()
{
    QFETCH(QByteArray, dump);
    QFETCH(QString, message);
    choose(fixture("records-k340.hex"));
    runExtraction();
    const QString state = label("Lbl_State");
    // The dump gets a folder of its own, so that the program folder holds nothing but the first
    // run's file and outputFiles() can be compared exactly.
    const QTemporaryDir sourceFolder;
    const QString source = sourceFolder.filePath("empty.hex");
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(dump) == dump.size());
    // Closed before the run, so that the buffered bytes are on disk when the window reads the
    // file.
    file.close();

    choose(source);
    runExtraction();

    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].icon, QMessageBox::Warning);
    // The message names the record file by its whole path, which differs in each run of the test.
    // Taking the folder out leaves the fixed wording that the row expects.
    const QString earlier = QDir::toNativeSeparators(programFolder->path() + QDir::separator());
    QVERIFY2(QString(messages[0].text).remove(earlier).contains(message),
             qPrintable(messages[0].text));
    QCOMPARE(outputFiles(), QStringList{"K340Hex_End.txt"});
    QCOMPARE(contentsOf(QDir(programFolder->path()).filePath("K340Hex_End.txt")),
             contentsOf(fixture("records-k340-End.txt")));
    QCOMPARE(label("Lbl_State"), state);
    QCOMPARE(control<QListView>("List1")->model()->rowCount(), 0);
}

// A program folder deep in a site's folder tree: the line keeps its start and the file name and
// shortens the middle; the tooltip names the whole path.
void Form1WindowTest::longTargetPathFits()
{
    QString folder = programFolder->path();
    for (const char *part : {"考勤数据", "二号楼一层东侧", "2026年12月", "第四周导出的打卡记录"})
        folder += QLatin1Char('/') + QString::fromUtf8(part);
    // The folder has to exist: with a missing program folder the result would go beside the
    // source, which is the fixture folder here.
    QVERIFY(QDir().mkpath(folder));
    window->setProgramFolder(folder);
    choose(fixture("records-k340.hex"));
    runExtraction();

    const auto *state = control<QLabel>("Lbl_State");
    const QString target = QDir::toNativeSeparators(folder + QStringLiteral("/K340Hex_End.txt"));
    const QString shown = state->text();
    // Guards the test itself: if the whole path fitted the label, nothing would be shortened and
    // the checks below would prove nothing.
    QVERIFY2(state->fontMetrics().horizontalAdvance(kTargetPrefix + target) >
                 state->contentsRect().width(),
             "the path is not long enough to need shortening");
    QVERIFY2(state->fontMetrics().horizontalAdvance(shown) <= state->contentsRect().width(),
             qPrintable(shown));
    QVERIFY2(shown.startsWith(kTargetPrefix + QDir::toNativeSeparators(QDir::rootPath())) &&
                 shown.contains(u'…') && shown.endsWith(QStringLiteral("K340Hex_End.txt")),
             qPrintable(shown));
    // The tooltip is read as rich text and turned into plain text, so markup or escaped characters
    // do not disturb the comparison.
    QCOMPARE(QTextDocumentFragment::fromHtml(state->toolTip()).toPlainText(),
             kTargetPrefix + target);
    // A screen reader hears the shortened line and then the whole one, as plain text.
    QAccessibleInterface *spoken =
        QAccessible::queryAccessibleInterface(control<QLabel>("Lbl_State"));
    QVERIFY(spoken);
    QCOMPARE(spoken->text(QAccessible::Name), shown);
    QCOMPARE(spoken->text(QAccessible::Description), kTargetPrefix + target);
}

void Form1WindowTest::outputFallsBackToSourceFolder_data()
{
    QTest::addColumn<QString>("programSubfolder");
    QTest::addColumn<bool>("installed");

    QTest::newRow("program folder missing") << QStringLiteral("not-there") << false;
    // An installed copy's folder is a system folder: never written, even by root.
    QTest::newRow("installed copy, writable program folder") << QString() << true;
}

void Form1WindowTest::outputFallsBackToSourceFolder()
{
    QFETCH(QString, programSubfolder);
    QFETCH(bool, installed);

    // The result is expected beside the dump, so the dump is copied into a folder made for this
    // test.
    QTemporaryDir sourceFolder;
    const QString source = sourceFolder.filePath("dump.hex");
    QVERIFY(QFile::copy(fixture("records-k340.hex"), source));
    // An empty subfolder in the row keeps the program folder that init() made, which exists and
    // can be written. In that row nothing but the installed flag can turn the output away.
    if (!programSubfolder.isEmpty())
        window->setProgramFolder(programFolder->filePath(programSubfolder));
    window->setInstalledCopy(installed);

    choose(source);
    runExtraction();

    QCOMPARE(messages.size(), 0);
    QCOMPARE(outputFiles(), QStringList());
    const QString target = sourceFolder.filePath("K340Hex_End.txt");
    QCOMPARE(contentsOf(target), contentsOf(fixture("records-k340-End.txt")));
    QCOMPARE(label("Lbl_State"), QStringLiteral("目标文件：") + QDir::toNativeSeparators(target));
}

void Form1WindowTest::systemFolderDumpGoesToDocuments_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("systemFolder");
    QTest::addColumn<QString>("writtenTo"); // program, source or documents

    // An installed copy writes beside the dump unless that is a system folder, and then into the
    // documents folder. A copy that is not installed uses its program folder, so the kind of the
    // dump's folder does not matter.
    QTest::newRow("installed copy, dump in a system folder") << true << true << "documents";
    QTest::newRow("installed copy, dump in a folder of the user's") << true << false << "source";
    QTest::newRow("copy in the build tree, dump in a system folder") << false << true << "program";
}

// The package's example dump lies in a folder the package manager owns; an installed copy run
// on it by root must not write there.
void Form1WindowTest::systemFolderDumpGoesToDocuments()
{
    QFETCH(bool, installed);
    QFETCH(bool, systemFolder);
    QFETCH(QString, writtenTo);
    QTemporaryDir sourceFolder;
    QTemporaryDir home;
    const QString source = sourceFolder.filePath("k340-sample.hex");
    QVERIFY(QFile::copy(fixture("records-k340.hex"), source));
    // Left uncreated on purpose: the run has to make this folder before it can write the result
    // there.
    const QString documents = home.filePath("Documents"); // not there yet
    window->setInstalledCopy(installed);
    window->setDocumentsFolder(documents);
    const QString systemPath = QFileInfo(source).absolutePath();
    // The folder is compared as an exact string, so systemPath is the absolute path from
    // QFileInfo. Other folders, the documents one included, count as the user's.
    window->setSystemFolderTest([systemFolder, systemPath](const QString &folder) {
        return systemFolder && folder == systemPath;
    });

    choose(source);
    runExtraction();

    QCOMPARE(messages.size(), 0);
    const QString folder = writtenTo == u"documents" ? documents
                           : writtenTo == u"source"  ? sourceFolder.path()
                                                     : programFolder->path();
    const QString target = QDir(folder).filePath("K340Hex_End.txt");
    QCOMPARE(contentsOf(target), contentsOf(fixture("records-k340-End.txt")));
    QCOMPARE(label("Lbl_State"), QStringLiteral("目标文件：") + QDir::toNativeSeparators(target));
    // When the result belongs elsewhere, the dump's folder must hold the dump and nothing more.
    if (writtenTo != u"source")
        QCOMPARE(QDir(sourceFolder.path()).entryList(QDir::Files), QStringList{"k340-sample.hex"});
}

void Form1WindowTest::noWritableFolder_data()
{
    QTest::addColumn<QString>("programSubfolder");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("message");

    QTest::newRow("program folder missing")
        << QStringLiteral("not-there") << false
        << QStringLiteral("程序所在的文件夹和源文件所在的文件夹都不能写入，无法保存结果。");
    // The installed copy's message names only the folder it could have used.
    QTest::newRow("installed copy")
        << QString() << true << QStringLiteral("源文件所在的文件夹不能写入，无法保存结果。");
}

void Form1WindowTest::noWritableFolder()
{
    QFETCH(QString, programSubfolder);
    QFETCH(bool, installed);
    QFETCH(QString, message);

    // Files in /proc can be read, but nobody (not even root) can create one beside them.
    const QString source = QStringLiteral("/proc/version");
    // On a system without /proc the row is skipped, since a folder closed to root as well is hard
    // to make by other means.
    if (!QFileInfo(source).isFile())
        QSKIP("needs /proc");
    if (!programSubfolder.isEmpty())
        window->setProgramFolder(programFolder->filePath(programSubfolder));
    window->setInstalledCopy(installed);
    choose(source);
    runExtraction();

    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].icon, QMessageBox::Warning);
    QCOMPARE(messages[0].text, message);
    QCOMPARE(label("Lbl_State"), QStringLiteral("目标文件："));
    QCOMPARE(label("Label_total"), QStringLiteral("0"));
    QCOMPARE(outputFiles(), QStringList());
}

// Each line holds one whole record between two AA bytes, so the K340 total equals the number of
// lines. The checksum is right: the bytes before it add up to hex 280, and the low byte 80 negated
// is 80 again. A wrong one would bring a warning and upset the tests that expect no message. At 45
// bytes a line the file takes about 18 MB.
QString Form1WindowTest::writeLargeDump()
{
    const QString path = programFolder->filePath("large.hex");
    QFile dump(path);
    const QByteArray line = ":10000000AA0012340608311200AA00123406083180\r\n";
    if (!dump.open(QIODevice::WriteOnly) ||
        dump.write(line.repeated(kLargeDumpLines) + ":00000001FF\r\n") < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A dump with a damaged line is read as before, and a message box says so afterwards.
void Form1WindowTest::damagedDumpWarnsAfterTheRun()
{
    QByteArray dump = contentsOf(fixture("records-k340.hex"));
    const qsizetype secondLine = dump.indexOf('\n') + 1;
    dump[secondLine + 12] = dump[secondLine + 12] == '1' ? '2' : '1';
    const QString source = programFolder->filePath("damaged.hex");
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(dump) == dump.size());
    file.close();
    choose(source);
    runExtraction();

    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].icon, QMessageBox::Warning);
    QVERIFY2(messages[0].text.contains("有 1 行") && messages[0].text.contains("第 2 行"),
             qPrintable(messages[0].text));
    QCOMPARE(label("Label_total"), QStringLiteral("7"));
    QVERIFY(outputFiles().contains("K340Hex_End.txt"));
}

// While a run goes on, the window answers, and a second click starts nothing.
void Form1WindowTest::runLeavesTheWindowResponsive()
{
    choose(writeLargeDump());
    // Set up before the click, so that the end of the run cannot be missed however soon it comes.
    QSignalSpy finished(window.get(), &Form1Window::extractionFinished);
    auto *start = control<QPushButton>("cmd_Quorvel");
    QTest::mouseClick(start, Qt::LeftButton);
    // Checked right after the click: the button has to be greyed before control returns, since
    // that is what makes the second click below do nothing.
    QVERIFY(!start->isEnabled());
    // Qt's painting hands work to the shared thread pool and waits for it; a run held there
    // would stop the window from painting where that pool has a single thread (one core).
    QCOMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
    QTest::mouseClick(start, Qt::LeftButton);
    // The window's own events are served meanwhile.
    bool served = false;
    QTimer::singleShot(0, window.get(), [&] { served = true; });
    QTRY_VERIFY(served);
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), kRunTimeoutMs);
    // Gives a second run, had one been started, time to announce itself before the signals are
    // counted.
    QTest::qWait(50);

    QCOMPARE(finished.size(), 1);
    QCOMPARE(messages.size(), 0);
    QCOMPARE(label("Label_total"), QString::number(kLargeDumpLines));
    QCOMPARE(control<QListView>("List1")->model()->rowCount(), kLargeDumpLines);
    QVERIFY(!control("runProgress")->isVisible());
    QCOMPARE(outputFiles(), QStringList({"K340Hex_End.txt", "large.hex"}));
}

void Form1WindowTest::endingDuringRunLeavesNothing_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::newRow("close box") << Ending::CloseBox;
    QTest::newRow("window destroyed, as when the program ends") << Ending::WindowDestroyed;
}

// The window goes while a run writes: the run stops, its temporaries go, and the record file of
// an earlier run stays as it was.
void Form1WindowTest::endingDuringRunLeavesNothing()
{
    QFETCH(Ending, ending);

    const QString earlier = programFolder->filePath("K340Hex_End.txt");
    QFile file(earlier);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kEarlierRecords) > 0);
    file.close();
    choose(writeLargeDump());
    window->show();
    QTest::mouseClick(control<QPushButton>("cmd_Quorvel"), Qt::LeftButton);
    QVERIFY(!control<QPushButton>("cmd_Quorvel")->isEnabled());
    if (ending == Ending::CloseBox)
        QVERIFY(window->close());
    else
        window.reset();

    // Looked at without waiting: the run must have stopped and removed its temporaries by the time
    // close() or the destructor returns. QDir::Hidden brings in files whose names begin with a
    // dot, which outputFiles() would leave out.
    QCOMPARE(QDir(programFolder->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"K340Hex_End.txt", "large.hex"}));
    QCOMPARE(contentsOf(earlier), kEarlierRecords);
    QCOMPARE(messages.size(), 0);
}

void Form1WindowTest::quit_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    // Esc is tried from a line edit, a list and a button, because these handle keys in different
    // ways and none of them may swallow it.
    QTest::newRow("Esc in the machine number")
        << "txt_Mach" << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Esc in List1") << "List1" << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Esc on the start button")
        << "cmd_Quorvel" << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Alt+Q") << "txt_Mach" << int(Qt::Key_Q) << int(Qt::AltModifier);
}

void Form1WindowTest::quit()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    QWidget *target = control(focus.toLatin1().constData());
    QVERIFY(quitsOnEventLoop([&] {
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }));
    QVERIFY(!window->isVisible());
}

void Form1WindowTest::closeBoxQuits()
{
    // The window has WA_QuitOnClose, so Qt ends the event loop once the last such window is
    // closed.
    QVERIFY(quitsOnEventLoop([&] { window->close(); }));
}

// Shows the window, runs the application's event loop, does `action` from inside it, and says
// whether the loop was ended by the program rather than by the watchdog.
bool Form1WindowTest::quitsOnEventLoop(const std::function<void()> &action)
{
    constexpr int kWatchdogMs = 5000;
    constexpr int kWatchdogExit = 99;
    window->show();
    // Focus and shortcuts such as Alt+Q need an active window. If it does not become active, the
    // result is false and the calling test fails.
    if (!QTest::qWaitForWindowActive(window.get()))
        return false;
    // Queued, so that the action runs once exec() has started; a quit asked for before the loop
    // runs would have no effect.
    QTimer::singleShot(0, window.get(), action);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Ends the loop after five seconds if the action has not, so a failing test cannot hang. The
    // code 99 tells this from an ordinary quit, which returns 0. The timer is local and gone on
    // return, so it cannot end a later loop.
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(kWatchdogExit); });
    watchdog.start(kWatchdogMs);
    return QApplication::exec() != kWatchdogExit;
}

// The test class is declared in this source file, so moc's output is included after it instead of
// being compiled separately.
QTEST_MAIN(Form1WindowTest)
#include "tst_form1window.moc"
