#pragma once

#include "records/recordfields.h"

#include <QByteArray>
#include <QString>

namespace quorvel {

// The good records of one or more dumps as CSV for a spreadsheet or a payroll import: UTF-8,
// comma-separated, a header row, CR LF after every row. Columns: the dump, the line the record
// was completed on, the machine prefix, the identifying digits, the date and time in ISO 8601,
// and whether that date exists in the calendar ("yes" or "no").
QByteArray recordCsvHeader();
// Appends one row; `dumpField` is the dump's name already made a field by csvField().
void appendRecordCsvRow(QByteArray &rows, QByteArrayView dumpField, qint64 line,
                        const RecordFields &fields);

// One CSV field: quoted (quotes doubled) when it holds a comma, a quote or a line end; a text
// that a spreadsheet would run as a formula (=, +, -, @ first) gets an apostrophe in front.
QByteArray csvField(QByteArrayView utf8);

} // namespace quorvel
