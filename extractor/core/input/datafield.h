#pragma once

#include <QByteArrayView>

#include <optional>

namespace quorvel {

// Where the fields of a hex dump line stand, counted from 0.
constexpr qsizetype ByteCountPosition = 1;
constexpr qsizetype RecordTypePosition = 7;
constexpr qsizetype DataPosition = 9;
constexpr qsizetype MaxByteCount = 255;
constexpr qsizetype DigitsPerByte = 2;
// Nothing after this many characters of a line can be part of its data.
constexpr qsizetype MaxUsedLineLength = DataPosition + DigitsPerByte * MaxByteCount;
// The longest line that can be a whole record: the longest data and the checksum.
constexpr qsizetype MaxCheckedLineLength = MaxUsedLineLength + DigitsPerByte;

// The data characters of a dump line whose trailing blanks are removed: from the tenth character
// on, at most twice the byte count in characters 2-3. An empty line has no data; nullopt when
// characters 2-3 of any other line are not two hexadecimal digits.
std::optional<QByteArrayView> dataField(QByteArrayView line);

// Whether a dump line is an end-of-file record (record type 01, such as :00000001FF), which a
// whole dump ends with.
bool isEndOfFileRecord(QByteArrayView line);

// Whether a dump line is a data record (record type 00), or too short to have a type. The other
// record types (01 end of file, 02 and 04 the upper address bits, 03 and 05 a start address)
// carry addresses, not the terminal's memory: a dump larger than 64 KB holds 04 lines between its
// data, and their bytes would enter the record text.
bool isDataRecord(QByteArrayView line);

// Whether a data field holds a character that is no hexadecimal digit of either case (a NUL, a
// blank, a G): the line's data is damaged by its characters, not only by a wrong checksum.
bool hasNonHexCharacters(QByteArrayView data);

} // namespace quorvel
