#include "accessiblenames.h"

#include <QLabel>

namespace attendance {

QString nameFromCaption(const QString &caption)
{
    QString name = caption.simplified();
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(u'：')))
        name.chop(1);
    return name.trimmed();
}

void nameAfterLabel(QWidget *control, QLabel *label)
{
    control->setAccessibleName(nameFromCaption(label->text()));
    // The buddy also gives the label's relation to the control; the label takes no focus itself.
    label->setBuddy(control);
}

} // namespace attendance
