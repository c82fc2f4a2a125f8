#pragma once

#include "badrecordmodel.h"
#include "dailysheetdialog.h"
#include "hexfiledialog.h"
#include "ui_form1.h"

#include <fittedlabel.h>
#include <listing/listingmodel.h>
#include <output/outputkind.h>
#include <run/extraction.h>

#include <dailysheetexport.h>

#include <QAction>
#include <QFutureWatcher>
#include <QMenu>
#include <QMessageBox>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <functional>

// The extractor's only window. It reads its controls into an extraction request, hands it to
// the core on a thread of the pool and writes the outcome back when the run is over; meanwhile
// the window stays responsive, shows the run's progress and takes no second run.
class Form1Window : public QWidget
{
    Q_OBJECT

public:
    using MessageBoxShower = std::function<void(QMessageBox::Icon icon, const QString &text)>;
    // Asks what the daily sheet export needs, given the run's earliest and latest day and its
    // record file's folder; nullopt when the user cancels.
    using DailySheetAsker =
        std::function<std::optional<quorvel::DailySheetExport>(const DailySheetQuestion &)>;

    explicit Form1Window(QWidget *parent = nullptr);
    // A run still going is stopped first: it leaves nothing behind.
    ~Form1Window() override;

    Ui::Form1 &form() { return ui; }
    // Puts `name` into the source box as a choice in the dialog does, when it names an existing
    // file; returns whether it did. Nothing is run.
    bool useSourceFile(const QString &name);

    // Seams for tests and the benchmark: the file dialog, the message box and the folder that
    // stands for the program's own (where the output files go when it can be written).
    void setSourceFileDialog(SourceFileDialog dialog) { Dlg_Load = std::move(dialog); }
    void setMessageBoxShower(MessageBoxShower shower) { showMessage = std::move(shower); }
    void setDailySheetAsker(DailySheetAsker asker) { askDailySheet = std::move(asker); }
    // The context menu of List1 and its one action, 导出考勤表….
    QMenu &listMenu() { return list1Menu; }
    QAction &exportDailySheetAction() { return exportAction; }
    void setProgramFolder(const QString &folder) { programFolder = folder; }
    // An installed copy never writes into its program folder (a system folder), nor into the
    // folder of a dump that belongs to the system: that dump's outputs go to the documents
    // folder instead.
    void setInstalledCopy(bool installed) { installedCopy = installed; }
    void setSystemFolderTest(std::function<bool(const QString &folder)> test)
    {
        isSystemFolder = std::move(test);
    }
    void setDocumentsFolder(const QString &folder) { documentsFolder = folder; }

signals:
    // A run has ended and the window shows its outcome (before any message about it).
    void extractionFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void nameControls();
    void chooseSourceFile();
    void extract();
    // Where the run's files go, or empty after a message saying why they cannot go anywhere.
    QString outputFolderFor(const QString &source);
    void finishRun();
    void showOutcome(quorvel::ExtractionResult &result);
    void stopRun();
    void quit();
    quorvel::OutputKind selectedKind() const;
    void appendBadRecords(const quorvel::ExtractionResult &result);
    void showInMessageBox(QMessageBox::Icon icon, const QString &text);
    void exportDailySheet();
    // The days of the earliest and the latest record List1 shows.
    std::pair<QDate, QDate> listedDays() const;
    std::optional<quorvel::DailySheetExport> askInDialog(const DailySheetQuestion &question);

    Ui::Form1 ui;
    attendance::FittedLabel *targetLine = nullptr; // Lbl_State, fitted to its width
    quorvel::ListingModel listing;
    BadRecordModel badRecords;
    SourceFileDialog Dlg_Load;
    MessageBoxShower showMessage;
    QString programFolder;
    bool installedCopy = false;
    std::function<bool(const QString &folder)> isSystemFolder;
    QString documentsFolder;
    // The run has a thread of its own: Qt's painting waits for work it hands to the shared pool,
    // which a run held there would keep busy on a machine with one core.
    QThreadPool runThread;
    QFutureWatcher<quorvel::ExtractionResult> run;
    quorvel::ExtractionRequest runRequest; // of the run going on or last run
    QTimer progressDelay;
    bool startHadFocus = false;
    // The kind of the run whose records List1 shows; standard data when it shows none.
    quorvel::OutputKind runKind = quorvel::OutputKind::StandardData;
    quorvel::OutputKind listedKind = quorvel::OutputKind::StandardData;
    QString listedRecordFile; // the file of the records List1 shows
    QMenu list1Menu;
    QAction exportAction;
    DailySheetAsker askDailySheet;
};
