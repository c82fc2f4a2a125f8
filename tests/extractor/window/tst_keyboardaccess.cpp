/*
 * Qt Test program that drives a real extractor window by keyboard, through the accessibility
 * helpers and with a file path handed over directly. One temporary folder with a single small dump
 * serves the whole run, while a new window is built and destroyed around each test row. The
 * window's file dialog and message box are replaced by callbacks that record into the test object,
 * so checks read the counter and the message list instead of facing a modal box.
 */
#include "accessibletree.h"
#include "form1window.h"
#include "hexfiledialog.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What a keyboard-only user and a screen reader meet in the extractor's window, and the ways a
// dump gets into its source box.
class TestKeyboardAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a test with its rows by the _data suffix. The _data function runs after
    // initTestCase() but before init(), so it may use the folder and dump but not the window.
    void enterPressesFocusedButton_data();
    void enterPressesFocusedButton();
    void accessibleNames_data();
    void accessibleNames();
    void everyControlHasAName();
    void dialogShowsFilterOnce();
    void fileGivenAtStart_data();
    void fileGivenAtStart();

private:
    QTemporaryDir folder;
    QString dump;
    std::unique_ptr<Form1Window> window;
    int dialogsShown = 0;
    QStringList messages;
};

void TestKeyboardAccess::initTestCase()
{
    QVERIFY(folder.isValid());
    dump = folder.filePath(QStringLiteral("dump.hex"));
    QFile file(dump);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A lone Intel HEX end record, with no data records. The file is flushed and closed when the
    // local QFile goes out of scope.
    QVERIFY(file.write(":00000001FF\r\n") > 0);
}

void TestKeyboardAccess::init()
{
    window = std::make_unique<Form1Window>();
    window->setProgramFolder(folder.path());
    dialogsShown = 0;
    messages.clear();
    // Counts the request and returns an empty path at once, so a key press cannot leave the test
    // waiting in a modal dialog.
    window->setSourceFileDialog([this] {
        ++dialogsShown;
        return QString();
    });
    window->setMessageBoxShower(
        [this](QMessageBox::Icon, const QString &text) { messages << text; });
    window->show();
    // Without a window manager (a bare X server) nothing activates a new window but itself.
    window->activateWindow();
    // QApplication::focusWidget() only reports widgets of the active window, so the focus checks
    // depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TestKeyboardAccess::cleanup()
{
    window.reset();
}

void TestKeyboardAccess::enterPressesFocusedButton_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    for (const char *name : {"Command1", "cmd_Quorvel", "Command2"}) {
        QTest::addRow("%s Return", name) << name << int(Qt::Key_Return) << 0;
        // The keypad key has its own code and arrives with KeypadModifier, so Return alone would
        // not cover it. Three buttons by three keys give nine rows.
        QTest::addRow("%s keypad Enter", name)
            << name << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::addRow("%s Space", name) << name << int(Qt::Key_Space) << 0;
    }
}

void TestKeyboardAccess::enterPressesFocusedButton()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    auto *target = window->findChild<QPushButton *>(name);
    QVERIFY(target);
    target->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);
    // The spy must exist before the key is sent. A count of exactly 1 rejects both an ignored key
    // and a double press.
    QSignalSpy clicked(target, &QPushButton::clicked);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.count(), 1);
    if (name == QLatin1String("Command1"))
        QCOMPARE(dialogsShown, 1);
    // The window is new and has no source yet, so one message is expected; comparing the whole
    // list also catches extra ones.
    if (name == QLatin1String("cmd_Quorvel"))
        QCOMPARE(messages, QStringList{QStringLiteral("请先选择源hex文件")});
}

void TestKeyboardAccess::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("spoken");

    // The object name doubles as the row's tag, so a failure names the control.
    const auto row = [](const char *name, QAccessible::Role role, const QString &spoken) {
        QTest::newRow(name) << QString::fromLatin1(name) << int(role) << spoken;
    };
    // Each box and list by its own label, not by the frame around it.
    row("Txt_SourceFile", QAccessible::EditableText, "选择要读取的文件");
    row("txt_Mach", QAccessible::EditableText, "机号");
    row("List1", QAccessible::List, "行号 数据");
    row("List2", QAccessible::List, "错误数据");
    row("runProgress", QAccessible::ProgressBar, "读取Hex");
    row("Command1", QAccessible::Button, "选择十六进制文件");
    row("cmd_Quorvel", QAccessible::Button, "读取Hex");
    row("Option5", QAccessible::RadioButton, "K560文本文件");
    // A frame inside a frame by its own title, not by the outer one's.
    row("Frame3", QAccessible::Grouping, "目的文件的数据类别");
    row("Frame1", QAccessible::Grouping, "数据来源");
}

void TestKeyboardAccess::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, spoken);

    verifyAccessibleName(window.get(), name, QAccessible::Role(role), spoken);
}

void TestKeyboardAccess::everyControlHasAName()
{
    QCOMPARE(unnamedControls(window.get()), QStringList());
}

// Qt's own dialog, as the window shows it where the desktop offers none of its own.
void TestKeyboardAccess::dialogShowsFilterOnce()
{
    QFileDialog dialog;
    // The combo box looked up below exists only in Qt's widget dialog, not in a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    prepareSourceDialog(dialog, kSourceDialogTitle, dump, kSourceDialogFilter);
    auto *filters = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(filters);
    QCOMPARE(filters->count(), 1);
    QCOMPARE(filters->itemText(0), QStringLiteral("Hex(*.hex)"));
    QCOMPARE(dialog.windowTitle(), kSourceDialogTitle);
    QCOMPARE(dialog.nameFilters(), QStringList{kSourceDialogFilter});
    // Canonical paths make the comparison hold when the temporary folder is reached through a
    // symbolic link.
    QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
}

void TestKeyboardAccess::fileGivenAtStart_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("taken");

    QTest::newRow("an existing dump") << dump << true;
    QTest::newRow("a missing file") << folder.filePath(QStringLiteral("missing.hex")) << false;
    // This path exists but is not a file, so a bare existence check would not pass this row.
    QTest::newRow("a folder") << folder.path() << false;
    QTest::newRow("nothing") << QString() << false;
}

// A file given at start is the source as if chosen with "…": nothing is run, nothing written.
void TestKeyboardAccess::fileGivenAtStart()
{
    QFETCH(QString, given);
    QFETCH(bool, taken);

    QCOMPARE(window->useSourceFile(given), taken);
    QCOMPARE(window->form().Txt_SourceFile->text(), taken ? given : QString());
    QCOMPARE(window->form().List1->model()->rowCount(), 0);
    QCOMPARE(window->form().Label_total->text(), QStringLiteral("0"));
    // The folder is shared by all tests, so a file left behind by an earlier one would fail here
    // too.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"dump.hex"});
    QCOMPARE(messages, QStringList());
}

QTEST_MAIN(TestKeyboardAccess)
#include "tst_keyboardaccess.moc"
