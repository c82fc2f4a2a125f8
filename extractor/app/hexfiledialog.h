#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

// The file-open dialog Dlg_Load as the window uses it: shows the dialog, waits, and returns the
// name the dialog holds afterwards. Like the original control it keeps the name chosen last
// time, so a cancel returns that name again (or nothing before the first choice).
using SourceFileDialog = std::function<QString()>;

// Shows an open dialog and returns the chosen name, or nothing after a cancel.
using FileOpener = std::function<QString(QWidget *parent, const QString &title,
                                         const QString &startName, const QString &filter)>;

inline const QString kSourceDialogTitle = QStringLiteral("选择十六进制文件");
// One filter entry: the description "Hex(*.hex)" and the pattern *.hex.
inline const QString kSourceDialogFilter = QStringLiteral("Hex(*.hex) (*.hex)");

// Gives `dialog` the source dialog's title, filter and start name. The filter is shown as its
// description alone: Qt would otherwise add the pattern once more, "Hex(*.hex) (*.hex)".
void prepareSourceDialog(QFileDialog &dialog, const QString &title, const QString &startName,
                         const QString &filter);

[[nodiscard]] SourceFileDialog hexFileDialog(QWidget *parent);
[[nodiscard]] SourceFileDialog hexFileDialog(QWidget *parent, FileOpener open);
