#include "form1window.h"

#include "countlabel.h"
#include "taskbarhint.h"

#include <accessiblenames.h>
#include <installedcopy.h>
#include <keyboardhabits.h>
#include <records/recordfields.h>
#include <run/extraction.h>
#include <run/failure.h>
#include <screencentre.h>
#include <songtifont.h>
#include <systemfolder.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QStandardPaths>
#include <QTime>
#include <QtConcurrent>

namespace {

const QString kProgramTitle = QStringLiteral("Quorvel");
const QString kNoSourceMessage = QStringLiteral("请先选择源hex文件");
const QString kNoWritableFolderMessage =
    QStringLiteral("程序所在的文件夹和源文件所在的文件夹都不能写入，无法保存结果。");
const QString kNoWritableSourceFolderMessage =
    QStringLiteral("源文件所在的文件夹不能写入，无法保存结果。");
const QString kNoWritableDocumentsMessage = QStringLiteral(
    "源文件在系统文件夹中，结果应保存到文档文件夹 %1，但那里不能写入，无法保存结果。");
const QString kTargetPrefix = QStringLiteral("目标文件：");
// The counters' size; the form file holds whole point sizes only.
constexpr qreal kCounterPointSize = 14.25;
const QString kExportCaption = QStringLiteral("导出考勤表…");
const QString kExportFailed = QStringLiteral("无法导出考勤表：%1");
const QString kExported = QStringLiteral("考勤表已保存（%1 行）：\n%2");
const QString kNoSuchDates = QStringLiteral("\n%1 条记录的日期不存在，未列入。");
// Two-digit years in records are read in this century, as the CSV of quorvel-cli does.
constexpr int kCentury = 20;
// A run that takes longer than this shows its progress.
constexpr int kProgressDelayMs = 400;
constexpr int kProgressSteps = 1000;

} // namespace

Form1Window::Form1Window(QWidget *parent)
    : QWidget(parent)
    , Dlg_Load(hexFileDialog(this))
    , programFolder(QCoreApplication::applicationDirPath())
    , installedCopy(attendance::runsAsInstalledCopy(programFolder))
    , isSystemFolder(&attendance::isSystemFolder)
    , documentsFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
{
    attendance::substituteSongTi();
    ui.setupUi(this);
    attendance::pressButtonsOnEnter(this);
    attendance::tabToSelectedOptions(this);
    attendance::openContextMenuOnShiftF10(this);
    nameControls();
    targetLine = new attendance::FittedLabel(ui.Lbl_State);
    // A fixed dialog frame with a title and a close box only; unlike a tool window, a dialog
    // still ends the program when it is closed.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    showCount(ui.Label_total, 0, kCounterPointSize);
    showCount(ui.Label_errcount, 0, kCounterPointSize);
    ui.List1->setModel(&listing);
    ui.List2->setModel(&badRecords);
    showMessage = [this](QMessageBox::Icon icon, const QString &text) {
        showInMessageBox(icon, text);
    };

    runThread.setMaxThreadCount(1);
    progressDelay.setSingleShot(true);
    progressDelay.setInterval(kProgressDelayMs);
    connect(&progressDelay, &QTimer::timeout, ui.runProgress, &QWidget::show);
    ui.runProgress->setRange(0, kProgressSteps);
    connect(&run, &QFutureWatcherBase::progressValueChanged, ui.runProgress,
            &QProgressBar::setValue);
    connect(&run, &QFutureWatcherBase::finished, this, &Form1Window::finishRun);

    // Beside the specified window: List1's context menu exports the run's daily sheet.
    askDailySheet = [this](const DailySheetQuestion &question) { return askInDialog(question); };
    exportAction.setText(kExportCaption);
    exportAction.setObjectName(QStringLiteral("exportDailySheet"));
    exportAction.setEnabled(false);
    list1Menu.addAction(&exportAction);
    connect(&exportAction, &QAction::triggered, this, &Form1Window::exportDailySheet);
    ui.List1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui.List1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { list1Menu.popup(ui.List1->viewport()->mapToGlobal(at)); });

    connect(ui.Command1, &QPushButton::clicked, this, &Form1Window::chooseSourceFile);
    connect(ui.cmd_Quorvel, &QPushButton::clicked, this, &Form1Window::extract);
    connect(ui.Command2, &QPushButton::clicked, this, &Form1Window::quit);
    // Command2 is the window's cancel button; its caption already gives it Alt+Q.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, ui.Command2, &QPushButton::click);
    attendance::centreOnScreen(this);
    keepOffTaskbar(this);
}

// Screen readers say each box and list by its label, not by the frame around it; the "…" button
// by what it opens, and each progress bar by the button whose run it shows. The kind's frame has
// a title of its own, but a screen reader would take the title of the frame it lies in.
void Form1Window::nameControls()
{
    ui.Frame3->setAccessibleName(ui.Frame3->title());
    attendance::nameAfterLabel(ui.Txt_SourceFile, ui.Label3);
    attendance::nameAfterLabel(ui.txt_Mach, ui.Label4);
    attendance::nameAfterLabel(ui.List1, ui.Label1);
    attendance::nameAfterLabel(ui.List2, ui.Label5);
    ui.Command1->setAccessibleName(kSourceDialogTitle);
    ui.Command1->setToolTip(kSourceDialogTitle);
    ui.runProgress->setAccessibleName(ui.cmd_Quorvel->text());
    ui.Label_total->setAccessibleDescription(attendance::nameFromCaption(ui.Label2->text()));
    ui.Label_errcount->setAccessibleDescription(attendance::nameFromCaption(ui.Label->text()));
}

void Form1Window::chooseSourceFile()
{
    useSourceFile(Dlg_Load());
}

bool Form1Window::useSourceFile(const QString &name)
{
    if (name.isEmpty() || !QFileInfo(name).isFile())
        return false;
    ui.Txt_SourceFile->setText(name);
    return true;
}

void Form1Window::extract()
{
    const QString source = ui.Txt_SourceFile->text();
    if (source.isEmpty()) {
        showMessage(QMessageBox::NoIcon, kNoSourceMessage);
        return;
    }
    const QString outputFolder = outputFolderFor(source);
    if (outputFolder.isEmpty())
        return;
    // The time of day is left to the core, which takes it when it names the intermediate file.
    const quorvel::ExtractionRequest request{source, selectedKind(), ui.txt_Mach->text(),
                                             outputFolder, QTime()};
    runRequest = request;
    listing.clear();
    listedKind = quorvel::OutputKind::StandardData;
    exportAction.setEnabled(false);
    runKind = request.kind;
    startHadFocus = ui.cmd_Quorvel->hasFocus();
    ui.cmd_Quorvel->setEnabled(false);
    ui.runProgress->setValue(0);
    progressDelay.start();
    run.setFuture(
        QtConcurrent::run(&runThread, [request](QPromise<quorvel::ExtractionResult> &promise) {
            promise.setProgressRange(0, kProgressSteps);
            const quorvel::RunObserver observer{
                [&promise](qint64 done, qint64 total) {
                    promise.setProgressValue(total > 0 ? int(done * kProgressSteps / total)
                                                       : kProgressSteps);
                },
                [&promise] { return promise.isCanceled(); }};
            promise.addResult(quorvel::runExtraction(request, observer));
        }));
}

QString Form1Window::outputFolderFor(const QString &source)
{
    if (installedCopy && isSystemFolder(QFileInfo(source).absolutePath())) {
        // A dump among the system's files (the package's examples): the user's own folder.
        QDir().mkpath(documentsFolder);
        if (quorvel::chooseOutputFolder(documentsFolder, QString()).isEmpty()) {
            showMessage(QMessageBox::Warning,
                        kNoWritableDocumentsMessage.arg(QDir::toNativeSeparators(documentsFolder)));
            return {};
        }
        return documentsFolder;
    }
    const QString folder = quorvel::chooseOutputFolder(
        programFolder, source,
        installedCopy ? quorvel::ProgramFolderUse::Never : quorvel::ProgramFolderUse::WhenWritable);
    if (folder.isEmpty())
        showMessage(QMessageBox::Warning,
                    installedCopy ? kNoWritableSourceFolderMessage : kNoWritableFolderMessage);
    return folder;
}

void Form1Window::finishRun()
{
    progressDelay.stop();
    ui.runProgress->hide();
    ui.cmd_Quorvel->setEnabled(true);
    if (startHadFocus)
        ui.cmd_Quorvel->setFocus();
    // A run stopped because the window closes has no result, and nothing to show.
    if (run.future().isCanceled() || run.future().resultCount() == 0)
        return;
    quorvel::ExtractionResult result = run.future().takeResult();
    showOutcome(result);
}

void Form1Window::showOutcome(quorvel::ExtractionResult &result)
{
    if (!result.ok) {
        // The core leaves no file of this run behind; List1 stays empty, the counter follows
        // the list, and Lbl_State still names the earlier result, which is kept.
        showCount(ui.Label_total, 0, kCounterPointSize);
        emit extractionFinished();
        showMessage(QMessageBox::Warning,
                    quorvel::describe(result.errors, quorvel::Wording::Window));
        return;
    }
    listing.setRows(std::move(result.listing));
    listedKind = runKind;
    listedRecordFile = result.targetPath;
    exportAction.setEnabled(listedKind != quorvel::OutputKind::StandardData &&
                            listing.rowCount() > 0);
    showCount(ui.Label_total, result.total, kCounterPointSize);
    appendBadRecords(result);
    // A long path is shortened in the middle to fit the line; the tooltip has all of it. A run
    // that found no records wrote no file, and Lbl_State still names the earlier one.
    if (!result.noRecordsFound) {
        const QString target = QDir::toNativeSeparators(result.targetPath);
        targetLine->show(kTargetPrefix + QStringLiteral("%1"), target, kTargetPrefix + target);
        // A screen reader would otherwise read the tooltip's markup as the line's description.
        ui.Lbl_State->setAccessibleDescription(kTargetPrefix + target);
    }
    emit extractionFinished();
    if (!result.warnings.isEmpty())
        showMessage(QMessageBox::Warning,
                    quorvel::describe(result.warnings, quorvel::Wording::Window));
}

// Stops a run that is still going and waits for it: the core then removes what it had begun.
void Form1Window::stopRun()
{
    if (run.isRunning()) {
        run.cancel();
        run.waitForFinished();
    }
}

void Form1Window::closeEvent(QCloseEvent *event)
{
    stopRun();
    event->accept();
}

Form1Window::~Form1Window()
{
    stopRun();
}

void Form1Window::quit()
{
    QCoreApplication::quit();
}

quorvel::OutputKind Form1Window::selectedKind() const
{
    if (ui.Option1->isChecked())
        return quorvel::OutputKind::StandardData;
    if (ui.Option5->isChecked())
        return quorvel::OutputKind::K560;
    return quorvel::OutputKind::K340;
}

void Form1Window::appendBadRecords(const quorvel::ExtractionResult &result)
{
    // The error list and its counter keep the bad records of every run since the window opened.
    if (result.badRecords.isEmpty())
        return;
    badRecords.append(runRequest.sourcePath, quorvel::kindSettings(runRequest.kind).machineType,
                      result.badRecords, result.badRecordLines);
    showCount(ui.Label_errcount, badRecords.rowCount(), kCounterPointSize);
}

void Form1Window::showInMessageBox(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, kProgramTitle, text, QMessageBox::Ok, this);
    box.exec();
}

std::optional<quorvel::DailySheetExport>
Form1Window::askInDialog(const DailySheetQuestion &question)
{
    DailySheetDialog dialog(question, this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.request();
}

std::pair<QDate, QDate> Form1Window::listedDays() const
{
    const qint16 machineType = quorvel::kindSettings(listedKind).machineType;
    QDate earliest;
    QDate latest;
    for (int row = 0; row < listing.rowCount(); ++row) {
        const auto fields = quorvel::recordFields(listing.textAt(row), machineType, kCentury);
        if (!fields || !fields->dateExists())
            continue;
        const QDate day(fields->year, fields->month, fields->day);
        if (!earliest.isValid() || day < earliest)
            earliest = day;
        if (!latest.isValid() || day > latest)
            latest = day;
    }
    return {earliest, latest};
}

// The daily sheet of the records List1 shows, from the run that listed them. After a failure the
// dialog comes back as the user left it.
void Form1Window::exportDailySheet()
{
    if (listedKind == quorvel::OutputKind::StandardData || listing.rowCount() == 0)
        return;
    const qint16 machineType = quorvel::kindSettings(listedKind).machineType;
    const auto [earliest, latest] = listedDays();
    DailySheetQuestion question{earliest, latest, QFileInfo(listedRecordFile).absolutePath(),
                                std::nullopt};
    for (;;) {
        const std::optional<quorvel::DailySheetExport> request = askDailySheet(question);
        if (!request)
            return;
        const quorvel::DailySheetExportResult result = quorvel::exportDailySheet(
            *request, listedRecordFile, listing.rowCount(),
            [this](qsizetype row) { return listing.textAt(int(row)); }, machineType, kCentury);
        if (result.error) {
            showMessage(QMessageBox::Warning,
                        kExportFailed.arg(describe(*result.error, quorvel::Wording::Window)));
            question.kept = request;
            continue;
        }
        QString text =
            kExported.arg(result.rows).arg(QDir::toNativeSeparators(request->outputPath));
        if (result.noSuchDate > 0)
            text += kNoSuchDates.arg(result.noSuchDate);
        for (const quorvel::Failure &warning : result.warnings)
            text += u'\n' + describe(warning, quorvel::Wording::Window);
        showMessage(QMessageBox::Information, text);
        return;
    }
}
