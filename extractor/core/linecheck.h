#pragma once

#include <QByteArrayView>

namespace quorvel {

// Whether a dump line (trailing blanks removed) is whole as an Intel HEX record: after its mark,
// exactly as many hexadecimal digits (either case) as its byte count announces for the count,
// address, type, data and checksum, and all its bytes adding up to 0 modulo 256. An empty line
// carries nothing to check and counts as whole.
bool lineIsIntact(QByteArrayView line);

} // namespace quorvel
