#include "portpicker.h"
#include "terminalfixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QWindow>

// The port list of the port box against the first click that follows it, with keys and clicks
// going through the window system as a person's do (a click aimed straight at a widget would
// pass an open list by).
class TestFirstClick : public QObject
{
    Q_OBJECT

private slots:
    void clickAfterThePortBox_data();
    void clickAfterThePortBox();

private:
    QAbstractItemView *popup() { return f.window->portPicker()->popup(); }
    void clickAsAPerson(QWidget *target);
    void typeAsAPerson(const QString &text);

    TerminalFixture f;
};

void TestFirstClick::clickAsAPerson(QWidget *target)
{
    QWindow *window = f.window->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {},
                      target->mapTo(f.window.get(), target->rect().center()));
}

void TestFirstClick::typeAsAPerson(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(f.window->windowHandle(), c.toLatin1());
}

void TestFirstClick::clickAfterThePortBox_data()
{
    QTest::addColumn<bool>("typed"); // false: the list opened by a click, nothing typed
    QTest::addColumn<QString>("control");

    for (const bool typed : {true, false}) {
        const char *how = typed ? "port typed" : "list opened";
        for (const char *control : {"Command1", "Cmd2", "OpenFile", "oem_log"})
            QTest::addRow("%s, then %s", how, control) << typed << QString::fromLatin1(control);
    }
}

void TestFirstClick::clickAfterThePortBox()
{
    QFETCH(bool, typed);
    QFETCH(QString, control);

    QVERIFY(f.start());
    // A virtual X server has no window manager to make the window active.
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    int dialogs = 0;
    f.window->setLogoFileChooser([&dialogs](QWidget *, const QString &) {
        ++dialogs;
        return QString();
    });
    QLineEdit *box = f.ui().COM1;
    clickAsAPerson(box);
    QTRY_VERIFY(popup()->isVisible());
    if (typed) {
        QTest::keyClick(f.window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        typeAsAPerson(f.terminal->devicePath());
        QCOMPARE(box->text(), f.terminal->devicePath());
        // Nothing is left over the window once the user types.
        QVERIFY(!popup()->isVisible());
    } else {
        box->setText(f.terminal->devicePath());
    }

    clickAsAPerson(f.window->findChild<QWidget *>(control));
    if (control == QLatin1String("OpenFile")) {
        QCOMPARE(dialogs, 1);
    } else if (control == QLatin1String("oem_log")) {
        QVERIFY(f.ui().oem_log->isChecked());
        QCOMPARE(f.wholeStatus(), f.window->logoFilePath());
    } else {
        QCOMPARE(f.status(), QStringLiteral("设置成功！"));
        QTRY_COMPARE(f.terminal->exchanges().size(), 1);
    }
    QVERIFY(!popup()->isVisible());
}

QTEST_MAIN(TestFirstClick)
#include "tst_firstclick.moc"
