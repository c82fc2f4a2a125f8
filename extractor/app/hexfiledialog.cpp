/*
 * Builds the callable that stands for the window's file dialog. Each call hands the last chosen
 * name to an opener as the start name, keeps a non-empty answer and returns the name now held. The
 * one-argument overload supplies an opener that runs a modal QFileDialog.
 */
#include "hexfiledialog.h"

#include <QFileDialog>

#include <memory>

void prepareSourceDialog(QFileDialog &dialog, const QString &title, const QString &startName,
                         const QString &filter)
{
    dialog.setWindowTitle(title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(filter);
    // Before a first choice there is no start name, and the dialog keeps its own default folder.
    if (!startName.isEmpty()) {
        const QFileInfo start(startName);
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
}

SourceFileDialog hexFileDialog(QWidget *parent)
{
    return hexFileDialog(parent, [](QWidget *owner, const QString &title, const QString &startName,
                                    const QString &filter) {
        QFileDialog dialog(owner);
        prepareSourceDialog(dialog, title, startName, filter);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    });
}

SourceFileDialog hexFileDialog(QWidget *parent, FileOpener open)
{
    // Held through a shared pointer so that the non-mutable lambda can change it and copies of the
    // returned function remember one name.
    auto lastName = std::make_shared<QString>();
    return [parent, open = std::move(open), lastName] {
        const QString chosen = open(parent, kSourceDialogTitle, *lastName, kSourceDialogFilter);
        if (!chosen.isEmpty())
            *lastName = chosen;
        return *lastName;
    };
}
