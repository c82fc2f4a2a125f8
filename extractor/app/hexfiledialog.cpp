#include "hexfiledialog.h"

#include <QFileDialog>

#include <memory>

SourceFileDialog hexFileDialog(QWidget *parent)
{
    return hexFileDialog(parent, [](QWidget *owner, const QString &title, const QString &startName,
                                    const QString &filter) {
        return QFileDialog::getOpenFileName(owner, title, startName, filter);
    });
}

SourceFileDialog hexFileDialog(QWidget *parent, FileOpener open)
{
    auto lastName = std::make_shared<QString>();
    return [parent, open = std::move(open), lastName] {
        const QString chosen = open(parent, kSourceDialogTitle, *lastName, kSourceDialogFilter);
        if (!chosen.isEmpty())
            *lastName = chosen;
        return *lastName;
    };
}
