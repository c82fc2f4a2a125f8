#pragma once

#include <QByteArrayView>
#include <QString>

namespace quorvel {

// True when the record is bad for its layout: machine type 0 (K340, 20 characters) or 1 (K560,
// 23 characters); any other machine type has no layout, so every record is bad for it. The
// length is taken without leading and trailing spaces, the fields at their positions in the text
// as it stands.
bool isBadRecord(QByteArrayView record, qint16 machineType);

// The same test on text; a character outside Latin-1 counts as one that no field accepts.
bool ErrData(const QString &s, const qint16 &DataType);

} // namespace quorvel
