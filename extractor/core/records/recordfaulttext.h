#pragma once

#include "records/errdata.h"

#include <QString>

namespace quorvel {

// Why a record is bad, in the words that the error list's tooltips and quorvel-cli's reports
// show: "月份 13 不在 01–12 之间".
[[nodiscard]] QString faultText(const RecordFault &fault);

// The same with the dump's line that completed the record: "第 1234 行：月份 13 不在 01–12 之间".
[[nodiscard]] QString badRecordText(qint64 line, const RecordFault &fault);

} // namespace quorvel
