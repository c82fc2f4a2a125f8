/*
 * Drives the port list under the window's COM1 box with mouse clicks and key presses, and checks
 * what it lists, how a row is chosen and that the box can still be typed into. init() shows and
 * activates a new window before each data row and cleanup() destroys it, so neither typed text nor
 * a replaced lister carries over. withAdapter() adds a known port to whatever the machine has;
 * tests then find its row by name, because its position depends on the machine.
 */
#include "form1window.h"
#include "serialports.h"
#include "songtifont.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSerialPortInfo>
#include <QSet>
#include <QTest>
#include <QTextDocumentFragment>

#include <memory>

using vardeck::SerialPortEntry;
using vardeck::SerialPortModel;

namespace {

// A USB adapter as the system reports one, added to what the machine has.
const SerialPortEntry Adapter{"ttyUSB7", "/dev/ttyUSB7", "USB-Serial Controller D",
                              "Prolific Technology Inc."};

// Takes the bare port name of a row from PortNameRole. The row shown when there is no port gives
// an empty string, which is how listsMachinePorts() recognises it.
QStringList namesIn(const QAbstractItemModel *model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data(SerialPortModel::PortNameRole).toString();
    return names;
}

QStringList labelsIn(const QAbstractItemModel *model)
{
    QStringList labels;
    for (int row = 0; row < model->rowCount(); ++row)
        labels << model->index(row, 0).data().toString();
    return labels;
}

} // namespace

class TestPortPicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { attendance::substituteSongTi(); }
    void init();
    void cleanup();

    void listsMachinePorts();
    void readAgainAtEveryOpening();
    void choice_data();
    void choice();
    void typingGoesOn_data();
    void typingGoesOn();
    void noPortRowCannotBeChosen();
    void toolTipIsWholeText();

private:
    QLineEdit *box() const { return window->findChild<QLineEdit *>(QStringLiteral("COM1")); }
    QAbstractItemView *popup() const { return window->portPicker()->popup(); }
    void clickBox() { QTest::mouseClick(box(), Qt::LeftButton, {}, box()->rect().center()); }
    // The lister reads the machine again whenever it is called and appends Adapter to the result.
    // Set it before the opening that should show the adapter.
    void withAdapter()
    {
        window->portPicker()->model()->setLister(
            [] { return vardeck::machineSerialPorts() << Adapter; });
    }

    std::unique_ptr<Form1Window> window;
};

void TestPortPicker::init()
{
    window = std::make_unique<Form1Window>();
    window->show();
    // A virtual X server has no window manager to make the window active.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TestPortPicker::cleanup()
{
    window.reset();
}

void TestPortPicker::listsMachinePorts()
{
    clickBox();
    QTRY_VERIFY(popup()->isVisible());

    QSet<QString> machine;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        machine << info.portName();
    const QAbstractItemModel *rows = popup()->model();
    if (machine.isEmpty()) {
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(namesIn(rows), QStringList{QString()});
    } else {
        // Compared as sets, since the order of the rows is not part of this check.
        const QStringList names = namesIn(rows);
        QCOMPARE(QSet<QString>(names.begin(), names.end()), machine);
    }
    // Below the box and wider than it, wide enough for every row.
    const QRect boxOnScreen(box()->mapToGlobal(QPoint(0, 0)), box()->size());
    // The box is 17 pixels wide, so the list has to be wider than 170.
    QVERIFY2(popup()->width() > 10 * box()->width(), qPrintable(QString::number(popup()->width())));
    QVERIFY(popup()->width() >= popup()->sizeHintForColumn(0));
    // QRect::bottom() is top + height - 1: for a box 21 high it is the last pixel row of the box,
    // so a list touching the box passes.
    QVERIFY(popup()->geometry().top() >= boxOnScreen.bottom());
    QCOMPARE(box()->geometry(), QRect(36, 18, 17, 21));
}

void TestPortPicker::readAgainAtEveryOpening()
{
    clickBox();
    QTRY_VERIFY(popup()->isVisible());
    // Shows that the adapter is not there by itself; otherwise finding it after the second opening
    // would prove nothing.
    QVERIFY(!namesIn(popup()->model()).contains(Adapter.name));
    QTest::keyClick(popup(), Qt::Key_Escape);
    QVERIFY(!popup()->isVisible());

    // An adapter plugged in while the window is open shows at the next opening.
    withAdapter();
    QTest::keyClick(box(), Qt::Key_Down);
    QVERIFY(popup()->isVisible());
    QVERIFY(namesIn(popup()->model()).contains(Adapter.name));
    QVERIFY(labelsIn(popup()->model())
                .contains(QStringLiteral(
                    "ttyUSB7  USB-Serial Controller D（Prolific Technology Inc.）")));
}

void TestPortPicker::choice_data()
{
    QTest::addColumn<int>("openKey"); // 0: a mouse click into the box
    QTest::addColumn<int>("openModifiers");
    QTest::addColumn<bool>("byMouse");

    QTest::newRow("click, then click the row") << 0 << 0 << true;
    QTest::newRow("click, then arrows and Enter") << 0 << 0 << false;
    QTest::newRow("down arrow") << int(Qt::Key_Down) << 0 << false;
    QTest::newRow("alt and down arrow") << int(Qt::Key_Down) << int(Qt::AltModifier) << false;
    QTest::newRow("F4, then click the row") << int(Qt::Key_F4) << 0 << true;
}

void TestPortPicker::choice()
{
    QFETCH(int, openKey);
    QFETCH(int, openModifiers);
    QFETCH(bool, byMouse);

    withAdapter();
    box()->setFocus();
    if (openKey == 0)
        clickBox();
    else
        QTest::keyClick(box(), Qt::Key(openKey), Qt::KeyboardModifiers(openModifiers));
    QTRY_VERIFY(popup()->isVisible());

    const int row = int(namesIn(popup()->model()).indexOf(Adapter.name));
    QVERIFY(row >= 0);
    if (byMouse) {
        // visualRect() is in the viewport's coordinates, so the click has to go to the viewport
        // and not to the list itself.
        const QRect place = popup()->visualRect(popup()->model()->index(row, 0));
        QTest::mouseClick(popup()->viewport(), Qt::LeftButton, {}, place.center());
    } else {
        // Runs row + 1 times, because the first Down is expected to land on row 0: a port at row 2
        // takes three presses.
        for (int step = 0; step <= row; ++step)
            QTest::keyClick(popup(), Qt::Key_Down);
        QTest::keyClick(popup(), Qt::Key_Return);
    }
    QVERIFY(!popup()->isVisible());
    QCOMPARE(box()->text(), Adapter.name);
    QVERIFY(box()->hasFocus());
}

void TestPortPicker::typingGoesOn_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("port number") << "3";
    QTest::newRow("device name") << "ttyUSB0";
    QTest::newRow("pseudo-terminal path") << "/dev/pts/7";
    QTest::newRow("network address") << "tcp://192.168.1.20:4001";
}

void TestPortPicker::typingGoesOn()
{
    QFETCH(QString, typed);

    withAdapter();
    clickBox();
    QTRY_VERIFY(popup()->isVisible());
    // Keys reach the open list first, as they do on screen; it hands them to the box. The first
    // character typed closes the list, and the rest go to the box itself.
    QTest::keyClick(popup(), Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects the box's text and must leave the list open. The selection is replaced by the
    // first character; without it, a typed 3 would be added to the 1 that a new window has in the
    // box.
    QVERIFY(popup()->isVisible());
    for (const QChar c : typed)
        QTest::keyClick(popup()->isVisible() ? static_cast<QWidget *>(popup()) : box(),
                        c.toLatin1());
    QCOMPARE(box()->text(), typed);
    QVERIFY(!popup()->isVisible());
    QVERIFY(box()->hasFocus());
}

void TestPortPicker::noPortRowCannotBeChosen()
{
    window->portPicker()->model()->setLister([] { return QList<SerialPortEntry>(); });
    QTest::keyClick(box(), Qt::Key_Down);
    QVERIFY(popup()->isVisible());
    QCOMPARE(popup()->model()->rowCount(), 1);
    QVERIFY(
        popup()->model()->index(0, 0).data().toString().contains(QStringLiteral("没有找到串口")));
    QTest::keyClick(popup(), Qt::Key_Down);
    QTest::keyClick(popup(), Qt::Key_Return);
    // A new window starts with 1 in the box; Enter on the notice row must leave it there.
    QCOMPARE(box()->text(), QStringLiteral("1"));
}

void TestPortPicker::toolTipIsWholeText()
{
    // The path contains a markup tag: it comes back from fromHtml() unchanged only if the
    // tooltip's HTML escapes it.
    const QString text = QStringLiteral("/dev/serial/by-id/usb-<b>Prolific</b>_USB-Serial-if00");
    box()->setText(text);
    const QString tip = QTextDocumentFragment::fromHtml(box()->toolTip()).toPlainText();
    // Either character may stand for the HTML line break after the conversion to plain text, so
    // both are accepted.
    QVERIFY2(tip.startsWith(text + QChar(QChar::LineSeparator)) || tip.startsWith(text + u'\n'),
             qPrintable(tip));
    QVERIFY(tip.contains(QStringLiteral("↓")));
}

QTEST_MAIN(TestPortPicker)
#include "tst_portpicker.moc"
