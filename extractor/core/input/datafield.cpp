/*
 * Finds the data characters of a hex dump line and tells its record type from fixed positions.
 * Digits are looked up in one table built at compile time, which dataField() uses for the byte
 * count and hasNonHexCharacters() for the data. dataField() does not check the data digits or the
 * checksum.
 */
#include "input/datafield.h"

#include <algorithm>
#include <array>

namespace quorvel {

namespace {

constexpr qint8 NotHex = -1;

constexpr std::array<qint8, 256> HexValues = [] {
    std::array<qint8, 256> values{};
    values.fill(NotHex);
    for (int c = '0'; c <= '9'; ++c)
        values[c] = qint8(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) {
        values[c] = qint8(c - 'A' + 10);
        values[c - 'A' + 'a'] = qint8(c - 'A' + 10);
    }
    return values;
}();

int hexValue(char c)
{
    // A negative char would index before the table.
    return HexValues[uchar(c)];
}

// The record types of an end-of-file record and of a data record.
constexpr char EndOfFileType[] = "01";
constexpr char DataType[] = "00";

} // namespace

bool isEndOfFileRecord(QByteArrayView line)
{
    // The size is tested first, as sliced() needs both type characters to be there.
    return line.size() >= DataPosition &&
           line.sliced(RecordTypePosition, DigitsPerByte) == QByteArrayView(EndOfFileType);
}

bool isDataRecord(QByteArrayView line)
{
    return line.size() < DataPosition ||
           line.sliced(RecordTypePosition, DigitsPerByte) == QByteArrayView(DataType);
}

bool hasNonHexCharacters(QByteArrayView data)
{
    return std::any_of(data.begin(), data.end(), [](char c) { return hexValue(c) == NotHex; });
}

std::optional<QByteArrayView> dataField(QByteArrayView line)
{
    if (line.isEmpty())
        return QByteArrayView();
    if (line.size() < ByteCountPosition + 2)
        return std::nullopt;
    const int high = hexValue(line[ByteCountPosition]);
    const int low = hexValue(line[ByteCountPosition + 1]);
    if (high == NotHex || low == NotHex)
        return std::nullopt;
    if (line.size() <= DataPosition)
        return QByteArrayView();
    const qsizetype byteCount = high * 16 + low;
    // Byte count 10 gives 32 characters, which leaves the checksum out; a line cut short gives
    // what it has.
    return line.sliced(DataPosition)
        .first(std::min(DigitsPerByte * byteCount, line.size() - DataPosition));
}

} // namespace quorvel
