/*
 * Checks the configurator's main window against fixed tables: place, size, class, parent and
 * caption of its controls, then fonts, starting state, and how focus, keys, clicks and resizing
 * behave. init() builds, shows and activates a new window before each function and data row and
 * cleanup() destroys it, so no test sees changes made by another. Tests reach controls by object
 * name through control(), which makes those names part of what is checked. The push buttons are
 * not clicked, so no device is needed.
 */
#include "form1window.h"
#include "songtifont.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

const QStringList textBoxes = {"COM1", "ADDRESS", "dkys", "D_Timer", "xlh"};
const QStringList optionButtons = {"mlmode", "mkmode", "fontj", "fontf"};

// A group box keeps its caption in its title; labels, buttons and line edits all expose a text
// property, so one lookup serves them. Where there is no such property the result is an empty
// string.
QString captionOf(const QWidget *widget)
{
    if (const auto *box = qobject_cast<const QGroupBox *>(widget))
        return box->title();
    return widget->property("text").toString();
}

} // namespace

class TestForm1Layout : public QObject
{
    Q_OBJECT

private slots:
    // QTestLib calls this once before the first init(), so the font substitution is made before
    // any window is built.
    void initTestCase() { attendance::substituteSongTi(); }
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void fonts_data();
    void fonts();
    void chineseTextHasAFont();
    void windowFrame();
    void initialState();
    void serialNumberLength_data();
    void serialNumberLength();
    void optionGroups_data();
    void optionGroups();
    void focusOnDownloadAtStart();
    void focusChain();
    void tabKeys_data();
    void tabKeys();
    void resizeMovesNothing_data();
    void resizeMovesNothing();

private:
    // Finds a control by name and type. A missing one aborts the whole run, because the callers
    // use the pointer unchecked and QVERIFY cannot return from a function that has a result.
    template<typename T> T *control(const QString &name) const
    {
        auto *found = window->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    // Owns the window and, through Qt's parent links, its controls, so pointers from control() are
    // valid only until cleanup().
    std::unique_ptr<Form1Window> window;
};

void TestForm1Layout::init()
{
    window = std::make_unique<Form1Window>();
    window->show();
    // Without a window manager (a bare X server) nothing activates a new window but itself.
    window->activateWindow();
    // Focus is settled only in an active window: until then QApplication::focusWidget() can be
    // null, and tabKeys() dereferences it.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TestForm1Layout::cleanup()
{
    window.reset();
}

void TestForm1Layout::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");

    // Places and sizes are the twip values divided by 15, rounded to the nearest pixel.
    const QString none;
    // Rows that give none as caption hold a null string, which controls() reads as nothing to
    // compare. The rectangles count pixels inclusively: from x 168 to 312 is 145 wide, from y 120
    // to 232 is 113 high.
    const struct
    {
        const char *name;
        const char *className;
        const char *container;
        QString caption;
        QRect geometry;
    } rows[] = {
        {"Label2", "QLabel", "Form1", "串口", {8, 22, 27, 17}},
        {"COM1", "QLineEdit", "Form1", "1", {36, 18, 17, 21}},
        {"Label1", "QLabel", "Form1", "机号", {58, 22, 27, 17}},
        {"ADDRESS", "QLineEdit", "Form1", "18", {88, 18, 25, 21}},
        {"Cmd2", "QPushButton", "Form1", "改号", {118, 18, 39, 23}},
        {"oem_log", "QCheckBox", "Form1", "开机OEM图片", {68, 52, 87, 17}},
        {"Frame1", "QGroupBox", "Form1", "模式选择", {18, 72, 137, 65}},
        {"mlmode", "QRadioButton", "Frame1", "考勤响铃模式", {8, 16, 105, 17}},
        {"mkmode", "QRadioButton", "Frame1", "考勤门禁模式", {8, 40, 97, 17}},
        {"Label13", "QLabel", "Form1", "打卡延时:", {24, 144, 57, 17}},
        {"dkys", "QLineEdit", "Form1", "0", {96, 142, 59, 19}},
        {"Label3", "QLabel", "Form1", "开锁延时:", {24, 166, 57, 17}},
        {"D_Timer", "QLineEdit", "Form1", "0", {96, 160, 59, 21}},
        {"Frame2", "QGroupBox", "Form1", "字体选择", {16, 188, 137, 43}},
        {"fontj", "QRadioButton", "Frame2", "简体", {8, 16, 57, 25}},
        {"fontf", "QRadioButton", "Frame2", "繁体", {72, 16, 57, 25}},
        {"OpenFile", "QPushButton", "Form1", "打开文件", {176, 16, 129, 25}},
        {"DOWNLOG", "QPushButton", "Form1", "下载OEM_LOGO图片", {176, 48, 129, 25}},
        {"Command1", "QPushButton", "Form1", "设置考勤机", {178, 80, 129, 25}},
        {"Command4", "QPushButton", "Form1", "读序列号", {176, 128, 129, 25}},
        {"Command5", "QPushButton", "Form1", "写序列号", {176, 160, 129, 25}},
        {"xlh", "QLineEdit", "Form1", "000000", {176, 200, 129, 25}},
        {"Label4", "QLabel", "Form1", "提示信息：", {16, 240, 65, 17}},
        {"PBar1", "QProgressBar", "Form1", none, {96, 240, 225, 17}},
        {"HELP1", "QLabel", "Form1", "", {16, 264, 305, 25}},
        // The box around the serial number controls: (168,120) to (312,232), one pixel wide.
        {"Line1", "QFrame", "Form1", none, {168, 120, 1, 113}},
        {"Line2", "QFrame", "Form1", none, {168, 232, 145, 1}},
        {"Line3", "QFrame", "Form1", none, {168, 120, 145, 1}},
        {"Line4", "QFrame", "Form1", none, {312, 120, 1, 113}},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.name << row.className << row.container << row.caption
                                << row.geometry;
}

void TestForm1Layout::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, container);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);

    const auto *widget = control<QWidget>(name);
    QCOMPARE(widget->metaObject()->className(), className);
    QCOMPARE(widget->parentWidget()->objectName(), container);
    QCOMPARE(widget->geometry(), geometry);
    if (!caption.isNull())
        QCOMPARE(captionOf(widget), caption);
    // QLabel also derives from QFrame, so the cast alone would let labels in; the class name
    // limits these checks to the plain lines. There the cast cannot give null, as the class was
    // compared above.
    if (const auto *line = qobject_cast<const QFrame *>(widget); className == "QFrame") {
        const auto shape = geometry.width() == 1 ? QFrame::VLine : QFrame::HLine;
        QCOMPARE(line->frameShape(), shape);
        QCOMPARE(line->frameShadow(), QFrame::Plain);
        QCOMPARE(line->lineWidth(), 1);
    }
}

void TestForm1Layout::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pointSize");

    for (const QString &name : textBoxes + QStringList{"HELP1"})
        QTest::newRow(qPrintable(name)) << name << 12;
    // The rest keep the window's default font.
    for (const char *name : {"Label2", "Cmd2", "oem_log", "Frame1", "mlmode", "DOWNLOG", "Label4"})
        QTest::newRow(name) << QString(name) << 9;
}

void TestForm1Layout::fonts()
{
    QFETCH(QString, name);
    QFETCH(int, pointSize);

    // family() returns the name asked for, not the font found, so this check passes even where
    // that font is not installed. The font actually matched is left to chineseTextHasAFont(),
    // which asks QFontInfo.
    const QFont font = control<QWidget>(name)->font();
    QCOMPARE(font.family(), QStringLiteral("宋体"));
    QCOMPARE(font.pointSize(), pointSize);
    QCOMPARE(font.weight(), QFont::Normal);
}

void TestForm1Layout::chineseTextHasAFont()
{
    const auto cjkFamilies = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    if (cjkFamilies.isEmpty())
        QSKIP("no font with Chinese characters is installed");
    const QString resolved = QFontInfo(control<QLabel>("HELP1")->font()).family();
    QVERIFY2(cjkFamilies.contains(resolved), qPrintable("宋体 resolves to " + resolved));
}

void TestForm1Layout::windowFrame()
{
    QCOMPARE(window->objectName(), QStringLiteral("Form1"));
    QCOMPARE(window->windowTitle(), QStringLiteral("考勤机设置V6.1x"));
    QCOMPARE(window->size(), QSize(336, 299));
    QVERIFY(window->isWindow());
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    const QPoint screenCentre = window->screen()->availableGeometry().center();
    const QPoint offset = window->frameGeometry().center() - screenCentre;
    // The frame is only known once the window is shown, so centring may be off by its margins.
    const QSize margins = window->frameGeometry().size() - window->size();
    // The tolerance is the frame's own extra size: a frame adding 2 by 30 pixels allows 2 sideways
    // and 30 up or down. With no frame at all the centre must match exactly.
    QVERIFY2(qAbs(offset.x()) <= margins.width() && qAbs(offset.y()) <= margins.height(),
             "window not centred on the screen");
}

void TestForm1Layout::initialState()
{
    QCOMPARE(control<QLabel>("HELP1")->text(), QString());

    const auto *bar = control<QProgressBar>("PBar1");
    QVERIFY(!bar->isVisible());
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 32);

    QCOMPARE(control<QLineEdit>("xlh")->maxLength(), 6);
    QVERIFY(!control<QCheckBox>("oem_log")->isChecked());
    QVERIFY(control<QRadioButton>("mlmode")->isChecked());
    QVERIFY(!control<QRadioButton>("mkmode")->isChecked());
    QVERIFY(control<QRadioButton>("fontj")->isChecked());
    QVERIFY(!control<QRadioButton>("fontf")->isChecked());
}

// The box starts with six zeros and takes six characters. With that text left in, a typed 1 has no
// room and is dropped; after clearing, 1234567 keeps its first six.
void TestForm1Layout::serialNumberLength_data()
{
    QTest::addColumn<bool>("clearFirst");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("seventh char after default") << false << "1"
                                                << "000000";
    QTest::newRow("six chars fit") << true << "123456"
                                   << "123456";
    QTest::newRow("seventh of seven refused") << true << "1234567"
                                              << "123456";
}

void TestForm1Layout::serialNumberLength()
{
    QFETCH(bool, clearFirst);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    auto *box = control<QLineEdit>("xlh");
    box->setFocus();
    if (clearFirst)
        box->clear();
    // Puts the cursor at the end and drops any selection; typing over selected text would replace
    // it and make room, and the refusal would not be tested.
    box->end(false);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), expected);
}

// Each row starts from a new window with mlmode and fontj selected, so the checked list names one
// button per group even when only one group was clicked. The last row clicks buttons already
// selected, which must stay on instead of toggling off.
void TestForm1Layout::optionGroups_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("checked");

    QTest::newRow("door access") << QStringList{"mkmode"} << QStringList{"mkmode", "fontj"};
    QTest::newRow("back to bell") << QStringList{"mkmode", "mlmode"}
                                  << QStringList{"mlmode", "fontj"};
    QTest::newRow("traditional") << QStringList{"fontf"} << QStringList{"mlmode", "fontf"};
    QTest::newRow("back to simplified")
        << QStringList{"fontf", "fontj"} << QStringList{"mlmode", "fontj"};
    QTest::newRow("both groups") << QStringList{"mkmode", "fontf"}
                                 << QStringList{"mkmode", "fontf"};
    QTest::newRow("font then mode back")
        << QStringList{"mkmode", "fontf", "mlmode"} << QStringList{"mlmode", "fontf"};
    QTest::newRow("selected again")
        << QStringList{"mlmode", "fontj"} << QStringList{"mlmode", "fontj"};
}

void TestForm1Layout::optionGroups()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, checked);

    for (const QString &name : clicks)
        QTest::mouseClick(control<QRadioButton>(name), Qt::LeftButton);
    for (const QString &name : optionButtons)
        QCOMPARE(control<QRadioButton>(name)->isChecked(), checked.contains(name));
}

// The key press goes to the window's handle and not to a chosen widget, so Qt itself delivers it
// to whatever has the focus, as with a real keyboard.
void TestForm1Layout::focusOnDownloadAtStart()
{
    auto *download = control<QPushButton>("DOWNLOG");
    QCOMPARE(QApplication::focusWidget(), download);

    // A letter typed right after start lands on the button, not in a text box.
    QTest::keyClick(window->windowHandle(), Qt::Key_A);
    QCOMPARE(QApplication::focusWidget(), download);
    QVERIFY(download->isEnabled());
    QCOMPARE(control<QLineEdit>("COM1")->text(), QStringLiteral("1"));
    QCOMPARE(control<QLineEdit>("ADDRESS")->text(), QStringLiteral("18"));
}

void TestForm1Layout::focusChain()
{
    // By place: the left column top to bottom, then the right one, from the focus at start.
    const QStringList expected = {"DOWNLOG", "Command1", "Command4", "Command5", "xlh",    "COM1",
                                  "ADDRESS", "Cmd2",     "oem_log",  "mlmode",   "mkmode", "dkys",
                                  "D_Timer", "fontj",    "fontf",    "OpenFile"};
    QStringList chain;
    const QWidget *first = control<QWidget>("DOWNLOG");
    const QWidget *widget = first;
    // The focus chain is a ring, so the walk ends on coming back to its start; a plain while loop
    // would stop before its first step. Widgets that Tab cannot reach, such as labels, are passed
    // over by their focus policy. Both buttons of an option group appear here, unlike in
    // tabKeys().
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);
    QCOMPARE(chain, expected);
}

void TestForm1Layout::tabKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("expected");

    // Tab stops once in each option group, on its selected button from either side; the arrow
    // keys move within.
    const QStringList forward = {"DOWNLOG", "Command1", "Command4", "Command5", "xlh",
                                 "COM1",    "ADDRESS",  "Cmd2",     "oem_log",  "mlmode",
                                 "dkys",    "D_Timer",  "fontj",    "OpenFile", "DOWNLOG"};
    QStringList backward = forward;
    std::reverse(backward.begin(), backward.end());
    QTest::newRow("Tab") << int(Qt::Key_Tab) << forward;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << backward;
}

void TestForm1Layout::tabKeys()
{
    QFETCH(int, key);
    QFETCH(QStringList, expected);

    QStringList visited = {QApplication::focusWidget()->objectName()};
    // One press fewer than the list has names, as the starting focus is the first entry: 15 names
    // take 14 presses. Each key is sent to the widget that has the focus at that moment, so the
    // presses follow the chain.
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

void TestForm1Layout::resizeMovesNothing_data()
{
    QTest::addColumn<QSize>("size");

    QTest::newRow("larger") << QSize(640, 480);
    // Far below the starting size of 336 by 299, so this row also fails if a minimum size or a
    // layout holds the window open.
    QTest::newRow("smaller") << QSize(160, 120);
}

void TestForm1Layout::resizeMovesNothing()
{
    QFETCH(QSize, size);

    // Searches at every depth, so the radio buttons inside the group boxes are covered; their
    // geometry is relative to their own box.
    const auto children = window->findChildren<QWidget *>();
    QList<QRect> before;
    for (const QWidget *child : children)
        before << child->geometry();

    window->resize(size);
    // The window system may apply the new size later, so it is polled for first. Compared sooner,
    // the positions could match simply because nothing had happened yet.
    QTRY_COMPARE(window->size(), size);
    for (qsizetype i = 0; i < children.size(); ++i)
        QCOMPARE(children[i]->geometry(), before[i]);
}

QTEST_MAIN(TestForm1Layout)
#include "tst_form1layout.moc"
