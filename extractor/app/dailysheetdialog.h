#pragma once

#include <dailysheetexport.h>

#include <QDate>
#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QDateEdit;
class QDialogButtonBox;
class QLineEdit;
class QSpinBox;

// What the export dialog starts from.
struct DailySheetQuestion
{
    QDate firstDay; // the earliest record's day (invalid where none has a calendar date)
    QDate lastDay;  // the latest record's
    // The record file's folder: the file dialogs open there, and a relative name leads there.
    QString recordFolder;
    // What the user asked for when the export failed: the dialog comes back with it.
    std::optional<quorvel::DailySheetExport> kept;
    bool operator==(const DailySheetQuestion &) const = default;
};

// Asks for what the daily attendance sheet of the current run needs: the staff list, the days,
// the repeat interval and the file to write (.xlsx or .csv).
class DailySheetDialog : public QDialog
{
    Q_OBJECT

public:
    // Picks a file as QFileDialog's static functions do: the caption, the file or folder to
    // start at and the filters; `chosenFilter` comes in as the filter to show first and goes out
    // as the one the user chose. Returns the name, or empty. Tests replace them.
    using FileChooser =
        std::function<QString(QWidget *parent, const QString &caption, const QString &startAt,
                              const QString &filters, QString *chosenFilter)>;
    // Whether the existing file `path` may be replaced.
    using ReplaceQuestion = std::function<bool(QWidget *parent, const QString &path)>;

    explicit DailySheetDialog(const DailySheetQuestion &question, QWidget *parent = nullptr);

    void setOpenChooser(FileChooser chooser) { m_openChooser = std::move(chooser); }
    void setSaveChooser(FileChooser chooser) { m_saveChooser = std::move(chooser); }
    void setReplaceQuestion(ReplaceQuestion question) { m_mayReplace = std::move(question); }

    // What the dialog holds now, its names taken beside the record file where they are relative.
    [[nodiscard]] quorvel::DailySheetExport request() const;

    // 确定 goes through here: an existing file is replaced only when the user says so.
    void accept() override;

private:
    void fill(const quorvel::DailySheetExport &kept);
    void chooseStaffList();
    void chooseOutput();
    [[nodiscard]] QString besideRecordFile(const QLineEdit *box) const;
    // Why 确定 cannot be pressed yet, or empty when it can.
    [[nodiscard]] QString whyNotReady() const;
    void updateOk();

    QString m_recordFolder;
    QLineEdit *m_staffPath;
    QCheckBox *m_fromSet;
    QDateEdit *m_from;
    QCheckBox *m_toSet;
    QDateEdit *m_to;
    QSpinBox *m_repeatMinutes;
    QLineEdit *m_outputPath;
    QDialogButtonBox *m_buttons;
    FileChooser m_openChooser;
    FileChooser m_saveChooser;
    ReplaceQuestion m_mayReplace;
};
