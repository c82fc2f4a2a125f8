#include "accessibletree.h"
#include "form1window.h"
#include "songtifont.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What a keyboard-only user and a screen reader meet in the configurator's window.
class TestKeyboardAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void enterPressesFocusedButton_data();
    void enterPressesFocusedButton();
    void enterHeldDownPressesOnce();
    void enterOnTextBoxPressesNothing();
    void accessibleNames_data();
    void accessibleNames();
    void everyControlHasAName();
    void renumberingSaysWhoTakesTheNumber();
    void shiftF10OpensTheStatusLineMenu();

private:
    QPushButton *button(const QString &name) const
    {
        auto *found = window->findChild<QPushButton *>(name);
        if (!found)
            qFatal("no button %s", qPrintable(name));
        return found;
    }

    QTemporaryDir folder;
    std::unique_ptr<Form1Window> window;
    int logoChoices = 0;
};

void TestKeyboardAccess::initTestCase()
{
    QVERIFY(folder.isValid());
    attendance::substituteSongTi();
}

void TestKeyboardAccess::init()
{
    window = std::make_unique<Form1Window>();
    // A port that cannot be opened: a pressed button runs its operation to a quick failure and
    // never writes to a real serial line of this machine.
    window->form().COM1->setText(folder.filePath(QStringLiteral("no-such-tty")));
    logoChoices = 0;
    window->setLogoFileChooser([this](QWidget *, const QString &) {
        ++logoChoices;
        return QString();
    });
    window->show();
    // Without a window manager (a bare X server) nothing activates a new window but itself.
    window->activateWindow();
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
    QTest::addColumn<int>("presses");

    const auto rows = [](const char *name) {
        QTest::addRow("%s Return", name) << name << int(Qt::Key_Return) << 0 << 1;
        QTest::addRow("%s keypad Enter", name)
            << name << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::addRow("%s Space", name) << name << int(Qt::Key_Space) << 0 << 1;
    };
    for (const char *name : {"DOWNLOG", "OpenFile", "Command1", "Cmd2", "Command4", "Command5"})
        rows(name);
    // With a modifier the key is a shortcut of its own, not a press.
    QTest::newRow("Ctrl+Return") << "Command1" << int(Qt::Key_Return) << int(Qt::ControlModifier)
                                 << 0;
    QTest::newRow("Alt+Return") << "Command1" << int(Qt::Key_Return) << int(Qt::AltModifier) << 0;
}

void TestKeyboardAccess::enterPressesFocusedButton()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, presses);

    QPushButton *target = button(name);
    target->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QSignalSpy clicked(target, &QPushButton::clicked);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.count(), presses);
    QVERIFY(target->isEnabled());
    // The next press of the key does the same again: the button that is greyed out while its
    // operation runs gets the focus back.
    QCOMPARE(QApplication::focusWidget(), target);
    if (name == QLatin1String("OpenFile"))
        QCOMPARE(logoChoices, presses);
    else if (presses > 0) // the operation ran: it could not open the port and said so
        QVERIFY(!window->statusText().isEmpty());
}

void TestKeyboardAccess::enterHeldDownPressesOnce()
{
    QPushButton *target = button(QStringLiteral("Command4"));
    target->setFocus(Qt::TabFocusReason);
    QSignalSpy clicked(target, &QPushButton::clicked);
    QTest::keyPress(target, Qt::Key_Return);
    for (int repeat = 0; repeat < 3; ++repeat) {
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                        true);
        QApplication::sendEvent(target, &again);
    }
    QTest::keyRelease(target, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
}

void TestKeyboardAccess::enterOnTextBoxPressesNothing()
{
    QList<QSignalSpy *> spies;
    for (QPushButton *each : window->findChildren<QPushButton *>())
        spies << new QSignalSpy(each, &QPushButton::clicked);
    auto *address = window->form().ADDRESS;
    address->setFocus(Qt::TabFocusReason);
    QTest::keyClick(address, Qt::Key_Return);
    for (QSignalSpy *spy : spies)
        QCOMPARE(spy->count(), 0);
    qDeleteAll(spies);
    QCOMPARE(address->text(), QStringLiteral("18"));
    QCOMPARE(QApplication::focusWidget(), address);
}

void TestKeyboardAccess::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("spoken");

    const auto row = [](const char *name, QAccessible::Role role, const QString &spoken) {
        QTest::newRow(name) << QString::fromLatin1(name) << int(role) << spoken;
    };
    // The text boxes by their labels, without the colon; the serial number box by the word its
    // two buttons share; the progress bar by the download it shows.
    row("COM1", QAccessible::EditableText, "串口");
    row("ADDRESS", QAccessible::EditableText, "机号");
    row("dkys", QAccessible::EditableText, "打卡延时");
    row("D_Timer", QAccessible::EditableText, "开锁延时");
    row("xlh", QAccessible::EditableText, "序列号");
    row("PBar1", QAccessible::ProgressBar, "下载OEM_LOGO图片");
    row("DOWNLOG", QAccessible::Button, "下载OEM_LOGO图片");
    row("Cmd2", QAccessible::Button, "改号");
    row("oem_log", QAccessible::CheckBox, "开机OEM图片");
    row("mkmode", QAccessible::RadioButton, "考勤门禁模式");
    row("fontf", QAccessible::RadioButton, "繁体");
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

// Hovering over 改号, or reaching it with a screen reader, tells that the whole line takes the
// number; pressing it asks nothing.
void TestKeyboardAccess::renumberingSaysWhoTakesTheNumber()
{
    QPushButton *renumber = button(QStringLiteral("Cmd2"));
    QVERIFY2(renumber->toolTip().contains(QStringLiteral("线路上的每一台考勤机")),
             qPrintable(renumber->toolTip()));
    QCOMPARE(QAccessible::queryAccessibleInterface(renumber)->text(QAccessible::Description),
             renumber->toolTip());
    QTest::mouseClick(renumber, Qt::LeftButton);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(!window->statusText().isEmpty());
}

void TestKeyboardAccess::shiftF10OpensTheStatusLineMenu()
{
    QLabel *status = window->form().HELP1;
    status->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), status);
    const OpenedMenu menu =
        menuOpenedBy([status] { QTest::keyClick(status, Qt::Key_F10, Qt::ShiftModifier); });
    QCOMPARE(menu.actions, QStringList{QStringLiteral("复制完整信息")});
}

QTEST_MAIN(TestKeyboardAccess)
#include "tst_keyboardaccess.moc"
