#pragma once

#include <dailysheetexport.h>

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QDateEdit;
class QDialogButtonBox;
class QLineEdit;
class QSpinBox;

// Asks for what the daily attendance sheet of the current run needs: the staff list, the days,
// the repeat interval and the file to write (.xlsx or .csv).
class DailySheetDialog : public QDialog
{
    Q_OBJECT

public:
    // Picks a file: the caption and filter; returns the name or empty. Tests replace them.
    using FileChooser =
        std::function<QString(QWidget *parent, const QString &caption, const QString &filter)>;

    // `firstDay` and `lastDay`: the span the dates start at (the run's first and last record).
    DailySheetDialog(QDate firstDay, QDate lastDay, QWidget *parent = nullptr);

    void setOpenChooser(FileChooser chooser) { m_openChooser = std::move(chooser); }
    void setSaveChooser(FileChooser chooser) { m_saveChooser = std::move(chooser); }

    // What the dialog holds now.
    [[nodiscard]] quorvel::DailySheetExport request() const;

private:
    void updateOk();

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
};
