#include "terminalmemory.h"

#include <iterator>

namespace dumpgen {

namespace {

const QByteArray kK340Delimiter = QByteArray::fromHex("AA");
const QByteArray kK560Delimiter = QByteArray::fromHex("FF99");
constexpr int kRawUnitSize = 16;
constexpr int kK340RecordBytes = 8;
constexpr int kK560RecordBytes = 10;

// Letters a bad record may carry in a digit position: none of them can form a delimiter.
constexpr char kBadLetters[] = "BCDE";

// Where a record's checked digits start in its text (the K560 record's first eight characters
// are not checked by the extractor, so spoiling them would not make it bad).
constexpr int kK340CheckedFrom = 0;
constexpr int kK560CheckedFrom = 8;

struct FieldFault
{
    int offset; // in the record text
    int badValue;
};

// Out-of-range values the extractor must refuse: month 13, day 00 (K340 only), hour 24,
// minute 60 and (K560) second 60.
constexpr FieldFault kK340Faults[] = {{8, 13}, {10, 0}, {12, 24}, {14, 60}};
constexpr FieldFault kK560Faults[] = {{10, 13}, {14, 24}, {16, 60}, {18, 60}};
static_assert(std::size(kK340Faults) == std::size(kK560Faults));

} // namespace

TerminalMemory::TerminalMemory(Content content, quint64 seed, double badShare)
    : content_(content)
    , badShare_(badShare)
    , random_(seed)
{}

QByteArray TerminalMemory::take(qsizetype count)
{
    QByteArray bytes;
    bytes.reserve(count);
    while (bytes.size() < count) {
        if (pending_.isEmpty())
            pending_ = nextUnit();
        const qsizetype n = std::min(count - bytes.size(), pending_.size());
        bytes += pending_.first(n);
        pending_.remove(0, n);
        position_ += n;
    }
    return bytes;
}

QByteArray TerminalMemory::closing()
{
    QByteArray rest = pending_;
    pending_.clear();
    if (content_ == Content::K340)
        rest += kK340Delimiter;
    else if (content_ == Content::K560)
        rest += kK560Delimiter;
    position_ += rest.size();
    return rest;
}

QByteArray TerminalMemory::nextUnit()
{
    if (content_ == Content::Raw) {
        QByteArray bytes(kRawUnitSize, Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(below(256));
        return bytes;
    }
    const bool k340 = content_ == Content::K340;
    const QByteArray &delimiter = k340 ? kK340Delimiter : kK560Delimiter;
    const int recordBytes = k340 ? kK340RecordBytes : kK560RecordBytes;
    const qint64 left = kSegmentSize - position_ % kSegmentSize;
    if (left < delimiter.size() + recordBytes + delimiter.size())
        return delimiter.repeated(left / delimiter.size());

    QByteArray text = nextRecordText();
    if (chance() < badShare_) {
        spoil(text);
        ++badRecords_;
    } else {
        ++goodRecords_;
    }
    return delimiter + QByteArray::fromHex(text);
}

QByteArray TerminalMemory::nextRecordText()
{
    // K340: six digits, yy mm dd hh mi; K560: eight digits, yy mm dd hh mi ss.
    // Each field is drawn in a statement of its own, since the order in which the operands of
    // one expression are evaluated is unspecified and compilers differ in it. The fields are
    // drawn after the leading digits from the minute back to the year, the order in which the
    // committed samples were made.
    QByteArray text = randomDigits(content_ == Content::K340 ? 6 : 8);
    const QByteArray minute = twoDigits(below(60));
    const QByteArray hour = twoDigits(below(24));
    const QByteArray day = twoDigits(1 + below(28));
    const QByteArray month = twoDigits(1 + below(12));
    const QByteArray year = randomDigits(2);
    text += year + month + day + hour + minute;
    if (content_ == Content::K560)
        text += twoDigits(below(60));
    return text;
}

QByteArray TerminalMemory::randomDigits(int count)
{
    QByteArray digits(count, Qt::Uninitialized);
    for (char &digit : digits)
        digit = char('0' + below(10));
    return digits;
}

QByteArray TerminalMemory::twoDigits(int value) const
{
    return QByteArray::number(value).rightJustified(2, '0');
}

void TerminalMemory::spoil(QByteArray &recordText)
{
    const bool k340 = content_ == Content::K340;
    constexpr int kFaultCount = std::size(kK340Faults);
    const int choice = below(kFaultCount + 1);
    if (choice < kFaultCount) {
        const FieldFault fault = k340 ? kK340Faults[choice] : kK560Faults[choice];
        recordText.replace(fault.offset, 2, twoDigits(fault.badValue));
        return;
    }
    const int from = k340 ? kK340CheckedFrom : kK560CheckedFrom;
    // The letter is drawn before the place, as the committed samples were made.
    const char letter = kBadLetters[below(4)];
    recordText[from + below(recordText.size() - from)] = letter;
}

double TerminalMemory::chance()
{
    return double(random_() >> 11) * 0x1.0p-53;
}

int TerminalMemory::below(int bound)
{
    return int(random_() % quint64(bound));
}

} // namespace dumpgen
