/*
 * Builds a modal form whose fields are the only store of the answers: request() reads them afresh
 * on each call, both for the caller and for the check that enables OK. Changes to the output path,
 * the date boxes or the dates run that check again, so OK can be pressed only while the answers
 * pass it. The file choosers are held as functions and looked up at each click, so one set after
 * construction still takes effect.
 */
#include "dailysheetdialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

constexpr int MinutesPerDay = 24 * 60;
constexpr int DefaultRepeatMinutes = 2;
const QString DateFormat = QStringLiteral("yyyy-MM-dd");

// Looks at the ending alone, in either case: "Sheet.XLSX" passes, "sheet.xls" does not.
bool isSheetFile(const QString &path)
{
    return path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
}

// A line edit with a "…" button beside it that fills it from a file dialog.
QWidget *pathRow(QLineEdit *edit, const char *buttonName, const std::function<void()> &choose,
                 QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the edit a child of the row, although it was created with the dialog as its
    // parent.
    layout->addWidget(edit);
    auto *button = new QToolButton(row);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setText(QStringLiteral("…"));
    // The row is the connection's context, so `choose` is no longer called once the row is gone.
    QObject::connect(button, &QToolButton::clicked, row, choose);
    layout->addWidget(button);
    return row;
}

} // namespace

// An invalid day, which the caller passes when a record's date does not exist, becomes today. It
// only sets where the date starts: neither end limits the sheet until its box is ticked.
DailySheetDialog::DailySheetDialog(QDate firstDay, QDate lastDay, QWidget *parent)
    : QDialog(parent)
    , m_staffPath(new QLineEdit(this))
    , m_fromSet(new QCheckBox(QStringLiteral("起始日期："), this))
    , m_from(new QDateEdit(firstDay.isValid() ? firstDay : QDate::currentDate(), this))
    , m_toSet(new QCheckBox(QStringLiteral("截止日期："), this))
    , m_to(new QDateEdit(lastDay.isValid() ? lastDay : QDate::currentDate(), this))
    , m_repeatMinutes(new QSpinBox(this))
    , m_outputPath(new QLineEdit(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
    , m_openChooser([](QWidget *parent, const QString &caption, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    })
    , m_saveChooser([](QWidget *parent, const QString &caption, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, caption, QString(), filter);
    })
{
    setWindowTitle(QStringLiteral("导出考勤表"));
    m_staffPath->setObjectName(QStringLiteral("staffPath"));
    m_staffPath->setPlaceholderText(QStringLiteral("可不选：CSV，工号、姓名在前"));
    m_fromSet->setObjectName(QStringLiteral("fromSet"));
    m_toSet->setObjectName(QStringLiteral("toSet"));
    // The boxes start unticked and `toggled` fires only on a change, so the dates must be disabled
    // here by hand to match them.
    for (QDateEdit *date : {m_from, m_to}) {
        date->setDisplayFormat(DateFormat);
        date->setCalendarPopup(true);
        date->setEnabled(false);
    }
    m_from->setObjectName(QStringLiteral("fromDate"));
    m_to->setObjectName(QStringLiteral("toDate"));
    connect(m_fromSet, &QCheckBox::toggled, m_from, &QWidget::setEnabled);
    connect(m_toSet, &QCheckBox::toggled, m_to, &QWidget::setEnabled);
    m_repeatMinutes->setObjectName(QStringLiteral("repeatMinutes"));
    // Zero is allowed, and the longest interval is a whole day, 1440 minutes.
    m_repeatMinutes->setRange(0, MinutesPerDay);
    m_repeatMinutes->setValue(DefaultRepeatMinutes);
    m_outputPath->setObjectName(QStringLiteral("outputPath"));
    m_outputPath->setPlaceholderText(QStringLiteral(".xlsx 或 .csv"));
    m_buttons->setObjectName(QStringLiteral("buttons"));

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("员工名单："),
                 pathRow(
                     m_staffPath, "chooseStaff",
                     [this] {
                         const QString name = m_openChooser(this, QStringLiteral("选择员工名单"),
                                                            QStringLiteral("CSV(*.csv)"));
                         // A cancelled chooser returns an empty name, and the path already entered
                         // stays.
                         if (!name.isEmpty())
                             m_staffPath->setText(name);
                     },
                     this));
    form->addRow(m_fromSet, m_from);
    form->addRow(m_toSet, m_to);
    form->addRow(QStringLiteral("重复打卡间隔（分钟）："), m_repeatMinutes);
    form->addRow(QStringLiteral("保存到："),
                 pathRow(
                     m_outputPath, "chooseOutput",
                     [this] {
                         const QString name =
                             m_saveChooser(this, QStringLiteral("保存考勤表"),
                                           QStringLiteral("Excel 工作簿(*.xlsx);;CSV(*.csv)"));
                         if (!name.isEmpty())
                             m_outputPath->setText(name);
                     },
                     this));
    form->addRow(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The staff list and the repeat interval are not connected, as OK does not depend on them.
    connect(m_outputPath, &QLineEdit::textChanged, this, &DailySheetDialog::updateOk);
    for (QCheckBox *set : {m_fromSet, m_toSet})
        connect(set, &QCheckBox::toggled, this, &DailySheetDialog::updateOk);
    for (QDateEdit *date : {m_from, m_to})
        connect(date, &QDateEdit::dateChanged, this, &DailySheetDialog::updateOk);
    // Nothing has signalled a change yet, so the first state is set here: with no output path, OK
    // starts disabled.
    updateOk();
}

quorvel::DailySheetExport DailySheetDialog::request() const
{
    quorvel::DailySheetExport request;
    request.outputPath = m_outputPath->text().trimmed();
    request.staffPath = m_staffPath->text().trimmed();
    // An unticked box leaves its end of the range without a value, even though the disabled edit
    // still shows a day.
    if (m_fromSet->isChecked())
        request.range.from = m_from->date();
    if (m_toSet->isChecked())
        request.range.to = m_to->date();
    request.repeatMinutes = m_repeatMinutes->value();
    return request;
}

// The sheet needs a file of a kind it can be written as, and days that follow each other.
void DailySheetDialog::updateOk()
{
    // Checking the request rather than the raw fields means the trimmed path is judged: "a.csv "
    // with a trailing space passes.
    const quorvel::DailySheetExport asked = request();
    // The order matters only when both ends are set. The same day twice is a valid range of one
    // day; from the 5th to the 4th disables OK.
    const bool daysInOrder =
        !asked.range.from || !asked.range.to || *asked.range.from <= *asked.range.to;
    m_buttons->button(QDialogButtonBox::Ok)
        ->setEnabled(isSheetFile(asked.outputPath) && daysInOrder);
}
