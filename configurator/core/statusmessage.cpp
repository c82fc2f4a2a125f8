/*
 * Puts the subject into a brief that holds the mark for it.
 */
#include "statusmessage.h"

namespace vardeck {

namespace {
const QString SubjectMark = QStringLiteral("%1");
}

QString StatusMessage::line() const
{
    return brief.contains(SubjectMark) ? brief.arg(subject) : brief;
}

} // namespace vardeck
