#include "dailysheetdialog.h"

#include <accessiblenames.h>
#include <keyboardhabits.h>

#include <QCheckBox>
#include <QCursor>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QToolTip>

namespace {

constexpr int MinutesPerDay = 24 * 60;
constexpr int DefaultRepeatMinutes = 2;
// The path boxes show this many average characters, so that a path or the hint is read whole.
constexpr int PathBoxChars = 40;
const QString DateFormat = QStringLiteral("yyyy-MM-dd");
const QString Title = QStringLiteral("导出考勤表");
const QString StaffCaption = QStringLiteral("员工名单：");
const QString RepeatCaption = QStringLiteral("重复打卡间隔（分钟）：");
const QString OutputCaption = QStringLiteral("保存到：");
const QString ChooseStaffTitle = QStringLiteral("选择员工名单");
const QString StaffFilter = QStringLiteral("CSV(*.csv)");
const QString ChooseOutputTitle = QStringLiteral("保存考勤表");
const QString NoOutputReason = QStringLiteral("请在“保存到”中填写要保存的文件。");
const QString NotASheetReason = QStringLiteral("要保存的文件名须以 .xlsx 或 .csv 结尾。");
const QString DaysOutOfOrderReason = QStringLiteral("起始日期在截止日期之后。");
const QString ReplaceQuestionText = QStringLiteral("%1 已经存在。要替换它吗？");

// The kinds of file the sheet is written as, in the order the save dialog offers them.
struct SheetKind
{
    QString filter;
    QString suffix;
};
const SheetKind SheetKinds[] = {
    {QStringLiteral("Excel 工作簿(*.xlsx)"), QStringLiteral(".xlsx")},
    {QStringLiteral("CSV(*.csv)"), QStringLiteral(".csv")},
};

QString sheetFilters()
{
    QStringList filters;
    for (const SheetKind &kind : SheetKinds)
        filters << kind.filter;
    return filters.join(QStringLiteral(";;"));
}

const SheetKind *kindOfName(const QString &path)
{
    for (const SheetKind &kind : SheetKinds) {
        if (path.endsWith(kind.suffix, Qt::CaseInsensitive))
            return &kind;
    }
    return nullptr;
}

// A name given without the suffix of a sheet takes the one of the filter it was chosen under.
QString withSheetSuffix(const QString &path, const QString &filter)
{
    if (path.isEmpty() || kindOfName(path))
        return path;
    for (const SheetKind &kind : SheetKinds) {
        if (kind.filter == filter)
            return path + kind.suffix;
    }
    return path + SheetKinds[0].suffix;
}

// A line edit with a "…" button beside it that fills it from a file dialog; the button is named
// and explained by what it opens.
QWidget *pathRow(QLineEdit *edit, const char *buttonName, const QString &opens,
                 const std::function<void()> &choose, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    auto *button = new QToolButton(row);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setText(QStringLiteral("…"));
    button->setAccessibleName(opens);
    button->setToolTip(opens);
    QObject::connect(button, &QToolButton::clicked, row, choose);
    layout->addWidget(button);
    return row;
}

QLabel *labelOf(QFormLayout *form, QWidget *field)
{
    return qobject_cast<QLabel *>(form->labelForField(field));
}

} // namespace

DailySheetDialog::DailySheetDialog(const DailySheetQuestion &question, QWidget *parent)
    : QDialog(parent)
    , m_recordFolder(question.recordFolder)
    , m_staffPath(new QLineEdit(this))
    , m_fromSet(new QCheckBox(QStringLiteral("起始日期："), this))
    , m_from(new QDateEdit(question.firstDay.isValid() ? question.firstDay : QDate::currentDate(),
                           this))
    , m_toSet(new QCheckBox(QStringLiteral("截止日期："), this))
    , m_to(
          new QDateEdit(question.lastDay.isValid() ? question.lastDay : QDate::currentDate(), this))
    , m_repeatMinutes(new QSpinBox(this))
    , m_outputPath(new QLineEdit(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
    , m_openChooser([](QWidget *parent, const QString &caption, const QString &startAt,
                       const QString &filters, QString *chosenFilter) {
        return QFileDialog::getOpenFileName(parent, caption, startAt, filters, chosenFilter);
    })
    // The replacing of an existing file is asked at 确定, once the name has its suffix and
    // whether it was chosen here or typed.
    , m_saveChooser([](QWidget *parent, const QString &caption, const QString &startAt,
                       const QString &filters, QString *chosenFilter) {
        return QFileDialog::getSaveFileName(parent, caption, startAt, filters, chosenFilter,
                                            QFileDialog::DontConfirmOverwrite);
    })
    , m_mayReplace([](QWidget *parent, const QString &path) {
        return QMessageBox::question(
                   parent, Title, ReplaceQuestionText.arg(QDir::toNativeSeparators(path)),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    })
{
    setWindowTitle(Title);
    m_staffPath->setObjectName(QStringLiteral("staffPath"));
    m_staffPath->setPlaceholderText(QStringLiteral("可不选：CSV，工号、姓名在前"));
    m_fromSet->setObjectName(QStringLiteral("fromSet"));
    m_toSet->setObjectName(QStringLiteral("toSet"));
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
    m_repeatMinutes->setRange(0, MinutesPerDay);
    m_repeatMinutes->setValue(DefaultRepeatMinutes);
    m_outputPath->setObjectName(QStringLiteral("outputPath"));
    m_outputPath->setPlaceholderText(QStringLiteral(".xlsx 或 .csv"));
    for (QLineEdit *box : {m_staffPath, m_outputPath})
        box->setMinimumWidth(box->fontMetrics().averageCharWidth() * PathBoxChars);
    m_buttons->setObjectName(QStringLiteral("buttons"));

    auto *form = new QFormLayout(this);
    form->addRow(StaffCaption, pathRow(
                                   m_staffPath, "chooseStaff", ChooseStaffTitle,
                                   [this] { chooseStaffList(); }, this));
    form->addRow(m_fromSet, m_from);
    form->addRow(m_toSet, m_to);
    form->addRow(RepeatCaption, m_repeatMinutes);
    form->addRow(OutputCaption, pathRow(
                                    m_outputPath, "chooseOutput", ChooseOutputTitle,
                                    [this] { chooseOutput(); }, this));
    form->addRow(m_buttons);
    attendance::nameAfterLabel(m_staffPath, labelOf(form, m_staffPath->parentWidget()));
    attendance::nameAfterLabel(m_repeatMinutes, labelOf(form, m_repeatMinutes));
    attendance::nameAfterLabel(m_outputPath, labelOf(form, m_outputPath->parentWidget()));
    m_from->setAccessibleName(attendance::nameFromCaption(m_fromSet->text()));
    m_to->setAccessibleName(attendance::nameFromCaption(m_toSet->text()));
    attendance::openContextMenuOnShiftF10(this);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &DailySheetDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_outputPath, &QLineEdit::textChanged, this, &DailySheetDialog::updateOk);
    for (QCheckBox *set : {m_fromSet, m_toSet})
        connect(set, &QCheckBox::toggled, this, &DailySheetDialog::updateOk);
    for (QDateEdit *date : {m_from, m_to})
        connect(date, &QDateEdit::dateChanged, this, &DailySheetDialog::updateOk);
    if (question.kept)
        fill(*question.kept);
    updateOk();
}

void DailySheetDialog::fill(const quorvel::DailySheetExport &kept)
{
    m_staffPath->setText(QDir::toNativeSeparators(kept.staffPath));
    m_fromSet->setChecked(kept.range.from.has_value());
    if (kept.range.from)
        m_from->setDate(*kept.range.from);
    m_toSet->setChecked(kept.range.to.has_value());
    if (kept.range.to)
        m_to->setDate(*kept.range.to);
    m_repeatMinutes->setValue(kept.repeatMinutes);
    m_outputPath->setText(QDir::toNativeSeparators(kept.outputPath));
}

void DailySheetDialog::chooseStaffList()
{
    QString filter = StaffFilter;
    const QString start =
        m_staffPath->text().trimmed().isEmpty() ? m_recordFolder : besideRecordFile(m_staffPath);
    const QString name = m_openChooser(this, ChooseStaffTitle, start, StaffFilter, &filter);
    if (!name.isEmpty())
        m_staffPath->setText(QDir::toNativeSeparators(name));
}

void DailySheetDialog::chooseOutput()
{
    const QString given = besideRecordFile(m_outputPath);
    const SheetKind *kind = kindOfName(given);
    QString filter = (kind ? *kind : SheetKinds[0]).filter;
    const QString name = m_saveChooser(
        this, ChooseOutputTitle, given.isEmpty() ? m_recordFolder : given, sheetFilters(), &filter);
    if (!name.isEmpty())
        m_outputPath->setText(QDir::toNativeSeparators(withSheetSuffix(name, filter)));
}

QString DailySheetDialog::besideRecordFile(const QLineEdit *box) const
{
    const QString name = QDir::fromNativeSeparators(box->text().trimmed());
    if (name.isEmpty())
        return {};
    return QDir::cleanPath(QDir(m_recordFolder).absoluteFilePath(name));
}

quorvel::DailySheetExport DailySheetDialog::request() const
{
    quorvel::DailySheetExport request;
    request.outputPath = besideRecordFile(m_outputPath);
    request.staffPath = besideRecordFile(m_staffPath);
    if (m_fromSet->isChecked())
        request.range.from = m_from->date();
    if (m_toSet->isChecked())
        request.range.to = m_to->date();
    request.repeatMinutes = m_repeatMinutes->value();
    return request;
}

void DailySheetDialog::accept()
{
    const QFileInfo target(request().outputPath);
    if (target.exists() && !target.isDir() && !m_mayReplace(this, target.filePath()))
        return; // the dialog stays as it is, for another name
    QDialog::accept();
}

// The sheet needs a file of a kind it can be written as, and days that follow each other.
QString DailySheetDialog::whyNotReady() const
{
    const QString output = m_outputPath->text().trimmed();
    if (output.isEmpty())
        return NoOutputReason;
    if (!kindOfName(output))
        return NotASheetReason;
    if (m_fromSet->isChecked() && m_toSet->isChecked() && m_from->date() > m_to->date())
        return DaysOutOfOrderReason;
    return {};
}

void DailySheetDialog::updateOk()
{
    const QString reason = whyNotReady();
    QPushButton *ok = m_buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(reason.isEmpty());
    // Shown over the greyed button, and said by a screen reader as its description. A tooltip
    // already open over it follows at once, so that it never gives a reason that has gone.
    ok->setToolTip(reason);
    if (QToolTip::isVisible() && ok->underMouse()) {
        if (reason.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(QCursor::pos(), reason, ok);
    }
}
